// The game's window: the visible screen scaled to 4:3 with even pixels, letterboxed, in a window
// or on the whole screen.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontends/common/screen_conversion.hpp"
#include "frontends/sdl/sharp_scaler.hpp"
#include "pc/video_memory.hpp"

namespace sdl_frontend {

// How the game's pixels become the screen's.
enum class Scaling {
    sharp,    // whole multiples with nearest neighbour, then a smooth step down to the letterbox
    integer,  // the largest whole multiple that fits, black around it
    nearest,  // straight to the letterbox, each screen pixel the nearest game pixel
};
enum class Aspect {
    four_by_three,  // as the PC's monitor showed the picture
    square,         // 320 x 200 pixels as squares
};

// Where a 4:3 picture stands in an output of `width` x `height` pixels: as large as fits,
// centred, with black bars on the two sides that are left over.
SDL_Rect picture_rect(int width, int height);

// Where a picture of `source_width` x `source_height` game pixels (320 x 200, or 640 x 200 for
// the text screen) stands in an output of `width` x `height` pixels.
SDL_Rect picture_rect(int width, int height, int source_width, int source_height, Scaling scaling,
                      Aspect aspect);

// The size of the picture scaled up by whole numbers with nearest neighbour that is just as
// large as `shown` or larger, each way: what sharp scaling then scales down smoothly.
SDL_Point sharp_size(int source_width, int source_height, SDL_Rect shown);

struct WindowOptions {
    Scaling scaling = Scaling::sharp;
    Aspect aspect = Aspect::four_by_three;
    bool fullscreen = false;
    int width = 960;  // the window's size when not on the whole screen
    int height = 720;
};

// A picture as the player sees it: rows of RGB bytes.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

class Window {
  public:
    // Opens the window at `options.width` x `options.height` (less when the desktop is
    // smaller); on failure returns nullptr and says why in `error`.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows the visible screen of `video` and keeps it for repaints: converted once, with
    // tables, straight into the texture's own memory.
    void show(const pc::VideoMemory& video);
    // The same when only the rows of `changed` differ from the screen shown last: only they
    // are converted and sent, unless the window no longer holds that screen.
    void show(const pc::VideoMemory& video, screen::Rows changed);
    // Draws the kept picture again (after a resize, or when the window was uncovered).
    void repaint();
    // The renderer lost its textures: they are made again at the next `show`.
    void forget_textures();
    // The window's title: "hoverlance", or a short confirmation after it.
    void set_title(const char* title);

    // Between the whole screen and the window, which comes back at the size it had.
    void toggle_fullscreen();
    bool fullscreen() const { return fullscreen_; }
    // The window's size when not on the whole screen, as the player last left it.
    int windowed_width() const { return windowed_width_; }
    int windowed_height() const { return windowed_height_; }
    // The window changed size: remembered when it is not on the whole screen.
    void resized();

    // The picture as the player sees it now, without the black bars; false if the renderer
    // cannot read it back.
    bool capture(RgbPicture& picture, std::string& error);

    // The icon the desktop shows for the window: 0xAARRGGBB pixels, rows `size` pixels long.
    void set_icon(const uint32_t* rgba, int size);

  private:
    Window() = default;
    bool ensure_texture(int width, int height);
    bool ensure_sharp_target(SDL_Point size);
    bool ensure_scaled(int width, int height);
    // Sharp scaling done here rather than by the renderer, which has no graphics card to do it.
    bool scales_itself() const { return software_ && scaling_ == Scaling::sharp; }
    SDL_Texture* scaled_picture(SDL_Rect shown);
    void draw_picture(SDL_Rect& shown);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;  // the screen as the adapter shows it, one texel a pixel
    int texture_width_ = 0;
    int texture_height_ = 0;
    bool texture_kept_ = false;     // the texture holds the screen shown last
    SDL_Texture* sharp_ = nullptr;  // the picture scaled up by whole numbers
    SDL_Point sharp_size_{0, 0};
    bool targets_ = false;   // the renderer can draw into textures
    bool software_ = false;  // the renderer draws with the processor
    // When the window scales itself: the picture as the adapter shows it, and scaled to the
    // letterbox (redone when the picture or the letterbox changed).
    std::vector<uint32_t> picture_;
    bool picture_kept_ = false;  // picture_ holds the screen shown last
    int picture_width_ = 0;
    int picture_height_ = 0;
    SharpScaler scaler_;
    SDL_Texture* scaled_ = nullptr;
    int scaled_width_ = 0;
    int scaled_height_ = 0;
    bool scaled_stale_ = true;
    Scaling scaling_ = Scaling::sharp;
    Aspect aspect_ = Aspect::four_by_three;
    bool fullscreen_ = false;
    int windowed_width_ = 0;
    int windowed_height_ = 0;
};

}  // namespace sdl_frontend
