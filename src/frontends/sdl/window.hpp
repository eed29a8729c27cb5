// The game's window: the visible screen scaled to 4:3 with crisp pixels, letterboxed.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "pc/video_memory.hpp"

namespace sdl_frontend {

// Where a 4:3 picture stands in an output of `width` x `height` pixels: as large as fits,
// centred, with black bars on the two sides that are left over.
SDL_Rect picture_rect(int width, int height);

class Window {
  public:
    // Opens the window, about 320 x 240 times `scale` (less when the desktop is smaller); on
    // failure returns nullptr and says why in `error`.
    static std::unique_ptr<Window> open(int scale, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows the visible screen of `video` and keeps it for repaints: converted once, with
    // tables, straight into the texture's own memory.
    void show(const pc::VideoMemory& video);
    // Draws the kept picture again (after a resize, or when the window was uncovered).
    void repaint();
    // The renderer lost its textures: they are made again at the next `show`.
    void forget_textures();

  private:
    Window() = default;
    bool ensure_texture(int width, int height);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_width_ = 0;
    int texture_height_ = 0;
};

}  // namespace sdl_frontend
