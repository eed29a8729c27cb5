// What the page says over the game's picture: the lines drawn here in the PC's font, as the
// window draws them, and handed to the page's script.
#include "frontends/web/page_display.hpp"

#include <emscripten.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "frontends/common/text_image.hpp"

namespace {

frontend_common::TextImage text;
std::vector<uint8_t> rgba;

}  // namespace

// For the page's script: the lines of `lines` ('\n' between them) in the style `style` (0 a
// message, 1 a replay's line), as RGBA bytes in ImageData's order, hl_text_width() pixels by
// hl_text_height(); valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* hl_text_image(const char* lines, int style) {
    std::vector<std::string> split;
    std::string_view rest = lines;
    for (;;) {
        const size_t end = rest.find('\n');
        split.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    frontend_common::render_lines(
        split, text, style == 1 ? frontend_common::status_style : frontend_common::message_style);
    rgba.resize(text.argb.size() * 4);
    for (size_t i = 0; i < text.argb.size(); ++i) {
        const uint32_t p = text.argb[i];
        rgba[4 * i] = static_cast<uint8_t>(p >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(p >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(p);
        rgba[4 * i + 3] = static_cast<uint8_t>(p >> 24);
    }
    return rgba.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE int hl_text_width() {
    return text.width;
}

extern "C" EMSCRIPTEN_KEEPALIVE int hl_text_height() {
    return text.height;
}

// clang-format off
EM_JS(void, hl_display_tell, (const char* message, int until_next), {
    HoverlanceDisplay.tell(UTF8ToString(message), until_next !== 0);
});
EM_JS(void, hl_display_status, (const char* line), {
    HoverlanceDisplay.status(UTF8ToString(line));
});
// clang-format on

namespace web_frontend::display {

void tell(const std::string& message, bool until_next) {
    hl_display_tell(message.c_str(), until_next ? 1 : 0);
}

void status(const std::string& line) {
    hl_display_status(line.c_str());
}

}  // namespace web_frontend::display
