// What the window says over the game's picture, scaled with it in the PC's own font.
#include "frontends/sdl/overlay.hpp"

#include <algorithm>
#include <cmath>

namespace sdl_frontend {

namespace {

// The picture is 320 x 200 of the game's pixels (the text screen's 640 count as 320): a font
// pixel of a message is one of them, as the game's own letters are.
constexpr double picture_across = 320.0;
constexpr double picture_down = 200.0;
constexpr int edge = 4;  // game pixels between the picture's edge and what is said

using frontend_common::card_style;
using frontend_common::message_style;
using frontend_common::status_style;

}  // namespace

// The textures belong to the renderer, so this has to run, or forget() be called, before the
// renderer is destroyed.
Overlay::~Overlay() {
    forget();
}

void Overlay::set_lines(Layer& layer, std::vector<std::string> lines) {
    // The same words again keep their texture, so a caller may repeat them at no cost in drawing.
    if (layer.lines != lines) {
        layer.lines = std::move(lines);
        layer.stale = true;
    }
}

void Overlay::tell(const std::string& text, uint32_t now_ms, uint32_t ms) {
    set_lines(message_, {text});
    // The sum may wrap past 32 bits, which SDL_TICKS_PASSED allows for. From 4294965296, 2000 ms
    // more comes to exactly 0, which is then moved on to 1.
    message_until_ms_ = now_ms + ms;
    if (message_until_ms_ == 0) {
        message_until_ms_ = 1;  // 0 says no message runs out
    }
}

bool Overlay::set_status(const std::string& text) {
    // Worked out before set_lines() replaces the old text. An empty text over an empty status is
    // no change.
    const bool changed =
        status_.lines.empty() ? !text.empty() : text.empty() || status_.lines[0] != text;
    set_lines(status_, text.empty() ? std::vector<std::string>{} : std::vector{text});
    return changed;
}

void Overlay::show_card(const std::vector<std::string>& lines) {
    set_lines(card_, lines);
}

void Overlay::hide_card() {
    set_lines(card_, {});
}

bool Overlay::expire(uint32_t now_ms) {
    // The time is cleared below, so a message's end is reported once.
    if (message_until_ms_ == 0 || !SDL_TICKS_PASSED(now_ms, message_until_ms_)) {
        return false;
    }
    message_until_ms_ = 0;
    set_lines(message_, {});
    return true;
}

SDL_Texture* Overlay::texture_of(Layer& layer, const frontend_common::TextStyle& style) {
    if (!layer.stale && layer.texture != nullptr) {
        return layer.texture;
    }
    // Also sets the image's size, which draw() needs for its scale.
    frontend_common::render_lines(layer.lines, layer.image, style);
    int w = 0;
    int h = 0;
    if (layer.texture != nullptr) {
        SDL_QueryTexture(layer.texture, nullptr, nullptr, &w, &h);
    }
    // A texture of the right size is filled again; another size needs a new one, as a texture
    // cannot be resized.
    if (layer.texture == nullptr || w != layer.image.width || h != layer.image.height) {
        if (layer.texture != nullptr) {
            SDL_DestroyTexture(layer.texture);
        }
        layer.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                              layer.image.width, layer.image.height);
        if (layer.texture == nullptr) {
            // The layer stays stale, so the next draw tries again.
            return nullptr;
        }
        // Lets the picture show through where the image's alpha is below full.
        SDL_SetTextureBlendMode(layer.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(layer.texture, SDL_ScaleModeNearest);
    }
    // SDL wants the length of a row in bytes, four to a pixel.
    SDL_UpdateTexture(layer.texture, nullptr, layer.image.argb.data(),
                      layer.image.width * static_cast<int>(sizeof(uint32_t)));
    layer.stale = false;
    return layer.texture;
}

template <typename Place>
void Overlay::draw_layer(Layer& layer, const frontend_common::TextStyle& style, double across,
                         double down, Place place) {
    if (layer.lines.empty()) {
        return;
    }
    SDL_Texture* texture = texture_of(layer, style);
    if (texture == nullptr) {
        return;
    }
    const int w = std::max(1, static_cast<int>(std::lround(layer.image.width * across)));
    const int h = std::max(1, static_cast<int>(std::lround(layer.image.height * down)));
    // `place` decides the corner only; the size it returns is overwritten.
    SDL_Rect where = place(w, h);
    where.w = w;
    where.h = h;
    SDL_RenderCopy(renderer_, texture, nullptr, &where);
}

void Overlay::draw(SDL_Rect shown) {
    if (renderer_ == nullptr || shown.w <= 0 || shown.h <= 0) {
        return;
    }
    // Output pixels to a game pixel, each way.
    const double unit_x = shown.w / picture_across;
    // The two differ when the window is not 16:10: 640 x 480 gives 2.0 across and 2.4 down.
    const double unit_y = shown.h / picture_down;
    const int inset_x = static_cast<int>(edge * unit_x);
    const int inset_y = static_cast<int>(edge * unit_y);
    // As large as the game's letters, but never wider than the picture; at least one output
    // pixel a font pixel, so that it stays legible in the least window.
    auto scale_for = [&](const Layer& layer, double most_across, double most_down) {
        // Whichever side is cut down, the other follows in the ratio of the units, so letters keep
        // their shape. In a 640 x 480 picture, a card 400 wide may take 614.4, so across becomes
        // 1.536 and down 1.8432.
        double across = unit_x;
        if (layer.image.width * across > most_across) {
            across = most_across / layer.image.width;
        }
        double down = across * unit_y / unit_x;
        if (layer.image.height * down > most_down) {
            down = most_down / layer.image.height;
            across = down * unit_x / unit_y;
        }
        return std::pair{std::max(1.0, across), std::max(1.0, down)};
    };
    if (!card_.lines.empty()) {
        // Called for its effect on the image, whose size scale_for() reads; without it a new text
        // would be scaled by the old one's size. draw_layer() then finds the texture ready.
        texture_of(card_, card_style);
        const auto [across, down] = scale_for(card_, shown.w * 0.96, shown.h * 0.96);
        draw_layer(card_, card_style, across, down, [&](int w, int h) {
            return SDL_Rect{shown.x + (shown.w - w) / 2, shown.y + (shown.h - h) / 2, 0, 0};
        });
    }
    if (!status_.lines.empty()) {
        texture_of(status_, status_style);
        const auto [across, down] = scale_for(status_, shown.w / 2.0, shown.h / 4.0);
        // The line ends at the right edge, so its place depends on its scaled width.
        draw_layer(status_, status_style, across, down, [&](int w, int) {
            return SDL_Rect{shown.x + shown.w - w - inset_x, shown.y + inset_y, 0, 0};
        });
    }
    // Drawn after the card and the status, so it lies on top where they meet.
    if (!message_.lines.empty()) {
        texture_of(message_, message_style);
        const auto [across, down] = scale_for(message_, shown.w - 2.0 * inset_x, shown.h / 4.0);
        draw_layer(message_, message_style, across, down, [&](int, int) {
            return SDL_Rect{shown.x + inset_x, shown.y + inset_y, 0, 0};
        });
    }
    // Shares the status line's corner and is drawn last, so it covers the end of that line.
    if (recording_) {
        // A red square in the corner, the size of a letter.
        const int size = std::max(3, static_cast<int>(6 * unit_y));
        const SDL_Rect mark{shown.x + shown.w - inset_x - size, shown.y + inset_y, size, size};
        // The colour stays set on the renderer afterwards.
        SDL_SetRenderDrawColor(renderer_, 224, 32, 32, 255);
        SDL_RenderFillRect(renderer_, &mark);
    }
}

void Overlay::forget() {
    // The lines are kept, so the next draw can make the same words again. Cleared pointers make a
    // second call harmless.
    for (Layer* layer : {&message_, &status_, &card_}) {
        if (layer->texture != nullptr) {
            SDL_DestroyTexture(layer->texture);
            layer->texture = nullptr;
        }
        layer->stale = true;
    }
}

}  // namespace sdl_frontend
