// The window's picture on its way from the game's screen to the output: one pipeline, one state.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "frontends/common/screen_conversion.hpp"
#include "frontends/sdl/sharp_scaler.hpp"
#include "pc/video_memory.hpp"
#include "view/sharp_view.hpp"
#include "view/smooth_view.hpp"

struct Game;

namespace sdl_frontend {

// How the game's pixels become the screen's.
enum class Scaling {
    sharp,    // whole multiples with nearest neighbour, then a smooth step down to the letterbox
    integer,  // the largest whole multiple that fits, black around it
    nearest,  // straight to the letterbox, each screen pixel the nearest game pixel
};
// What the window shows out of the cockpit's window.
enum class WorldView {
    classic,  // the game's own pixels, scaled as the rest of the picture
    sharp,    // the world drawn again at the letterbox's own size (view::SharpView)
    smooth,   // the sharp view drawn at each display refresh on its way to the next frame
              // (view::SmoothView)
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

// The game's screen becomes the window's picture in three stages:
//
//   source  the screen at its own size as 32-bit pixels, converted with tables, only the rows
//           that changed;
//   scaled  the source at the letterbox's size, or at whole multiples of its own on the way
//           there (sharp scaling): made again only when the source or the letterbox changed;
//   output  the letterbox copied into the renderer's output, black bars around it.
//
// Where each stage lives depends on the renderer, once, at start: a renderer with a graphics
// card keeps the source in a streaming texture and scales it (sharp: through a target texture
// at whole multiples, then a linear copy); a renderer on the processor with sharp scaling keeps
// the source in memory and has the SharpScaler write the letterbox into a streaming texture.
// Everything the pipeline keeps is described by one state, `kept_`: how far along it what it
// holds is the picture taken last. New rows make the scaled stage stale, a new letterbox size
// makes it stale, lost textures leave nothing kept.
class PicturePipeline {
  public:
    PicturePipeline() = default;
    ~PicturePipeline();
    PicturePipeline(const PicturePipeline&) = delete;
    PicturePipeline& operator=(const PicturePipeline&) = delete;

    // The renderer it draws with; `targets` when it can draw into textures, `software` when it
    // draws with the processor.
    void start(SDL_Renderer* renderer, bool targets, bool software, Scaling scaling, Aspect aspect,
               WorldView view = WorldView::classic);

    // The view out of the window from the next picture on; what is shown now is drawn again.
    void set_view(WorldView view);
    WorldView view() const { return view_; }

    // Takes the visible screen of `video`, of which only the rows of `changed` differ from the
    // screen taken last; all of them are taken when the pipeline no longer holds that screen.
    // False when the source's texture cannot be had (nothing is kept then).
    // With the sharp view, the scene of `game` (the game that drew it, if any) is taken with it.
    bool take(const pc::VideoMemory& video, screen::Rows changed, const Game* game = nullptr);

    // Draws the picture taken last into the renderer's output of `width` x `height` pixels;
    // `shown` is where it stands there (the whole letterbox even before a picture is taken).
    void draw(int width, int height, SDL_Rect& shown);

    // The renderer lost its textures: nothing is kept, the next take starts again.
    void forget();

    // The smooth view, told of each picture by the window's host; drawn, at the next draw, as
    // it stands at `now` (the game's clock).
    view::SmoothView& smooth() { return smooth_; }
    void set_smooth_time(uint64_t now) { smooth_now_ = now; }
    const view::Scene& scene() const { return scene_; }
    // The smooth view drawn again between the game's pictures into an output of `width` x
    // `height` that holds the last draw still (a processor's renderer): only the world's rows
    // are drawn. False when that cannot be (another renderer, another view, a new picture or
    // size): then the whole picture is to be drawn.
    bool draw_smooth_rows(int width, int height, SDL_Rect& shown);

    // The size of the screen taken last, in its own pixels (0 x 0 before one or after forget).
    int source_width() const { return width_; }
    int source_height() const { return height_; }

  private:
    // Where the scaling is done, chosen once from the renderer and the scaling.
    enum class Way {
        renderer,        // the renderer copies the source straight into the letterbox
        renderer_sharp,  // the renderer scales up into a target texture, then down smoothly
        processor,       // the processor scales the source in memory into the letterbox
    };
    // How far along the pipeline what it holds is the picture taken last.
    enum class Kept { nothing, source, scaled };

    // The letterbox with the sharp view's world drawn over it, made again only when the picture
    // or the letterbox changed: the processor scales the game's picture into a streaming
    // texture and the view draws its world over that.
    SDL_Texture* composed_for(SDL_Rect shown);
    // Converts rows `changed` of `video` into the source; false if its texture fails.
    bool convert(const pc::VideoMemory& video, const screen::ScreenFormat& format,
                 screen::Rows changed);
    // The texture the output copies for a letterbox `shown`, made again if it is stale.
    SDL_Texture* scaled_for(SDL_Rect shown);
    SDL_Texture* texture(SDL_Texture*& slot, SDL_Point& size, SDL_Point wanted, Uint32 format,
                         int access);

    SDL_Renderer* renderer_ = nullptr;
    Way way_ = Way::renderer;
    Scaling scaling_ = Scaling::sharp;
    Aspect aspect_ = Aspect::four_by_three;
    bool software_ = false;
    Kept kept_ = Kept::nothing;
    int width_ = 0;  // the source's size
    int height_ = 0;
    // The source: a streaming texture when the renderer scales, memory when the processor does.
    SDL_Texture* source_ = nullptr;
    SDL_Point source_size_{0, 0};
    std::vector<uint32_t> source_pixels_;
    // The scaled stage: a target texture at whole multiples of the source (renderer_sharp), or
    // a streaming texture at the letterbox's size (processor); `scaled_for_` is the letterbox
    // it was made for.
    SDL_Texture* scaled_ = nullptr;
    SDL_Point scaled_size_{0, 0};
    SDL_Point scaled_for_{0, 0};
    SharpScaler scaler_;
    // The sharp view: the scene of the picture taken last, the source in memory as a whole
    // (`in_memory_`) for the processor to scale, and the letterbox it composes.
    WorldView view_ = WorldView::classic;
    view::SharpView sharp_;
    view::Scene scene_;
    std::array<uint32_t, 16> palette_{};
    bool in_memory_ = false;
    const pc::VideoMemory* video_ = nullptr;  // the screen taken last
    SDL_Texture* composed_ = nullptr;
    SDL_Point composed_size_{0, 0};
    // The smooth view draws its world afresh at every draw over the game's picture, scaled once
    // (and kept in `letterbox_` for a graphics card, whose texture is sent only the world's rows).
    view::SmoothView smooth_;
    uint64_t smooth_now_ = 0;
    std::vector<uint32_t> letterbox_;
    screen::Rows smooth_rows_{0, 0};  // the rows sent by the last draw
    SDL_Point drawn_at_{-1, -1};      // where the last draw put the letterbox
    SDL_Point drawn_size_{0, 0};      // in an output this large
    static screen::Rows world_rows(int height);
    void compose_smooth(SDL_Rect shown, bool stale);
};

}  // namespace sdl_frontend
