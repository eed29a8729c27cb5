// The window's picture on its way from the game's screen to the output: one pipeline, one state.
#include "frontends/sdl/picture_pipeline.hpp"

#include <algorithm>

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

bool same_size(SDL_Point a, SDL_Point b) {
    return a.x == b.x && a.y == b.y;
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
    // Integer scaling: each game pixel a whole number of screen pixels each way, as large as
    // fits. Across, the largest multiple at which the picture still fits with square pixels;
    // down, the same with square pixels, and at 4:3 the largest multiple from there up to the
    // 4:3 picture's own (6/5 of it, rounded) that fits. 960 x 720 shows 3 x 3, 1280 x 1024
    // 4 x 5, 1600 x 1200 5 x 6 (exactly 4:3), 1920 x 1080 5 x 5; the text screen's pixels are
    // half as wide.
    auto rows_for = [&](int across, Shape s) {
        const int64_t num = int64_t{source_width} * across * s.down;
        const int64_t den = int64_t{source_height} * s.across;
        return std::max<int>(1, static_cast<int>((2 * num + den) / (2 * den)));
    };
    for (int across = width / source_width; across >= 1; --across) {
        const int square = rows_for(across, shape_of(Aspect::square));
        if (source_height * square > height) {
            continue;
        }
        const int down = aspect == Aspect::square
                             ? square
                             : std::clamp(height / source_height, square, rows_for(across, shape));
        return centred(width, height, source_width * across, source_height * down);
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

PicturePipeline::~PicturePipeline() {
    forget();
}

void PicturePipeline::start(SDL_Renderer* renderer, bool targets, bool software, Scaling scaling,
                            Aspect aspect, WorldView view) {
    forget();
    view_ = view;
    renderer_ = renderer;
    scaling_ = scaling;
    aspect_ = aspect;
    software_ = software;
    // Sharp scaling done here rather than by the renderer, which has no graphics card to do it.
    if (scaling == Scaling::sharp && software) {
        way_ = Way::processor;
    } else if (scaling == Scaling::sharp && targets) {
        way_ = Way::renderer_sharp;
    } else {
        way_ = Way::renderer;
    }
}

// Makes `slot` a texture of `wanted` size unless it is one already; nullptr if it cannot be.
SDL_Texture* PicturePipeline::texture(SDL_Texture*& slot, SDL_Point& size, SDL_Point wanted,
                                      Uint32 format, int access) {
    if (slot != nullptr && same_size(size, wanted)) {
        return slot;
    }
    if (slot != nullptr) {
        SDL_DestroyTexture(slot);
    }
    slot = SDL_CreateTexture(renderer_, format, access, wanted.x, wanted.y);
    size = slot != nullptr ? wanted : SDL_Point{0, 0};
    return slot;
}

void PicturePipeline::set_view(WorldView view) {
    view_ = view;
    if (kept_ == Kept::scaled) {
        kept_ = Kept::source;  // drawn again the new way
    }
    // The sharp and smooth views scale the game's picture on the processor: the source it holds
    // is taken into memory whole now, from the screen it was taken from (which shows it still).
    if (view != WorldView::classic && !in_memory_ && kept_ != Kept::nothing && video_ != nullptr) {
        const screen::ScreenFormat format = screen::screen_format(*video_);
        if (format.width == width_ && format.height == height_) {
            source_pixels_.resize(static_cast<size_t>(width_) * height_);
            screen::convert_pixels(*video_, screen::argb_pixels(format), source_pixels_.data(),
                                   width_ * static_cast<int>(sizeof(uint32_t)),
                                   screen::Rows{0, height_});
            palette_ = screen::argb_pixels(format);
            in_memory_ = true;
        }
    }
}

bool PicturePipeline::take(const pc::VideoMemory& video, screen::Rows changed, const Game* game) {
    const screen::ScreenFormat format = screen::screen_format(video);
    const bool sharp = view_ != WorldView::classic;  // the world drawn again, sharp or smooth
    // Memory holds the whole source only while it takes every change: from the first picture
    // taken with the sharp view on, or always when the processor scales.
    if (kept_ == Kept::nothing || format.width != width_ || format.height != height_ ||
        (sharp && !in_memory_ && way_ != Way::processor)) {
        changed = screen::Rows{0, format.height};
    }
    // The scene is taken in both views, so that the sharp one has it when it is switched on.
    const bool had_world = scene_.world && sharp;
    if (game != nullptr) {
        view::take_scene(*game, scene_);
    } else {
        scene_.world = false;
    }
    palette_ = screen::argb_pixels(format);
    video_ = &video;
    if (!convert(video, format, changed)) {
        kept_ = Kept::nothing;
        return false;
    }
    width_ = format.width;
    height_ = format.height;
    in_memory_ = way_ == Way::processor || sharp;
    if (kept_ == Kept::nothing || !changed.empty() || (sharp && scene_.world) || had_world) {
        kept_ = Kept::source;  // the scaled stage is made again at the next draw
    }
    return true;
}

bool PicturePipeline::convert(const pc::VideoMemory& video, const screen::ScreenFormat& format,
                              screen::Rows changed) {
    if (way_ == Way::processor || view_ != WorldView::classic) {
        source_pixels_.resize(static_cast<size_t>(format.width) * format.height);
        if (!changed.empty()) {
            screen::convert_pixels(
                video, screen::argb_pixels(format),
                source_pixels_.data() + static_cast<size_t>(changed.first) * format.width,
                format.width * static_cast<int>(sizeof(uint32_t)), changed);
        }
        if (way_ == Way::processor) {
            return true;
        }
    }
    const SDL_Texture* had = source_;
    const SDL_Point had_size = source_size_;
    if (texture(source_, source_size_, SDL_Point{format.width, format.height},
                SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING) == nullptr) {
        return false;
    }
    if (source_ != had || !same_size(source_size_, had_size)) {
        SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(source_, SDL_BLENDMODE_NONE);  // every pixel is opaque
        changed = screen::Rows{0, format.height};              // a new texture holds nothing
    }
    if (changed.empty()) {
        return true;
    }
    // Only the changed rows are locked, and every pixel of them is written: what the texture
    // held there before is not needed.
    const SDL_Rect rows{0, changed.first, format.width, changed.end - changed.first};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(source_, &rows, &pixels, &pitch) != 0) {
        return false;
    }
    screen::convert_pixels(video, screen::argb_pixels(format), static_cast<uint32_t*>(pixels),
                           pitch, changed);
    SDL_UnlockTexture(source_);
    return true;
}

SDL_Texture* PicturePipeline::composed_for(SDL_Rect shown) {
    if (shown.w <= 0 || shown.h <= 0) {
        return nullptr;
    }
    const SDL_Point size{shown.w, shown.h};
    const SDL_Texture* had = composed_;
    // Opaque ARGB pixels read the same as RGB888, the format a processor's renderer copies as it
    // is; a graphics card takes ARGB8888.
    if (texture(composed_, composed_size_, size,
                software_ ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                SDL_TEXTUREACCESS_STREAMING) == nullptr) {
        return nullptr;
    }
    if (composed_ != had) {
        SDL_SetTextureBlendMode(composed_, SDL_BLENDMODE_NONE);
        kept_ = Kept::source;
    }
    const bool stale = kept_ != Kept::scaled || !same_size(scaled_for_, size);
    if (view_ == WorldView::smooth) {
        compose_smooth(shown, stale);
    } else if (stale) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(composed_, nullptr, &pixels, &pitch) != 0) {
            return nullptr;
        }
        scaler_.scale(source_pixels_.data(), width_, height_, static_cast<uint32_t*>(pixels),
                      shown.w, shown.h, pitch);
        view::Target target{static_cast<uint32_t*>(pixels), shown.w, shown.h,
                            pitch / static_cast<int>(sizeof(uint32_t)), palette_};
        sharp_.draw_over(scene_, target);
        SDL_UnlockTexture(composed_);
    }
    kept_ = Kept::scaled;
    scaled_for_ = size;
    return composed_;
}

screen::Rows PicturePipeline::world_rows(int height) {
    // The world's window covers the game's rows 29..110; each game row covers its share of the
    // letterbox's rows, whole rows taken round it.
    constexpr int first_row = 29;
    constexpr int end_row = 111;
    const int top = static_cast<int>(int64_t{first_row} * height / 200);
    const int bottom = static_cast<int>((int64_t{end_row} * height + 199) / 200);
    return screen::Rows{std::clamp(top, 0, height), std::clamp(bottom, 0, height)};
}

void PicturePipeline::compose_smooth(SDL_Rect shown, bool stale) {
    smooth_rows_ = stale ? screen::Rows{0, shown.h} : world_rows(shown.h);
    // The game's picture is scaled once; between its pictures the world alone is drawn again
    // over it (the view writes only the world's pixels, never the post's or the frame's, and
    // reads none), and only the world's rows are sent.
    if (software_) {
        // A processor's renderer hands out the texture's own pixels, as they were left.
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(composed_, nullptr, &pixels, &pitch) != 0) {
            return;
        }
        view::Target target{static_cast<uint32_t*>(pixels), shown.w, shown.h,
                            pitch / static_cast<int>(sizeof(uint32_t)), palette_};
        if (stale) {
            scaler_.scale(source_pixels_.data(), width_, height_, target.pixels, shown.w, shown.h,
                          pitch);
        }
        smooth_.draw_over(smooth_now_, target);
        SDL_UnlockTexture(composed_);
        return;
    }
    // A graphics card's texture keeps what it was sent: the picture is kept in memory too, and
    // the rows drawn again are sent.
    const size_t row = static_cast<size_t>(shown.w);
    const int bytes = shown.w * static_cast<int>(sizeof(uint32_t));
    if (stale) {
        letterbox_.resize(row * shown.h);
        scaler_.scale(source_pixels_.data(), width_, height_, letterbox_.data(), shown.w, shown.h,
                      bytes);
    }
    view::Target target{letterbox_.data(), shown.w, shown.h, shown.w, palette_};
    smooth_.draw_over(smooth_now_, target);
    const SDL_Rect rows{0, smooth_rows_.first, shown.w, smooth_rows_.end - smooth_rows_.first};
    SDL_UpdateTexture(composed_, &rows, letterbox_.data() + row * smooth_rows_.first, bytes);
}

bool PicturePipeline::draw_smooth_rows(int width, int height, SDL_Rect& shown) {
    // Only a processor's renderer keeps what it drew after it presented: a graphics card's
    // output is drawn whole every time.
    shown = picture_rect(width, height, width_, height_, scaling_, aspect_);
    if (!software_ || view_ != WorldView::smooth || !scene_.world || !in_memory_ ||
        composed_ == nullptr || kept_ != Kept::scaled ||
        !same_size(scaled_for_, SDL_Point{shown.w, shown.h}) ||
        !same_size(drawn_at_, SDL_Point{shown.x, shown.y}) ||
        !same_size(drawn_size_, SDL_Point{width, height})) {
        return false;
    }
    compose_smooth(shown, false);
    const SDL_Rect from{0, smooth_rows_.first, shown.w, smooth_rows_.end - smooth_rows_.first};
    const SDL_Rect to{shown.x, shown.y + from.y, from.w, from.h};
    SDL_RenderCopy(renderer_, composed_, &from, &to);
    return true;
}

SDL_Texture* PicturePipeline::scaled_for(SDL_Rect shown) {
    if (view_ != WorldView::classic && scene_.world && in_memory_) {
        return composed_for(shown);
    }
    if (way_ == Way::renderer) {
        return source_;
    }
    if (way_ == Way::renderer_sharp) {
        // Whole multiples first, so that every game pixel is the same number of pixels up
        // there; the smooth step down from just above the letterbox's size then spreads the
        // difference evenly instead of thickening every third or fifth row.
        const SDL_Point size = sharp_size(width_, height_, shown);
        if (size.x == shown.w && size.y == shown.h) {
            return source_;  // whole multiples already
        }
        const SDL_Texture* had = scaled_;
        if (texture(scaled_, scaled_size_, size, SDL_PIXELFORMAT_ARGB8888,
                    SDL_TEXTUREACCESS_TARGET) == nullptr) {
            return source_;  // the renderer scales it as best it can
        }
        if (scaled_ != had) {
            SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
            kept_ = Kept::source;
        }
        if (kept_ != Kept::scaled || !same_size(scaled_for_, size)) {
            if (SDL_SetRenderTarget(renderer_, scaled_) != 0) {
                return source_;
            }
            SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            kept_ = Kept::scaled;
            scaled_for_ = size;
        }
        return scaled_;
    }
    // The processor scales the picture to the letterbox, again only when the picture or the
    // letterbox changed since. Opaque ARGB pixels read the same as RGB888, the X server's own
    // format, which a processor's renderer copies into the window as they are.
    if (shown.w <= 0 || shown.h <= 0) {
        return nullptr;
    }
    const SDL_Point size{shown.w, shown.h};
    const SDL_Texture* had = scaled_;
    if (texture(scaled_, scaled_size_, size, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING) ==
        nullptr) {
        return nullptr;
    }
    if (scaled_ != had) {
        kept_ = Kept::source;
    }
    if (kept_ != Kept::scaled || !same_size(scaled_for_, size)) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(scaled_, nullptr, &pixels, &pitch) != 0) {
            return nullptr;
        }
        scaler_.scale(source_pixels_.data(), width_, height_, static_cast<uint32_t*>(pixels),
                      shown.w, shown.h, pitch);
        SDL_UnlockTexture(scaled_);
        kept_ = Kept::scaled;
        scaled_for_ = size;
    }
    return scaled_;
}

void PicturePipeline::draw(int width, int height, SDL_Rect& shown) {
    shown = picture_rect(width, height, width_, height_, scaling_, aspect_);
    SDL_Texture* picture = kept_ == Kept::nothing ? nullptr : scaled_for(shown);
    // A picture that covers the whole output leaves nothing to clear; a processor's renderer
    // would write every pixel twice.
    const bool covered = picture != nullptr && shown.w == width && shown.h == height;
    if (!(software_ && covered)) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (picture != nullptr) {
        SDL_RenderCopy(renderer_, picture, nullptr, &shown);
    }
    drawn_at_ = SDL_Point{shown.x, shown.y};
    drawn_size_ = SDL_Point{width, height};
}

void PicturePipeline::forget() {
    for (SDL_Texture** slot : {&source_, &scaled_, &composed_}) {
        if (*slot != nullptr) {
            SDL_DestroyTexture(*slot);
            *slot = nullptr;
        }
    }
    source_size_ = SDL_Point{0, 0};
    scaled_size_ = SDL_Point{0, 0};
    scaled_for_ = SDL_Point{0, 0};
    composed_size_ = SDL_Point{0, 0};
    kept_ = Kept::nothing;
    in_memory_ = false;
    scene_.world = false;
    width_ = 0;
    height_ = 0;
}

}  // namespace sdl_frontend
