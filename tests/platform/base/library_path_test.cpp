/*
 * Checks the filter for loader search lists: elements that depend on the current directory go, the
 * others keep their order and are joined again with colons.
 */
#include "platform/base/library_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LibraryPath, EmptyAndRelativeElementsAreDropped) {
    // $ORIGIN keeps an element, but only as a whole token: $ORIGINAL is dropped.
    const struct {
        const char* value;
        const char* kept;
    } kCases[] = {
        {"/usr/lib:/opt/lib", "/usr/lib:/opt/lib"},
        {":", ""},
        {".", ""},
        {"/usr/lib:", "/usr/lib"},
        {":/usr/lib", "/usr/lib"},
        {"/a::/b", "/a:/b"},
        {"/a;lib;/b", "/a:/b"},  // the loader splits on semicolons too
        {"./lib:../lib:lib", ""},
        {"$ORIGIN/../lib:${ORIGIN}:$ORIGINAL", "$ORIGIN/../lib:${ORIGIN}"},
        {"$LIB/x:/usr/$LIB", "/usr/$LIB"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(platform::WithoutRelativeLibraryPaths(c.value), c.kept) << c.value;
    }
}

}  // namespace
