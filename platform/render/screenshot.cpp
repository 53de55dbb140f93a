/*
 * Reads the rendered frame back from GL into a tightly packed RGBA image, writes such images as
 * PNG files, and builds the paths they can be stored under. SaveScreenshot chains reading and
 * writing; naming a folder does not create it, WritePng does that. Only the reading touches GL, so
 * only it depends on a current context.
 */
#include "platform/render/screenshot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include "platform/base/assert.h"
#include "platform/base/errors.h"
#include "platform/render/gl.h"

namespace platform::gfx {

const std::uint8_t* Image::Pixel(int x, int y) const {
    SEAMROAD_ASSERT(x >= 0 && y >= 0 && x < width && y < height, "pixel outside the image");
    // Rows carry no padding: in an image 10 pixels wide, pixel (3, 2) starts at byte (2 * 10 + 3)
    // * 4 = 92.
    return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) *
                 4];
}

Image ReadFramePixels(PixelSize size) {
    Image image;
    image.width = size.width;
    image.height = size.height;
    // An empty size returns before any GL call, and WritePng later rejects the pixel-less image.
    if (size.width <= 0 || size.height <= 0)
        return image;
    const std::size_t row = static_cast<std::size_t>(size.width) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(size.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows must arrive unpadded to fit the buffer. With an alignment of 8, a row of 3 pixels (12
    // bytes) would take 16. The setting and the framebuffer binding stay changed afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's rows run bottom up; turned in place, so a tall screen costs one image, not two.
    for (int top = 0, bottom = size.height - 1; top < bottom; ++top, --bottom) {
        // With 5 rows this swaps 0 with 4 and 1 with 3; the middle row stays put.
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(top * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    }
    // Blending can leave any alpha in the framebuffer, which would make parts of the PNG
    // see-through.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

void WritePng(const std::filesystem::path& path, const Image& image) {
    // The PNG writer gets a bare pointer plus dimensions, so a buffer shorter than they imply
    // would be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        throw Error("screenshot " + path.string() + ": the image is empty or its " +
                    "pixel count does not match its size");
    }
    if (path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        // A folder that already exists sets no error here.
        if (error) {
            throw Error("screenshot: cannot create the folder " + path.parent_path().string() +
                        ": " + error.message());
        }
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                       image.width * 4) == 0) {
        throw Error("screenshot: cannot write " + path.string());
    }
}

void SaveScreenshot(const std::filesystem::path& path, const Window& window) {
    WritePng(path, ReadFramePixels(window.DrawableSize()));
}

std::filesystem::path DefaultScreenshotFolder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts; an unset, empty or relative value falls through to HOME, which
    // is tested the same way.
    if (data_home != nullptr && data_home[0] == '/') {
        return std::filesystem::path(data_home) / "seamroad" / "screenshots";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "seamroad" / "screenshots";
    }
    return std::filesystem::temp_directory_path() / "seamroad-screenshots";
}

std::filesystem::path TimestampedScreenshotPath(const std::filesystem::path& folder) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds, so both parts of the name describe one
    // instant.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions: 124 and 2 print as 202403.
    std::snprintf(name, sizeof name, "seamroad-%04d%02d%02d-%02d%02d%02d-%03d.png",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, static_cast<int>(millis));
    return folder / name;
}

}  // namespace platform::gfx
