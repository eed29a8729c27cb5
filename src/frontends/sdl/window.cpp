// The game's window: the visible screen scaled to 4:3 with even pixels, letterboxed, in a window
// or on the whole screen.
#include "frontends/sdl/window.hpp"

#include <algorithm>

#include "frontends/sdl/renderer_choice.hpp"
#include "frontends/sdl/startup_report.hpp"

namespace sdl_frontend {

namespace {

// The shape of the picture, width to height: the PC's monitor, or the pixels as squares (the
// text screen's 640 pixels across stand where the graphics screens' 320 do).
struct Shape {
    int across;
    int down;
};
constexpr Shape shape_of(Aspect aspect) {
    return aspect == Aspect::square ? Shape{8, 5} : Shape{4, 3};
}

SDL_Rect centred(int width, int height, int w, int h) {
    return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
}

// As large as fits with that shape, centred.
SDL_Rect fitted(int width, int height, Shape shape) {
    if (width <= 0 || height <= 0) {
        return SDL_Rect{0, 0, 0, 0};
    }
    if (int64_t{width} * shape.down > int64_t{height} * shape.across) {
        return centred(width, height, static_cast<int>(int64_t{height} * shape.across / shape.down),
                       height);  // bars left and right
    }
    return centred(width, height, width,
                   static_cast<int>(int64_t{width} * shape.down / shape.across));
}

int ceil_div(int a, int b) {
    return (a + b - 1) / b;
}

}  // namespace

SDL_Rect picture_rect(int width, int height) {
    return fitted(width, height, shape_of(Aspect::four_by_three));
}

SDL_Rect picture_rect(int width, int height, int source_width, int source_height, Scaling scaling,
                      Aspect aspect) {
    const Shape shape = shape_of(aspect);
    if (scaling != Scaling::integer || source_width <= 0 || source_height <= 0) {
        return fitted(width, height, shape);
    }
    // Each game pixel `across` screen pixels wide and the whole number of them down nearest to
    // the shape's: 4 x 5 for the graphics screens at 4:3, 2 x 5 for the text screen.
    for (int across = width / source_width; across >= 1; --across) {
        const int64_t num = int64_t{source_width} * across * shape.down;
        const int64_t den = int64_t{source_height} * shape.across;
        const int down = std::max<int>(1, static_cast<int>((2 * num + den) / (2 * den)));
        if (source_height * down <= height) {
            return centred(width, height, source_width * across, source_height * down);
        }
    }
    return fitted(width, height, shape);  // smaller than one game pixel each: as best it goes
}

SDL_Point sharp_size(int source_width, int source_height, SDL_Rect shown) {
    if (source_width <= 0 || source_height <= 0) {
        return SDL_Point{0, 0};
    }
    return SDL_Point{source_width * std::max(1, ceil_div(shown.w, source_width)),
                     source_height * std::max(1, ceil_div(shown.h, source_height))};
}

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

    int width = std::max(options.width, 320);
    int height = std::max(options.height, 200);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (width > usable.w || height > usable.h)) {
        const SDL_Rect r = picture_rect(usable.w, usable.h);
        width = std::max(r.w, 320);
        height = std::max(r.h, 200);
    }
    w->scaling_ = options.scaling;
    w->aspect_ = options.aspect;
    w->windowed_width_ = width;
    w->windowed_height_ = height;

    // The game's pixels are taken as they are: nearest neighbour, unless a texture says else.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    w->window_ = SDL_CreateWindow("hoverlance", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    if (w->window_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen;
    startup_milestone("window created");
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
    if (w->renderer_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    startup_milestone("renderer created");
    SDL_RendererInfo info{};
    const bool known = SDL_GetRendererInfo(w->renderer_, &info) == 0;
    w->targets_ = known && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    w->software_ = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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

bool Window::ensure_texture(int width, int height) {
    if (texture_ != nullptr && texture_width_ == width && texture_height_ == height) {
        return true;
    }
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    texture_kept_ = false;
    texture_width_ = texture_ != nullptr ? width : 0;
    texture_height_ = texture_ != nullptr ? height : 0;
    if (texture_ != nullptr) {
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);  // every pixel is opaque
    }
    return texture_ != nullptr;
}

bool Window::ensure_scaled(int width, int height) {
    if (scaled_ != nullptr && scaled_width_ == width && scaled_height_ == height) {
        return true;
    }
    if (scaled_ != nullptr) {
        SDL_DestroyTexture(scaled_);
    }
    // Opaque ARGB pixels read the same as RGB888, the X server's own format, which a
    // processor's renderer copies into the window as they are, with nothing blended.
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    scaled_width_ = scaled_ != nullptr ? width : 0;
    scaled_height_ = scaled_ != nullptr ? height : 0;
    scaled_stale_ = true;
    return scaled_ != nullptr;
}

bool Window::ensure_sharp_target(SDL_Point size) {
    if (sharp_ != nullptr && sharp_size_.x == size.x && sharp_size_.y == size.y) {
        return true;
    }
    if (sharp_ != nullptr) {
        SDL_DestroyTexture(sharp_);
    }
    sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               size.x, size.y);
    sharp_size_ = sharp_ != nullptr ? size : SDL_Point{0, 0};
    if (sharp_ != nullptr) {
        SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
    }
    return sharp_ != nullptr;
}

void Window::show(const pc::VideoMemory& video) {
    show(video, screen::Rows{0, screen::screen_format(video).height});
}

void Window::show(const pc::VideoMemory& video, screen::Rows changed) {
    const screen::ScreenFormat format = screen::screen_format(video);
    const screen::Rows all{0, format.height};
    if (scales_itself()) {
        const size_t size = static_cast<size_t>(format.width) * format.height;
        if (!picture_kept_ || picture_.size() != size || picture_width_ != format.width) {
            changed = all;
        }
        picture_.resize(size);
        if (!changed.empty()) {
            screen::convert_pixels(
                video, screen::argb_pixels(format),
                picture_.data() + static_cast<size_t>(changed.first) * format.width,
                format.width * static_cast<int>(sizeof(uint32_t)), changed);
        }
        picture_kept_ = true;
        picture_width_ = format.width;
        picture_height_ = format.height;
        scaled_stale_ = true;
        repaint();
        return;
    }
    if (!ensure_texture(format.width, format.height)) {
        return;
    }
    if (!texture_kept_) {
        changed = all;
    }
    if (!changed.empty()) {
        // Only the changed rows are locked, and every pixel of them is written: what the
        // texture held there before is not needed.
        const SDL_Rect rows{0, changed.first, format.width, changed.end - changed.first};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, &rows, &pixels, &pitch) != 0) {
            texture_kept_ = false;
            return;
        }
        screen::convert_pixels(video, screen::argb_pixels(format), static_cast<uint32_t*>(pixels),
                               pitch, changed);
        SDL_UnlockTexture(texture_);
    }
    texture_kept_ = true;
    picture_width_ = format.width;
    picture_height_ = format.height;
    repaint();
}

// The picture scaled to the letterbox `shown` by the processor, done again only when the
// picture or the letterbox changed since.
SDL_Texture* Window::scaled_picture(SDL_Rect shown) {
    if (picture_.empty() || shown.w <= 0 || shown.h <= 0 || !ensure_scaled(shown.w, shown.h)) {
        return nullptr;
    }
    if (scaled_stale_) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(scaled_, nullptr, &pixels, &pitch) != 0) {
            return nullptr;
        }
        scaler_.scale(picture_.data(), picture_width_, picture_height_,
                      static_cast<uint32_t*>(pixels), shown.w, shown.h, pitch);
        SDL_UnlockTexture(scaled_);
        scaled_stale_ = false;
    }
    return scaled_;
}

void Window::draw_picture(SDL_Rect& shown) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    shown = picture_rect(width, height, picture_width_, picture_height_, scaling_, aspect_);
    SDL_Texture* source = texture_;
    if (scales_itself()) {
        source = scaled_picture(shown);
    } else if (source != nullptr && scaling_ == Scaling::sharp && targets_) {
        // Whole multiples first, so that every game pixel is the same number of pixels up
        // there; the smooth step down from just above the letterbox's size then spreads the
        // difference evenly instead of thickening every third or fifth row.
        const SDL_Point size = sharp_size(picture_width_, picture_height_, shown);
        if ((size.x != shown.w || size.y != shown.h) && ensure_sharp_target(size) &&
            SDL_SetRenderTarget(renderer_, sharp_) == 0) {
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            source = sharp_;
        }
    }
    // A picture that covers the whole output leaves nothing to clear; a processor's renderer
    // would write every pixel twice.
    const bool covered = source != nullptr && shown.w == width && shown.h == height;
    if (!(software_ && covered)) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (source != nullptr) {
        SDL_RenderCopy(renderer_, source, nullptr, &shown);
    }
}

void Window::repaint() {
    SDL_Rect shown{};
    draw_picture(shown);
    SDL_RenderPresent(renderer_);
}

bool Window::capture(RgbPicture& picture, std::string& error) {
    SDL_Rect shown{};
    draw_picture(shown);
    if (picture_width_ == 0 || shown.w <= 0 || shown.h <= 0) {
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
    SDL_RenderPresent(renderer_);
    return read;
}

void Window::forget_textures() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (sharp_ != nullptr) {
        SDL_DestroyTexture(sharp_);
        sharp_ = nullptr;
    }
    if (scaled_ != nullptr) {
        SDL_DestroyTexture(scaled_);
        scaled_ = nullptr;
    }
    texture_width_ = 0;
    texture_height_ = 0;
    texture_kept_ = false;
    picture_kept_ = false;
    sharp_size_ = SDL_Point{0, 0};
    scaled_width_ = 0;
    scaled_height_ = 0;
    picture_width_ = 0;
    picture_height_ = 0;
}

void Window::toggle_fullscreen() {
    const bool on = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = on;
        if (!on) {
            SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
        }
    }
    repaint();
}

void Window::resized() {
    if (fullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
        return;
    }
    SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
}

void Window::set_icon(const uint32_t* rgba, int size) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(rgba), size, size,
                                                           32, size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

void Window::set_title(const char* title) {
    SDL_SetWindowTitle(window_, title);
}

}  // namespace sdl_frontend
