/*
 * Checks how frames and images become PNG files, reading the result back from disk where the
 * pixels matter. One test paints a window in two colours and follows them through SaveScreenshot
 * and stb_image; the others call WritePng and the path builder without a window. The tests that
 * write share one folder per process and remove it as their last step.
 */
#include "platform/render/screenshot.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/base/errors.h"
#include "platform/render/window.h"
#include "tests/platform/render/gfx_test_support.h"

namespace platform::gfx {
namespace {

std::filesystem::path TestFolder() {
    return std::filesystem::temp_directory_path() /
           ("seamroad-gfx-test-" + std::to_string(getpid()));
}

TEST(Screenshot, WritesAPngOfTheWindowsSizeWithTheTopRowFirst) {
    Window window(gfx_test::SmallWindow(200, 120));
    // Top half red, bottom half blue: a flipped read would swap them.
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, so y 60 to 119 is the upper half of the 120 rows.
    glScissor(0, 60, 200, 60);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 0, 200, 60);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const auto path = TestFolder() / "nested" / "shot.png";
    SaveScreenshot(path, window);
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels gives four bytes a pixel whatever the file holds, and the offsets
    // below rely on that.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 120);
    // Row 10, column 100 starts at byte (10 * 200 + 100) * 4 = 8400, inside the red half; row 110
    // lies in the blue.
    const unsigned char* top = pixels + (10 * width + 100) * 4;
    const unsigned char* bottom = pixels + (110 * width + 100) * 4;
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(bottom[2], 255);
    EXPECT_EQ(top[3], 255);
    stbi_image_free(pixels);
    std::filesystem::remove_all(TestFolder());
}

TEST(Screenshot, UnwritablePathsAndEmptyImagesAreErrorsThatNameThePath) {
    Image image{2, 2, std::vector<std::uint8_t>(16, 255)};
    const std::filesystem::path blocked = TestFolder() / "file-not-folder";
    std::filesystem::create_directories(TestFolder());
    WritePng(blocked, image);  // a file where the next call wants a folder
    try {
        WritePng(blocked / "shot.png", image);
        FAIL() << "wrote below a file";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("file-not-folder"), std::string::npos)
            << error.what();
    }
    EXPECT_THROW(WritePng(TestFolder() / "empty.png", Image{}), platform::Error);
    std::filesystem::remove_all(TestFolder());
}

TEST(Screenshot, TimestampedNamesLandInTheFolder) {
    const auto path = TimestampedScreenshotPath("/tmp/shots");
    EXPECT_EQ(path.parent_path(), "/tmp/shots");
    EXPECT_EQ(path.extension(), ".png");
    // rfind from position 0 can match at the very start alone, so this tests for a prefix.
    EXPECT_EQ(path.filename().string().rfind("seamroad-", 0), 0u);
}

}  // namespace
}  // namespace platform::gfx
