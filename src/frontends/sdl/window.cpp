// The game's window: the visible screen scaled to 4:3 with even pixels, letterboxed, in a window
// or on the whole screen.
#include "frontends/sdl/window.hpp"

#include <algorithm>

#include "frontends/sdl/renderer_choice.hpp"
#include "frontends/sdl/startup_report.hpp"
#include "frontends/sdl/window_manager.hpp"

namespace sdl_frontend {

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    choose_renderer();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const bool display =
            SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
        error = display ? SDL_GetError() : "no display found";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());  // from here on its destructor closes SDL
    startup_milestone("video started");

    // With no display SDL falls back to drivers that draw nowhere: a game nobody can see.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        error = "no display found";
        return nullptr;
    }

    int width = std::max(options.width, least_width);
    int height = std::max(options.height, least_height);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (width > usable.w || height > usable.h)) {
        const SDL_Rect r = picture_rect(usable.w, usable.h);
        width = std::max(r.w, least_width);
        height = std::max(r.h, least_height);
    }
    w->windowed_width_ = width;
    w->windowed_height_ = height;

    // The game's pixels are taken as they are: nearest neighbour, unless a texture says else.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Made hidden, so that it is on the whole screen, if it is to be, before it is first seen.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    w->window_ = SDL_CreateWindow("hoverlance", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    if (w->window_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, least_width, least_height);
    w->manager_fills_screen_ = window_manager_fills_screen(w->window_);
    if (options.fullscreen) {
        w->set_fullscreen(true);
    }
    SDL_ShowWindow(w->window_);
    startup_milestone("window created");
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
    if (w->renderer_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    startup_milestone("renderer created");
    SDL_RendererInfo info{};
    const bool known = SDL_GetRendererInfo(w->renderer_, &info) == 0;
    w->pipeline_.start(w->renderer_, known && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0,
                       known && (info.flags & SDL_RENDERER_SOFTWARE) != 0, options.scaling,
                       options.aspect, options.view);
    w->overlay_.start(w->renderer_);
    SDL_StartTextInput();
    w->repaint();
    startup_milestone("window painted black");
    return w;
}

Window::~Window() {
    forget_textures();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

void Window::show(const frontend_common::Picture& picture) {
    show(picture, screen::Rows{0, screen::screen_format(picture.video).height});
}

void Window::show(const frontend_common::Picture& picture, screen::Rows changed) {
    if (pipeline_.take(picture.video, changed, &picture.game)) {
        repaint();
    }
}

void Window::draw_picture(SDL_Rect& shown) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    pipeline_.draw(width, height, shown);
}

void Window::repaint() {
    SDL_Rect shown{};
    draw_picture(shown);
    overlay_.draw(shown);
    SDL_RenderPresent(renderer_);
}

bool Window::capture(RgbPicture& picture, std::string& error, bool with_overlay) {
    SDL_Rect shown{};
    draw_picture(shown);
    if (with_overlay) {
        overlay_.draw(shown);
    }
    if (pipeline_.source_width() == 0 || shown.w <= 0 || shown.h <= 0) {
        overlay_.draw(shown);
        SDL_RenderPresent(renderer_);
        error = "nothing is shown yet";
        return false;
    }
    picture.width = shown.w;
    picture.height = shown.h;
    picture.rgb.assign(static_cast<size_t>(shown.w) * shown.h * 3, 0);
    const bool read = SDL_RenderReadPixels(renderer_, &shown, SDL_PIXELFORMAT_RGB24,
                                           picture.rgb.data(), shown.w * 3) == 0;
    if (!read) {
        error = SDL_GetError();
    }
    if (!with_overlay) {
        overlay_.draw(shown);  // read without it, shown with it
    }
    SDL_RenderPresent(renderer_);
    return read;
}

void Window::forget_textures() {
    pipeline_.forget();
    overlay_.forget();
}

bool Window::set_fullscreen(bool on) {
    if (manager_fills_screen_) {
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            return false;
        }
        fullscreen_ = on;
        if (!on) {
            SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
        }
        return true;
    }
    // No window manager to do it: the window covers its display by itself, without a border,
    // at the display's own mode, and comes back where it was.
    if (on) {
        SDL_Rect display{};
        const int index = SDL_GetWindowDisplayIndex(window_);
        if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) != 0) {
            return false;
        }
        SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    } else {
        SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
        SDL_SetWindowPosition(window_, windowed_x_, windowed_y_);
        SDL_SetWindowBordered(window_, SDL_TRUE);
    }
    fullscreen_ = on;
    return true;
}

bool Window::toggle_fullscreen() {
    const bool done = set_fullscreen(!fullscreen_);
    repaint();
    return done;
}

void Window::resized() {
    if (fullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
        return;
    }
    // A window manager may let the player shrink the window below its least size anyway: the
    // size kept for the next start is never one the settings would refuse.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    windowed_width_ = std::max(width, least_width);
    windowed_height_ = std::max(height, least_height);
}

void Window::set_icon(const uint32_t* rgba, int size) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(rgba), size, size,
                                                           32, size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

void Window::set_view(WorldView view) {
    pipeline_.set_view(view);
    repaint();
}

void Window::present_smooth(uint64_t at) {
    pipeline_.set_smooth_time(at);
    // With nothing said over the picture (that would be drawn over itself), only the world's
    // rows are drawn again where the renderer keeps the rest.
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_Rect shown{};
    if (!overlay_.says_something() && pipeline_.draw_smooth_rows(width, height, shown)) {
        overlay_.draw(shown);  // the recording's mark, outside those rows
        SDL_RenderPresent(renderer_);
        return;
    }
    repaint();
}

bool Window::shown_on_screen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

bool Window::wait_for_refresh(bool on) {
    // A processor's renderer has no refresh to wait for: the window's host paces it by the
    // display's rate instead.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        return false;
    }
    return SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0 && on;
}

int Window::refresh_hz() const {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) == 0 && mode.refresh_rate > 0) {
        return std::clamp(mode.refresh_rate, 24, 500);
    }
    return 60;
}

void Window::set_title(const char* title) {
    SDL_SetWindowTitle(window_, title);
}

}  // namespace sdl_frontend
