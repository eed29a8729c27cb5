// The sharp view: the world out of the window drawn again at the output's own size from what the
// game drew it from, with the cockpit, the panel and every screen of text left as the game's own
// pixels. It reads the game and never writes it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "world/draw_list.hpp"
#include "world/world_view_record.hpp"

struct Game;

namespace view {

// A picture of any size, 32-bit pixels: `colour_of[n]` for the adapter's colour number n (the
// CGA's 0..3, the EGA's 0..15). Rows are `pitch` pixels apart.
struct Target {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    std::array<uint32_t, 16> colour_of{};
};

// Whether the picture last presented holds a whole view out of the window (the frame loop's
// pictures and the pre-flight's): sky and ground, the world over them, and the post and frame
// over all. Title, menu, pages, dialogs and the crash's flashes show only the game's own pixels.
bool has_world(const Game& g);

// What the sharp view draws from, copied out of the game as the picture reaches the frontend: the
// note the game left of what its window was drawn from, the object pass's items and the
// attitude they were drawn at. A frontend keeps it to draw the view again (at a new size, say)
// after the game has gone on.
struct Scene {
    bool world = false;  // has_world: the rest holds only then
    bool ega = false;
    int16_t cyclic_pitch = 0;
    int16_t bank = 0;
    uint16_t view_roll = 0;
    uint16_t snow_colour = 0;
    // Where the helicopter was and which way it faced: what finds an object of one scene again
    // in another, the world's place of each item being the same seen from both.
    uint8_t heading = 0;
    uint16_t heli_x = 0;
    uint16_t heli_z = 0;
    int16_t altitude = 0;
    WorldViewRecord record{};
    uint16_t object_count = 0;
    std::array<DrawItem, draw_list_capacity> objects{};
};

// The scene of the picture the game last presented.
void take_scene(const Game& g, Scene& scene);

// Where each item of one scene stands in another: the index in the other's list of the item
// placed as the same object (-1: none there), for the ground's markings, the objects and the
// shots.
struct SceneMatch {
    std::array<int16_t, draw_list_capacity> ground{};
    std::array<int16_t, draw_list_capacity> objects{};
    std::array<int16_t, shot_mark_capacity> shots{};
};

// A world between scenes: the items, colours, snow and structure of `scenes[0]`, each item and
// the horizon, the pitch, the bank, the roll and the marker placed at the weighted sum of where
// the scenes place them. An item that a scene lacks (its match -1) leaves that scene's weight to
// the first. A mix of one scene, or one whose other weights are 0, is that scene exactly.
struct SceneMix {
    static constexpr int most = 4;
    static constexpr uint32_t whole = 4096;  // the weights are in 1/4096ths
    int count = 0;
    std::array<const Scene*, most> scenes{};
    std::array<const SceneMatch*, most> matches{};  // from scenes[0] to scenes[i]; [0] unused
    std::array<uint32_t, most> weights{};           // summing to `whole`
};

// Where a mix puts what moves, in the output's pixels: the horizon (its row at the window's
// middle column and its slope, rows a column) and each item's origin (the point its model is
// placed at) with the rows its pitch and bank raise it by. For the tests that watch the motion.
struct ItemPlace {
    bool seen = false;  // in front of the eye
    double x = 0;
    double y = 0;
};
struct WorldPlace {
    double horizon = 0;
    double slope = 0;
    std::array<ItemPlace, draw_list_capacity> ground{};
    std::array<ItemPlace, draw_list_capacity> objects{};
    std::array<ItemPlace, shot_mark_capacity> shots{};
    bool marker = false;
    double marker_x = 0;
    double marker_y = 0;
};
void place_world(const SceneMix& mix, int width, int height, WorldPlace& place);

// A corner of a shape in the output's pixels: (0, 0) is the top left pixel's top left corner.
struct Corner {
    float x = 0;
    float y = 0;
};

// What the world is drawn as, in the output's pixels and in the game's order (each shape over
// those before), for a drawer that is not the processor's (a renderer's triangles, say):
// rectangles of whole pixels for the sky, the ground, the horizon's band a row at a time, the
// marker and the flakes; and the outlines of the polygons and lines of the ground markings, the
// objects and the shots, through their corners placed as the processor places them, in a flat
// colour (the CGA's dither given as its first pixel's colour). A polygon of two corners is a line
// a game pixel thick.
class ShapeSink {
  public:
    virtual ~ShapeSink() = default;
    // The output's rows the window shows, top..bottom: nothing is drawn outside them (the
    // outlines of polygons reach past them, to be clipped there). Told first.
    virtual void window_rows(int top, int bottom) = 0;
    // Pixels x1..x2 of rows y1..y2, within the window's rows.
    virtual void rectangle(int x1, int y1, int x2, int y2, uint32_t colour) = 0;
    virtual void polygon(std::span<const Corner> corners, uint32_t colour) = 0;
};

// The view keeps the work tables of the size it last drew: they are made again only when the
// size changes, never while one size is drawn frame after frame.
class SharpView {
  public:
    // The window's rows of `target` (those whose centres lie on the game's rows 29..110): sky,
    // ground and horizon, the ground markings, the objects in their depth order, the shots, the
    // target marker and the snow, as the game drew them, at the target's size. Only when
    // has_world.
    void draw_world(const Scene& scene, Target& target);

    // The same world as shapes for `sink`, at the target's size and in its colours (its pixels
    // are not touched).
    void trace_world(const Scene& scene, const Target& target, ShapeSink& sink);

    // The whole picture at the target's size: the world as draw_world draws it where the game's
    // window shows it, and the game's own pixels (`classic`, 320 x 200 colour numbers, one byte
    // a pixel) everywhere else, the post and the frame's corners over the world as before.
    // Without a world it is the game's picture alone, each pixel taken at its centre.
    void draw_picture(const Scene& scene, const uint8_t* classic, Target& target);

    // Over a target that holds the game's picture already, scaled to the target's size as the
    // frontend scales it: the world where the game's window shows it, the post and the window's
    // corners left as they are. Nothing without a world.
    void draw_over(const Scene& scene, Target& target);

    // The same three for a world between scenes.
    void draw_world(const SceneMix& mix, Target& target);
    void draw_picture(const SceneMix& mix, const uint8_t* classic, Target& target);
    void draw_over(const SceneMix& mix, Target& target);

  private:
    void fit(int width, int height);

    int width_ = 0;
    int height_ = 0;
    std::vector<int32_t> least_;     // a polygon's outline, the least column met on each row
    std::vector<int32_t> greatest_;  // and the greatest
    std::vector<int32_t> spread_least_;
    std::vector<int32_t> spread_greatest_;
    std::vector<uint16_t> game_column_;  // the game's column under each column's centre
    std::vector<uint16_t> game_row_;     // the game's row under each row's centre
    std::vector<uint32_t> world_;        // draw_over's world, before it goes over the picture
    // The runs of columns each of the window's rows shows the world in (between the post and the
    // corners), from open_first_[row - 29] on.
    std::vector<std::array<int32_t, 2>> open_runs_;
    std::array<uint32_t, 83> open_first_{};
};

}  // namespace view
