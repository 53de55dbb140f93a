// Screenshots: the current frame read back from the GL framebuffer and written
// as a PNG file (through Debian's stb_image_write).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/render/window.h"

namespace platform::gfx {

/// An 8-bit RGBA picture, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4 bytes

    /// The pixel at (x, y), y counted from the top; no bounds check beyond an assertion.
    const std::uint8_t* Pixel(int x, int y) const;
};

/// Reads `size` pixels of the frame being drawn (the default framebuffer, before
/// the swap) and flips the rows so that the top row comes first. Alpha is set to
/// opaque. Needs a current GL context.
Image ReadFramePixels(PixelSize size);

/// Writes `image` as a PNG file at `path`, creating its folder. Throws
/// platform::Error naming the path when the folder or the file cannot be
/// written, or for an empty or inconsistent image.
void WritePng(const std::filesystem::path& path, const Image& image);

/// ReadFramePixels of the window's drawable, then WritePng.
void SaveScreenshot(const std::filesystem::path& path, const Window& window);

/// The folder for screenshots taken with F12: $XDG_DATA_HOME/seamroad/screenshots,
/// else ~/.local/share/seamroad/screenshots, else the system's temporary folder.
std::filesystem::path DefaultScreenshotFolder();

/// A fresh file name in `folder`, "seamroad-YYYYMMDD-HHMMSS-mmm.png" in local time.
std::filesystem::path TimestampedScreenshotPath(const std::filesystem::path& folder);

}  // namespace platform::gfx
