// The game's window: the visible screen scaled to 4:3 with crisp pixels, letterboxed.
#include "frontends/sdl/window.hpp"

#include "frontends/common/screen_conversion.hpp"
#include "frontends/sdl/renderer_choice.hpp"

namespace sdl_frontend {

namespace {

constexpr int picture_width_units = 320;  // the window's size at scale 1: 4:3
constexpr int picture_height_units = 240;

}  // namespace

SDL_Rect picture_rect(int width, int height) {
    SDL_Rect r{0, 0, width, height};
    if (width <= 0 || height <= 0) {
        return SDL_Rect{0, 0, 0, 0};
    }
    if (int64_t{width} * 3 > int64_t{height} * 4) {
        r.w = static_cast<int>(int64_t{height} * 4 / 3);  // bars left and right
    } else {
        r.h = static_cast<int>(int64_t{width} * 3 / 4);  // bars above and below
    }
    r.x = (width - r.w) / 2;
    r.y = (height - r.h) / 2;
    return r;
}

std::unique_ptr<Window> Window::open(int scale, std::string& error) {
    choose_renderer();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());  // from here on its destructor closes SDL

    // With no display SDL falls back to drivers that draw nowhere: a game nobody can see.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        error = "no display found";
        return nullptr;
    }

    if (scale < 1) {
        scale = 1;
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        while (scale > 1 && (picture_width_units * scale > usable.w ||
                             picture_height_units * scale > usable.h)) {
            --scale;
        }
    }

    // Crisp pixels: every screen pixel takes the colour of the nearest game pixel.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    w->window_ = SDL_CreateWindow("hoverlance", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  picture_width_units * scale, picture_height_units * scale,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w->window_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
    if (w->renderer_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_StartTextInput();
    w->repaint();
    return w;
}

Window::~Window() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

bool Window::ensure_texture(int width, int height) {
    if (texture_ != nullptr && texture_width_ == width && texture_height_ == height) {
        return true;
    }
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    texture_width_ = texture_ != nullptr ? width : 0;
    texture_height_ = texture_ != nullptr ? height : 0;
    return texture_ != nullptr;
}

void Window::show(const pc::VideoMemory& video) {
    const screen::ScreenFormat format = screen::screen_format(video);
    if (!ensure_texture(format.width, format.height)) {
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) {
        return;
    }
    screen::convert_pixels(video, screen::argb_pixels(format), static_cast<uint32_t*>(pixels),
                           pitch);
    SDL_UnlockTexture(texture_);
    repaint();
}

void Window::repaint() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_ != nullptr) {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        const SDL_Rect r = picture_rect(width, height);
        SDL_RenderCopy(renderer_, texture_, nullptr, &r);
    }
    SDL_RenderPresent(renderer_);
}

void Window::forget_textures() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    texture_width_ = 0;
    texture_height_ = 0;
}

}  // namespace sdl_frontend
