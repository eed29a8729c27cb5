// The visible screen as an 8-bit paletted PNG: palette index = the adapter's colour number.
#pragma once

#include <string>

#include "frontends/common/picture.hpp"
#include "pc/video_memory.hpp"

namespace headless {

// Writes the image; on failure returns false with the reason.
bool write_png(const std::string& path, const pc::IndexedImage& image, std::string& problem);

// The screenshot of `picture`: its visible screen, as the game drew it.
bool write_screenshot(const std::string& path, const frontend_common::Picture& picture,
                      std::string& problem);

}  // namespace headless
