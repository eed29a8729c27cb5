// The game's window: the visible screen scaled to 4:3 with even pixels, letterboxed, in a window
// or on the whole screen.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontends/common/picture.hpp"
#include "frontends/common/screen_conversion.hpp"
#include "frontends/sdl/overlay.hpp"
#include "frontends/sdl/picture_pipeline.hpp"

namespace sdl_frontend {

// The least window: one screen pixel to a game pixel.
constexpr int least_width = 320;
constexpr int least_height = 200;

struct WindowOptions {
    Scaling scaling = Scaling::sharp;
    Aspect aspect = Aspect::four_by_three;
    WorldView view = WorldView::classic;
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

    // Shows the picture and keeps it for repaints: the visible screen converted once, with
    // tables, straight into the texture's own memory (see PicturePipeline).
    void show(const frontend_common::Picture& picture);
    // The same when only the rows of `changed` differ from the screen shown last: only they
    // are converted and sent, unless the window no longer holds that screen.
    void show(const frontend_common::Picture& picture, screen::Rows changed);
    // Draws the kept picture again (after a resize, or when the window was uncovered).
    void repaint();
    // The renderer lost its textures: they are made again at the next `show`.
    void forget_textures();
    // The view out of the cockpit's window, from now on; the picture is drawn again.
    void set_view(WorldView view);
    WorldView view() const { return pipeline_.view(); }
    // The smooth view's side: the view itself, the scene of the picture taken last, the game's
    // instant the next draw shows it at, and a presentation of it at instant `at`.
    view::SmoothView& pipeline_smooth() { return pipeline_.smooth(); }
    const view::Scene& scene() const { return pipeline_.scene(); }
    void set_smooth_time(uint64_t at) { pipeline_.set_smooth_time(at); }
    void present_smooth(uint64_t at);
    // Whether the window is on the screen (not hidden, not minimised).
    bool shown_on_screen() const;
    // Presentations wait for the display's refresh from now on (`on`), where the renderer can;
    // true when they do.
    bool wait_for_refresh(bool on);
    // The display's refresh rate as SDL reports it, else 60.
    int refresh_hz() const;
    // The window's title: "hoverlance", or a short confirmation after it.
    void set_title(const char* title);

    // Between the whole screen and the window, which comes back at the size it had; false
    // when the display refused.
    bool toggle_fullscreen();
    bool fullscreen() const { return fullscreen_; }
    // The window's size when not on the whole screen, as the player last left it.
    int windowed_width() const { return windowed_width_; }
    int windowed_height() const { return windowed_height_; }
    // The window changed size: remembered when it is not on the whole screen.
    void resized();

    // What the window says over the picture: drawn at every repaint, captured only if asked.
    Overlay& overlay() { return overlay_; }

    // The picture as the player sees it now, without the black bars, and without what the
    // window says over it unless `with_overlay`; false if the renderer cannot read it back.
    bool capture(RgbPicture& picture, std::string& error, bool with_overlay = false);

    // The icon the desktop shows for the window: 0xAARRGGBB pixels, rows `size` pixels long.
    void set_icon(const uint32_t* rgba, int size);

  private:
    Window() = default;
    bool set_fullscreen(bool on);
    void draw_picture(SDL_Rect& shown);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    PicturePipeline pipeline_;
    Overlay overlay_;
    bool fullscreen_ = false;
    bool manager_fills_screen_ = true;  // else the window covers the display by itself
    int windowed_x_ = 0;
    int windowed_y_ = 0;
    int windowed_width_ = 0;
    int windowed_height_ = 0;
};

}  // namespace sdl_frontend
