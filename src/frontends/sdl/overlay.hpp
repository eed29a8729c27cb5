// What the window says over the game's picture: a message for a couple of seconds, a mark while
// recording, a replay's position and speed, the card of keys. Drawn over the picture in the
// window only, scaled with it in the PC's own font; never into the game's screen memory, and
// never into a screenshot.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/common/text_image.hpp"

namespace sdl_frontend {

class Overlay {
  public:
    static constexpr uint32_t message_ms = 2000;

    Overlay() = default;
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    void start(SDL_Renderer* renderer) { renderer_ = renderer; }

    // `text` from `now_ms` for `ms`, in place of the message shown.
    void tell(const std::string& text, uint32_t now_ms, uint32_t ms = message_ms);
    // The small mark in the corner while a recording is written.
    void set_recording(bool on) { recording_ = on; }
    // A line that stays until it is changed ("" for none): a replay's position and speed.
    // True when it changed.
    bool set_status(const std::string& text);
    // The card of keys over the middle of the picture, until it is hidden.
    void show_card(const std::vector<std::string>& lines);
    void hide_card();
    bool card_shown() const { return !card_.lines.empty(); }
    // Whether any words stand over the picture (the recording's mark is no words).
    bool says_something() const {
        return !message_.lines.empty() || !status_.lines.empty() || !card_.lines.empty();
    }

    // Whether the message has run out at `now_ms` since it was last drawn: the window is to
    // be drawn again without it.
    bool expire(uint32_t now_ms);

    // Draws what is to be said over the picture that stands at `shown` in the output.
    void draw(SDL_Rect shown);
    // The renderer lost its textures: they are made again at the next draw.
    void forget();

  private:
    struct Layer {
        std::vector<std::string> lines;
        frontend_common::TextImage image;
        SDL_Texture* texture = nullptr;
        bool stale = true;  // the texture is to be made again from the lines
    };
    void set_lines(Layer& layer, std::vector<std::string> lines);
    SDL_Texture* texture_of(Layer& layer, const frontend_common::TextStyle& style);
    // Draws the layer's text at `scale` output pixels a font pixel across (and as the picture's
    // pixels are shaped down), placed by `place` from its size.
    template <typename Place>
    void draw_layer(Layer& layer, const frontend_common::TextStyle& style, double across,
                    double down, Place place);

    SDL_Renderer* renderer_ = nullptr;
    Layer message_;
    uint32_t message_until_ms_ = 0;
    Layer status_;
    Layer card_;
    bool recording_ = false;
};

}  // namespace sdl_frontend
