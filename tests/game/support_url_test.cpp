// The support address is checked as the build is configured: the check runs here
// as cmake runs it, on one value at a time.
#include <gtest/gtest.h>

#include <string>

#include "tests/apps/program_run.h"

namespace {

// cmake wraps its messages: the error comes back with every run of white space
// made one space.
apps_test::Outcome CheckSupportUrl(const std::string& url) {
    // The -D definition has to come before -P, because cmake sets variables for a script only from
    // options given ahead of it.
    apps_test::Outcome checked = apps_test::Run(apps_test::Launch{
        {CMAKE_PROGRAM, "-DSEAMROAD_SUPPORT_URL=" + url, "-P", SUPPORT_URL_CHECK}, {}, {}, {}});
    std::string joined;
    for (const char c : checked.err) {
        const bool space = c == ' ' || c == '\n';
        // A space is added only if the text so far does not end in one, so "a \n  b" becomes "a
        // b". Without this, a phrase broken across lines would not be found by the searches below.
        if (!space || joined.empty() || joined.back() != ' ')
            joined.push_back(space ? ' ' : c);
    }
    checked.err = joined;
    return checked;
}

TEST(SupportUrl, OnlyPlainHttpAndHttpsAddressesWithAHostConfigure) {
    // The refused values fall into two groups, told apart by message: a wrong or missing scheme or
    // host, and a forbidden character in an otherwise good address. An upper-case scheme, a port,
    // a query, a fragment and an escaped space are all accepted.
    const struct {
        std::string url;
        const char* refusal;  // nullptr: the value is taken
    } kCases[] = {
        {"https://example.org/seamroad/support", nullptr},
        {"HTTP://Example.org", nullptr},
        {"http://localhost:8080/help?topic=crash#top", nullptr},
        {"https://example.org/a%20b", nullptr},
        {"ftp://example.org/support", "must be an http:// or https:// address with a host"},
        {"javascript:alert(1)", "must be an http:// or https:// address with a host"},
        {"example.org/support", "must be an http:// or https:// address with a host"},
        {"https://", "must be an http:// or https:// address with a host"},
        {"http:///support", "must be an http:// or https:// address with a host"},
        {"", "must be an http:// or https:// address with a host"},
        {"https://example.org/a b", "it holds a space, a control character"},
        {"https://example.org/\"", "it holds a space, a control character"},
        {"https://example.org/a\\b", "it holds a space, a control character"},
        {"https://example.org/\x01", "it holds a space, a control character"},
        {"https://example.org/a\tb", "it holds a space, a control character"},
        {"https://example.org/\x7f", "it holds a space, a control character"},
    };
    for (const auto& c : kCases) {
        // The quotes make the empty value and embedded blanks visible in a failure.
        SCOPED_TRACE("\"" + c.url + "\"");
        const apps_test::Outcome checked = CheckSupportUrl(c.url);
        if (c.refusal == nullptr) {
            EXPECT_EQ(checked.status, 0) << checked.err;
            continue;
        }
        EXPECT_NE(checked.status, 0);
        // A nonzero status alone could come from a script that failed to run, so the message must
        // also name the setting and give the expected reason.
        EXPECT_NE(checked.err.find("SEAMROAD_SUPPORT_URL is"), std::string::npos) << checked.err;
        EXPECT_NE(checked.err.find(c.refusal), std::string::npos) << checked.err;
    }
}

}  // namespace
