// The icon of the window: the red H of the title's HOVER against its sky.
#include "frontends/sdl/window_icon.hpp"

#include <cstdint>

namespace sdl_frontend {

namespace {

constexpr int icon_size = 64;
// Drawn at build time from the game's title picture (tools/make_icons.cpp).
constexpr uint32_t icon_pixels[icon_size * icon_size] = {
#include "window_icon.inc"
};

}  // namespace

void set_window_icon(Window& window) {
    window.set_icon(icon_pixels, icon_size);
}

}  // namespace sdl_frontend
