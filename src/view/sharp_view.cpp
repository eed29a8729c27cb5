// The sharp view: the world out of the window drawn again at the output's own size from what the
// game drew it from.
//
// The picture is the game's, drawn finer. Every vertex is turned by the game's own sum
// (world::Turning), every item raised by the game's own shift (world::item_shift_of), every item,
// shot and flake the one the game drew (the record it keeps as it draws). Only the last step
// differs: a vertex is placed on the output's grid from the exact quotient instead of the game's
// whole pixel, and the outline is walked on that grid. Placing and walking follow the game's
// rules so closely that on a grid of 320 x 200 they are the game's rules:
// - the game's column of a point is 160 + trunc(x × 256 / z). Right of the centre that is the
//   pixel the exact quotient lies in; left of it, the pixel to its right (the truncation goes
//   toward the centre). The output's column takes the same side's rule at its own size: the
//   floor of the exact position right of the centre, the ceiling less one left of it. Rows alike.
// - the outline is walked with the game's line walk (the same first point, the last one left
//   out, x the major axis when both are equal) in the output's pixels, each row's span reaching
//   from the least to the greatest column met on it, columns held to the picture.
// - the game fills every pixel its walk meets, so its polygons and lines are a pixel wider than
//   their outlines. The output's walk carries a pen of one game pixel (rounded to whole output
//   pixels) around each point it meets, so polygons and lines keep the game's size and a line
//   its thickness of a pixel, with their edges as sharp as the output allows.
#include "view/sharp_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "cockpit/flake_positions.hpp"
#include "data/frame_mask_spans.hpp"
#include "data/horizon_bands.hpp"
#include "shell/game.hpp"
#include "video/screen_memory.hpp"
#include "world/models.hpp"
#include "world/shots.hpp"
#include "world/turning.hpp"

namespace view {

namespace {

constexpr int game_width = 320;
constexpr int game_height = 200;
constexpr int window_top = 29;
constexpr int window_bottom = 110;
constexpr int post_left = 158;
constexpr int post_right = 162;
constexpr int marker_half_width = 8;
constexpr int marker_half_height = 6;
constexpr uint16_t marker_colour = 0;

// Division rounding down and up, for a positive divisor.
constexpr int64_t floor_div(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

constexpr int64_t ceil_div(int64_t a, int64_t b) {
    return -floor_div(-a, b);
}

// The game's quotient v × 256 / depth is held to a word; the exact one is held alike. The
// placing below is the same at any scale of the view-space point (a mix of scenes places its
// points in 1/256ths of the game's units), the pitch's rows scaled with it.
constexpr int64_t held_numerator(int64_t v, int64_t depth) {
    const int64_t n = v * 256;
    if (n / depth > INT16_MAX) {
        return int64_t{INT16_MAX} * depth;
    }
    if (n / depth < INT16_MIN) {
        return int64_t{INT16_MIN} * depth;
    }
    return n;
}

// The output's column of a point at right x and depth z > 0, for an output `width` wide.
constexpr int64_t column_of(int64_t x, int64_t z, int width) {
    const int64_t n = held_numerator(x, z);
    const int64_t d = z;
    if (n >= 0) {
        return floor_div((160 * d + n) * width, game_width * d);
    }
    return ceil_div((161 * d + n) * width, game_width * d) - 1;
}

// The output's row of a point at height y and depth z > 0 of an item raised by `shift` rows,
// the point and the shift in units of 1/`scale`.
constexpr int64_t row_of(int64_t y, int64_t z, int64_t shift, int64_t scale, int height) {
    const int64_t m = held_numerator(y, z);
    const int64_t d = z;
    if (m > 0) {
        return ceil_div(((101 * scale - shift) * d - scale * m) * height, game_height * scale * d) -
               1;
    }
    return floor_div(((100 * scale - shift) * d - scale * m) * height, game_height * scale * d);
}

int16_t magnitude(int16_t v) {
    return v == INT16_MIN ? INT16_MAX : static_cast<int16_t>(std::abs(v));
}

// The pixels of the window's rows that the post and the corners' masks cover.
struct Structure {
    std::array<std::array<bool, game_width>, window_bottom - window_top + 1> covered{};
    constexpr Structure() {
        for (auto& row : covered) {
            for (int x = post_left; x <= post_right; ++x) {
                row[x] = true;
            }
        }
        for (const MaskSpan& s : frame_mask_spans) {
            if (s.row >= window_top && s.row <= window_bottom) {
                for (int x = s.x1; x <= s.x2; ++x) {
                    covered[s.row - window_top][x] = true;
                }
            }
        }
    }
};
constexpr Structure structure{};

// How a polygon treats a vertex within the near limit, as the game's passes do.
enum class Near : uint8_t { object, player_shot, enemy_shot };

// A corner of a polygon placed on the output's grid.
struct Placed {
    bool projected = false;
    int64_t z = 0;
    int64_t column = 0;
    int64_t row = 0;
};

// An item's corners placed as the game places them: one turning, its points in whole units.
class ExactPlacer {
  public:
    ExactPlacer(const world::Turning& turning, int16_t near_limit, int16_t shift)
        : turning_(turning), near_limit_(near_limit), shift_(shift) {}
    bool is_near(int64_t z) const { return magnitude(static_cast<int16_t>(z)) <= near_limit_; }
    Placed place(const world::Vertex& v, int width, int height) const {
        const world::Turned p = turning_.turned(v);
        Placed c;
        c.z = p.z;
        c.projected = p.z > near_limit_ && p.z > 0;
        if (c.projected) {
            c.column = column_of(p.x, p.z, width);
            c.row = row_of(p.y, p.z, shift_, 1, height);
        }
        return c;
    }

  private:
    const world::Turning& turning_;
    int16_t near_limit_;
    int16_t shift_;
};

// A mix's points are placed in 1/256ths of the game's units, the weights being 1/4096ths.
constexpr int64_t fine = 256;
constexpr int64_t weight_per_fine = SceneMix::whole / fine;

constexpr int64_t to_fine(int64_t weighted) {
    return floor_div(weighted + weight_per_fine / 2, weight_per_fine);
}

struct FinePoint {
    int64_t x = 0;
    int64_t y = 0;
    int64_t z = 0;
};

// An item's corners placed where the scenes of a mix place them, each corner the weighted sum
// of the corners the scenes' turnings give (the same model point turned by each), and the rows
// the item is raised by the weighted sum of each scene's.
class MixedPlacer {
  public:
    void add(const world::Turning& turning, uint32_t weight, int16_t cyclic_pitch, int16_t bank) {
        turnings_[count_] = turning;
        weights_[count_] = weight;
        shift_ += int64_t{weight} * world::item_shift_of(cyclic_pitch, bank, turning.turned({}));
        ++count_;
    }
    void finish(int16_t near_limit) {
        shift_ = to_fine(shift_);
        near_limit_ = int64_t{near_limit} * fine;
    }
    bool is_near(int64_t z) const { return std::abs(z) <= near_limit_; }
    FinePoint turned(const world::Vertex& v) const {
        FinePoint sum;
        for (int i = 0; i < count_; ++i) {
            const world::Turned p = turnings_[i].turned(v);
            sum.x += int64_t{weights_[i]} * p.x;
            sum.y += int64_t{weights_[i]} * p.y;
            sum.z += int64_t{weights_[i]} * p.z;
        }
        return {to_fine(sum.x), to_fine(sum.y), to_fine(sum.z)};
    }
    // The rows the item is raised by, in 1/256ths.
    int64_t shift() const { return shift_; }
    Placed place(const world::Vertex& v, int width, int height) const {
        const FinePoint p = turned(v);
        Placed c;
        c.z = p.z;
        c.projected = p.z > near_limit_ && p.z > 0;
        if (c.projected) {
            c.column = column_of(p.x, p.z, width);
            c.row = row_of(p.y, p.z, shift_, fine, height);
        }
        return c;
    }

  private:
    static constexpr world::Turning level = world::Turning::of_item(0, 0, 0, 0, 0);
    std::array<world::Turning, SceneMix::most> turnings_{level, level, level, level};
    std::array<uint32_t, SceneMix::most> weights_{};
    int count_ = 0;
    int64_t shift_ = 0;
    int64_t near_limit_ = 0;
};

// Where an item is placed: its yaw and its view-space position.
struct Placing {
    uint16_t view_yaw = 0;
    int16_t right = 0;
    int16_t up = 0;
    int16_t depth = 0;
};

enum class List : uint8_t { ground, objects, shots };

// The placing, in scene `s` of the mix, of item `i` of the first scene's list: false when that
// scene has no such item.
bool placing_in(const SceneMix& mix, int s, List list, std::size_t i, Placing& out) {
    const Scene& scene = *mix.scenes[s];
    const SceneMatch& match = *mix.matches[s];
    const auto from_item = [&](const DrawItem& d) {
        out = {d.view_yaw, d.right, d.up, d.depth};
        return true;
    };
    switch (list) {
        case List::ground: {
            const int j = match.ground[i];
            return j >= 0 && j < scene.record.ground_count &&
                   from_item(scene.record.ground_items[j]);
        }
        case List::objects: {
            const int j = match.objects[i];
            return j >= 0 && j < scene.object_count && from_item(scene.objects[j]);
        }
        case List::shots: {
            const int j = match.shots[i];
            if (j < 0 || j >= scene.record.shot_count) {
                return false;
            }
            const ShotMark& m = scene.record.shots[j];
            out = {m.view_yaw, m.right, m.up, m.depth};
            return true;
        }
    }
    return false;
}

// The placer of item `i` of the first scene's `list`, placed at `own` there, when the other
// scenes of the mix move it; false when it stands where the first scene has it.
bool mixed_placer(const SceneMix& mix, List list, std::size_t i, const Placing& own,
                  int16_t near_limit, MixedPlacer& placer) {
    uint32_t own_weight = mix.count > 0 ? mix.weights[0] : SceneMix::whole;
    for (int s = 1; s < mix.count; ++s) {
        Placing other;
        if (mix.weights[s] == 0) {
            continue;
        }
        if (!placing_in(mix, s, list, i, other)) {
            own_weight += mix.weights[s];
            continue;
        }
        const Scene& scene = *mix.scenes[s];
        placer.add(world::Turning::of_item(other.view_yaw, scene.view_roll, other.right, other.up,
                                           other.depth),
                   mix.weights[s], scene.cyclic_pitch, scene.bank);
    }
    if (own_weight == SceneMix::whole) {
        return false;
    }
    const Scene& first = *mix.scenes[0];
    placer.add(world::Turning::of_item(own.view_yaw, first.view_roll, own.right, own.up, own.depth),
               own_weight, first.cyclic_pitch, first.bank);
    placer.finish(near_limit);
    return true;
}

// The horizon of a scene as a line on the game's grid: the ground lies below row
// h + slope × (column - 160), the column and the row continuous (a pixel's centre at +0.5).
// The game's tilted bands follow such a line within a pixel.
struct Horizon {
    double h = 0;
    double slope = 0;
};

Horizon horizon_of(const Scene& scene) {
    const WorldViewRecord& r = scene.record;
    const int tilt = std::abs(int{r.bank});
    if (r.bank == 0) {
        return {double(r.horizon_y), 0};
    }
    const double slope = (r.bank > 0 ? -tilt : tilt) / 160.0;
    return {r.horizon_y + tilt / 320.0, slope};
}

Horizon mixed_horizon(const SceneMix& mix) {
    Horizon sum;
    for (int s = 0; s < mix.count; ++s) {
        const Horizon h = horizon_of(*mix.scenes[s]);
        const double w = mix.weights[s] / double{SceneMix::whole};
        sum.h += w * h.h;
        sum.slope += w * h.slope;
    }
    return sum;
}

// The marker between the scenes' when every scene with a weight shows it.
bool mixed_marker(const SceneMix& mix, double& x, double& y) {
    bool moved = false;
    x = 0;
    y = 0;
    for (int s = 0; s < mix.count; ++s) {
        const WorldViewRecord& r = mix.scenes[s]->record;
        if (mix.weights[s] == 0) {
            continue;
        }
        if (r.marker_drawn == 0) {
            return false;
        }
        const double w = mix.weights[s] / double{SceneMix::whole};
        x += w * r.marker_x;
        y += w * r.marker_y;
        moved = moved || (s > 0 && (r.marker_x != mix.scenes[0]->record.marker_x ||
                                    r.marker_y != mix.scenes[0]->record.marker_y));
    }
    return moved;
}

// How the mix's sky and ground are drawn: as the first scene draws them (every scene with a
// weight has its horizon), the first scene's band at a row between the scenes' (every scene
// has its bank), or a line between the scenes' lines.
enum class Sky : uint8_t { own, band, line };

Sky sky_of(const SceneMix& mix, double& horizon) {
    const WorldViewRecord& first = mix.scenes[0]->record;
    bool same_row = true;
    bool same_bank = true;
    double sum = 0;
    for (int s = 0; s < mix.count; ++s) {
        const WorldViewRecord& r = mix.scenes[s]->record;
        sum += mix.weights[s] / double{SceneMix::whole} * r.horizon_y;
        if (mix.weights[s] == 0 || s == 0) {
            continue;
        }
        same_row = same_row && r.horizon_y == first.horizon_y;
        same_bank = same_bank && r.bank == first.bank;
    }
    horizon = sum;
    if (same_bank) {
        return same_row ? Sky::own : Sky::band;
    }
    return Sky::line;
}

// One drawing of the world at one size: the grid, the pen and the outline being gathered.
class Drawing {
  public:
    Drawing(const SceneMix& mix, Target& t, std::vector<int32_t>& least,
            std::vector<int32_t>& greatest, std::vector<int32_t>& spread_least,
            std::vector<int32_t>& spread_greatest, const std::vector<uint16_t>& game_column,
            const std::vector<uint16_t>& game_row)
        : mix_(mix),
          g_(*mix.scenes[0]),
          t_(t),
          least_(least),
          greatest_(greatest),
          spread_least_(spread_least),
          spread_greatest_(spread_greatest),
          game_column_(game_column),
          game_row_(game_row),
          ega_(g_.ega) {
        top_ = 0;
        while (top_ < t.height && game_row_[top_] < window_top) {
            ++top_;
        }
        bottom_ = t.height - 1;
        while (bottom_ >= 0 && game_row_[bottom_] > window_bottom) {
            --bottom_;
        }
        // A pen of one game pixel in whole output pixels, around the point so that a game
        // pixel's centre falls under it when the point lies in that pixel.
        const int pen_x = std::max(1, static_cast<int>(std::lround(t.width / double{game_width})));
        const int pen_y =
            std::max(1, static_cast<int>(std::lround(t.height / double{game_height})));
        ahead_x_ = pen_x / 2;
        behind_x_ = pen_x - 1 - ahead_x_;
        ahead_y_ = pen_y / 2;
        behind_y_ = pen_y - 1 - ahead_y_;
    }

    // Hands every span and outline to `sink` instead of filling the target's pixels.
    void trace_into(ShapeSink& sink) {
        sink_ = &sink;
        sink.window_rows(top_, bottom_);
    }

    void sky_and_ground() {
        double horizon = 0;
        switch (sky_of(mix_, horizon)) {
            case Sky::own:
                own_sky_and_ground();
                return;
            case Sky::band:
                band_at(horizon);
                return;
            case Sky::line:
                line(mixed_horizon(mix_));
                return;
        }
    }

    // The first scene's band (or level horizon) with its horizon at a row between the game's.
    void band_at(double horizon) {
        const WorldViewRecord& r = g_.record;
        const int tilt = std::abs(int{r.bank});
        const std::span<const uint16_t> band =
            r.bank != 0 ? horizon_band(tilt) : std::span<const uint16_t>{};
        const double band_top = horizon - tilt;
        const int band_rows = static_cast<int>(band.size());
        for (int y = top_; y <= bottom_; ++y) {
            const double row = (y + 0.5) * game_height / t_.height;
            if (band_rows > 0 && row >= band_top && row < band_top + band_rows) {
                band_row(y, band, row - band_top - 0.5);
            } else if (row >= horizon + tilt) {
                span(y, 0, t_.width - 1, r.ground);
            } else {
                span(y, 0, t_.width - 1, r.sky);
            }
        }
    }

    // Row y across the horizon's band: the band's edge met at `at` (the row's centre, in the
    // game's rows from the band's top, less half a row), the sky and the ground on its sides.
    void band_row(int y, std::span<const uint16_t> band, double at) {
        const WorldViewRecord& r = g_.record;
        const int band_rows = static_cast<int>(band.size());
        const double per_column = t_.width / double{game_width};
        const double index = std::clamp(at, 0.0, double(band_rows - 1));
        const int i = static_cast<int>(index);
        const double f = index - i;
        const double edge =
            i + 1 < band_rows ? band[i] + (band[i + 1] - band[i]) * f : double(band[i]);
        if (r.bank > 0) {
            const double from = game_width - 1 - edge;
            const int x = column_from(std::ceil((from + 0.5) * per_column - 0.5));
            span(y, 0, x - 1, r.sky);
            span(y, x, t_.width - 1, r.ground);
        } else {
            const int x = column_from(std::ceil((edge + 0.5) * per_column - 0.5));
            span(y, 0, x - 1, r.ground);
            span(y, x, t_.width - 1, r.sky);
        }
    }

    // The ground below a straight horizon.
    void line(const Horizon& l) {
        const WorldViewRecord& r = g_.record;
        const double per_column = t_.width / double{game_width};
        const double limit = 4.0 * t_.width;
        for (int y = top_; y <= bottom_; ++y) {
            const double row = (y + 0.5) * game_height / t_.height;
            if (l.slope == 0) {
                span(y, 0, t_.width - 1, row >= l.h ? r.ground : r.sky);
                continue;
            }
            // The column where the row meets the line: the ground lies on its left when the
            // line goes down to the right, else on its right.
            const double at = std::clamp(
                (game_width / 2 + (row - l.h) / l.slope) * per_column - 0.5, -limit, limit);
            if (l.slope > 0) {
                const int last = std::clamp(static_cast<int>(std::floor(at)), -1, t_.width - 1);
                span(y, 0, last, r.ground);
                span(y, last + 1, t_.width - 1, r.sky);
            } else {
                const int first = std::clamp(static_cast<int>(std::ceil(at)), 0, t_.width);
                span(y, 0, first - 1, r.sky);
                span(y, first, t_.width - 1, r.ground);
            }
        }
    }

    void own_sky_and_ground() {
        const WorldViewRecord& r = g_.record;
        const int horizon = r.horizon_y;
        const int tilt = std::abs(int{r.bank});
        int sky_rows = horizon - tilt - window_top;
        if (window_top + sky_rows >= window_bottom) {
            sky_rows = window_bottom - window_top + 1;
        }
        const int ground_top = std::max(horizon + tilt, window_top);
        const bool ground = horizon + tilt <= window_bottom;
        const std::span<const uint16_t> band =
            r.bank != 0 ? horizon_band(tilt) : std::span<const uint16_t>{};
        const int band_top = horizon - tilt;
        const int band_rows = static_cast<int>(band.size());
        for (int y = top_; y <= bottom_; ++y) {
            const int row = game_row_[y];
            if (band_rows > 0 && row >= band_top && row < band_top + band_rows) {
                // The boundary between the band's rows, met at each row's centre.
                const double at = (y + 0.5) * game_height / t_.height - band_top - 0.5;
                band_row(y, band, at);
            } else if (ground && row >= ground_top) {
                span(y, 0, t_.width - 1, r.ground);
            } else if (row < window_top + sky_rows) {
                span(y, 0, t_.width - 1, r.sky);
            }
        }
    }

    void items(std::span<const DrawItem> items, List list) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const DrawItem& item = items[i];
            MixedPlacer mixed;
            if (mixed_placer(mix_, list, i, {item.view_yaw, item.right, item.up, item.depth},
                             item.near_limit, mixed)) {
                fill(item.polygon, mixed, item.colour, Near::object);
                continue;
            }
            const world::Turning turning = world::Turning::of_item(item.view_yaw, g_.view_roll,
                                                                   item.right, item.up, item.depth);
            fill(item.polygon, turning, item.near_limit, item.colour, Near::object);
        }
    }

    void shots() {
        const WorldViewRecord& r = g_.record;
        uint8_t shot_near = 0;
        for (uint16_t i = 0; i < r.shot_count; ++i) {
            const ShotMark& m = r.shots[i];
            const Near policy = m.player != 0 ? Near::player_shot : Near::enemy_shot;
            const world::Turning turning =
                world::Turning::of_item(m.view_yaw, g_.view_roll, m.right, m.up, m.depth);
            MixedPlacer mixed;
            const bool moved =
                mixed_placer(mix_, List::shots, i, {m.view_yaw, m.right, m.up, m.depth},
                             world::shot_near_limit, mixed);
            for (const world::ProjectilePolygon p :
                 world::projectile_model(world::projectile_index(m.model))) {
                const uint16_t colour = ega_ ? p.ega_colour : p.cga_colour;
                if (moved) {
                    fill(p.polygon, mixed, colour, policy, &shot_near);
                } else {
                    fill(p.polygon, turning, world::shot_near_limit, colour, policy, &shot_near);
                }
            }
        }
    }

    void marker() {
        const WorldViewRecord& r = g_.record;
        double mx = 0;
        double my = 0;
        if (mixed_marker(mix_, mx, my)) {
            fine_cells(mx - marker_half_width, my - marker_half_height, mx + marker_half_width,
                       my - marker_half_height);
            fine_cells(mx - marker_half_width, my + marker_half_height, mx + marker_half_width,
                       my + marker_half_height);
            fine_cells(mx - marker_half_width, my - marker_half_height, mx - marker_half_width,
                       my + marker_half_height);
            fine_cells(mx + marker_half_width, my - marker_half_height, mx + marker_half_width,
                       my + marker_half_height);
            return;
        }
        const int x = r.marker_x;
        const int y = r.marker_y;
        const int left = x - marker_half_width;
        const int right = x + marker_half_width;
        const int top = y - marker_half_height;
        const int bottom = y + marker_half_height;
        cells(left, top, right, top, marker_colour);
        cells(left, bottom, right, bottom, marker_colour);
        cells(left, top, left, bottom, marker_colour);
        cells(right, top, right, bottom, marker_colour);
    }

    void snow() {
        // Each flake a point at its pixel's centre, a third of a game pixel or one output
        // pixel across.
        const double scale =
            std::min(t_.width / double{game_width}, t_.height / double{game_height});
        const int across = 2 * static_cast<int>(scale / 6) + 1;
        RandomState random = g_.record.snow_random;
        const uint16_t colour = g_.snow_colour;
        cockpit::for_each_flake(random, g_.record.flakes, [&](uint16_t fx, uint16_t fy) {
            const int cx = static_cast<int>((2 * fx + 1) * int64_t{t_.width} / (2 * game_width));
            const int cy = static_cast<int>((2 * fy + 1) * int64_t{t_.height} / (2 * game_height));
            const int half = across / 2;
            for (int y = std::max(cy - half, top_); y <= std::min(cy + half, bottom_); ++y) {
                span(y, std::max(cx - half, 0), std::min(cx + half, t_.width - 1), colour);
            }
        });
    }

  private:
    int column_from(double x) const {
        return static_cast<int>(std::clamp(x, 0.0, double(t_.width)));
    }

    // The output's pixels of the game's pixels left..right on rows top..bottom, within the
    // window's rows.
    void cells(int left, int top, int right, int bottom, uint16_t colour) {
        const auto first = [](int c, int size, int game) {
            return static_cast<int>(ceil_div(int64_t{2} * c * size - game, int64_t{2} * game));
        };
        const int x1 = std::max(first(left, t_.width, game_width), 0);
        const int x2 = std::min(first(right + 1, t_.width, game_width), t_.width) - 1;
        const int y1 = std::max(first(top, t_.height, game_height), top_);
        const int y2 = std::min(first(bottom + 1, t_.height, game_height) - 1, bottom_);
        for (int y = y1; y <= y2; ++y) {
            span(y, x1, x2, colour);
        }
    }

    // The marker's cells between the game's pixels: the output's pixels whose centres lie in
    // the game's pixels from (left, top) to (right, bottom), those at fractional places.
    void fine_cells(double left, double top, double right, double bottom) {
        const auto first = [](double c, int size, int game) {
            return static_cast<int>(std::ceil((2 * c * size - game) / (2.0 * game)));
        };
        const int x1 = std::max(first(left, t_.width, game_width), 0);
        const int x2 = std::min(first(right + 1, t_.width, game_width), t_.width) - 1;
        const int y1 = std::max(first(top, t_.height, game_height), top_);
        const int y2 = std::min(first(bottom + 1, t_.height, game_height) - 1, bottom_);
        for (int y = y1; y <= y2; ++y) {
            span(y, x1, x2, marker_colour);
        }
    }

    // Output pixels x1..x2 of row y in a colour of the adapter: on the CGA the dither patterns
    // keep their game pixels, shifted on odd rows as the game shifts them.
    void span(int y, int x1, int x2, uint16_t colour) {
        if (x1 > x2) {
            return;
        }
        if (sink_ != nullptr) {
            sink_->rectangle(x1, y, x2, y, flat(colour));
            return;
        }
        uint32_t* row = t_.pixels + static_cast<std::ptrdiff_t>(y) * t_.pitch;
        if (ega_) {
            std::fill(row + x1, row + x2 + 1, t_.colour_of[video::ega_colour(colour)]);
            return;
        }
        uint8_t pattern = video::cga_pattern(colour);
        if (game_row_[y] & 1) {
            pattern = static_cast<uint8_t>((pattern >> 2) | (pattern << 6));
        }
        std::array<uint32_t, 4> pixel_at{};
        for (int i = 0; i < 4; ++i) {
            pixel_at[i] = t_.colour_of[(pattern >> (6 - 2 * i)) & 3];
        }
        if (pixel_at[0] == pixel_at[1] && pixel_at[1] == pixel_at[2] &&
            pixel_at[2] == pixel_at[3]) {
            std::fill(row + x1, row + x2 + 1, pixel_at[0]);
            return;
        }
        for (int x = x1; x <= x2; ++x) {
            row[x] = pixel_at[game_column_[x] & 3];
        }
    }

    // A colour of the adapter as one colour of the target: the CGA's dither as its first pixel.
    uint32_t flat(uint16_t colour) const {
        if (ega_) {
            return t_.colour_of[video::ega_colour(colour)];
        }
        return t_.colour_of[(video::cga_pattern(colour) >> 6) & 3];
    }

    // One polygon of an item, as the game's fill_polygon draws it, at the output's size.
    void fill(const world::Polygon& polygon, const world::Turning& turning, int16_t near_limit,
              uint16_t colour, Near policy, uint8_t* shot_near = nullptr) {
        const int16_t shift =
            world::item_shift_of(g_.cyclic_pitch, g_.bank, turning.turned({0, 0, 0}));
        fill(polygon, ExactPlacer(turning, near_limit, shift), colour, policy, shot_near);
    }

    template <class Placer>
    void fill(const world::Polygon& polygon, const Placer& placer, uint16_t colour, Near policy,
              uint8_t* shot_near = nullptr) {
        auto it = polygon.begin();
        if (it == polygon.end()) {
            return;
        }
        Placed from = placer.place(*it, t_.width, t_.height);
        if (placer.is_near(from.z)) {
            if (policy == Near::object) {
                return;
            }
            if (policy == Near::player_shot) {
                *shot_near = 1;
            }
        }
        for (++it; !(it == polygon.end()); ++it) {
            const Placed to = placer.place(*it, t_.width, t_.height);
            if (placer.is_near(to.z)) {
                if (policy == Near::object) {
                    break;
                }
                if (policy == Near::player_shot) {
                    *shot_near = 1;
                }
            }
            if ((policy != Near::player_shot || *shot_near == 0) && from.projected &&
                to.projected) {
                if (sink_ != nullptr) {
                    trace(from);
                    trace(to);
                } else {
                    gather(from.column, from.row, to.column, to.row);
                }
            }
            from = to;
        }
        if (sink_ != nullptr) {
            traced_outline(colour);
        } else {
            fill_gathered(colour);
        }
    }

    // A corner of the outline for the sink, at its pixel's centre, once.
    void trace(const Placed& c) {
        const view::Corner at{static_cast<float>(c.column) + 0.5F,
                              static_cast<float>(c.row) + 0.5F};
        if (traced_count_ > 0 && traced_[traced_count_ - 1].x == at.x &&
            traced_[traced_count_ - 1].y == at.y) {
            return;
        }
        if (traced_count_ < traced_.size()) {
            traced_[traced_count_++] = at;
        }
    }

    // The outline traced, to the sink: a point or a line as a game pixel's width around it.
    void traced_outline(uint16_t colour) {
        std::size_t n = traced_count_;
        traced_count_ = 0;
        if (n > 1 && traced_[n - 1].x == traced_[0].x && traced_[n - 1].y == traced_[0].y) {
            --n;
        }
        if (n == 0) {
            return;
        }
        const float half_x = static_cast<float>(t_.width) / (2 * game_width);
        const float half_y = static_cast<float>(t_.height) / (2 * game_height);
        if (n == 1) {
            const view::Corner c = traced_[0];
            const std::array<view::Corner, 4> square{{{c.x - half_x, c.y - half_y},
                                                      {c.x + half_x, c.y - half_y},
                                                      {c.x + half_x, c.y + half_y},
                                                      {c.x - half_x, c.y + half_y}}};
            sink_->polygon(square, flat(colour));
            return;
        }
        if (n == 2) {
            const view::Corner a = traced_[0];
            const view::Corner b = traced_[1];
            const float dx = b.x - a.x;
            const float dy = b.y - a.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            const float nx = -dy / length * half_x;
            const float ny = dx / length * half_y;
            const std::array<view::Corner, 4> band{{{a.x + nx, a.y + ny},
                                                    {b.x + nx, b.y + ny},
                                                    {b.x - nx, b.y - ny},
                                                    {a.x - nx, a.y - ny}}};
            sink_->polygon(band, flat(colour));
            return;
        }
        sink_->polygon(std::span(traced_).first(n), flat(colour));
    }

    void widen(int64_t row, int64_t x_from, int64_t x_to) {
        const int y = static_cast<int>(row);
        const int64_t last = t_.width - 1;
        const auto a = static_cast<int32_t>(std::clamp<int64_t>(std::min(x_from, x_to), 0, last));
        const auto b = static_cast<int32_t>(std::clamp<int64_t>(std::max(x_from, x_to), 0, last));
        least_[y] = std::min(least_[y], a);
        greatest_[y] = std::max(greatest_[y], b);
        first_row_ = std::min(first_row_, y);
        last_row_ = std::max(last_row_, y);
    }

    // The game's line walk from (x1, y1) toward (x2, y2) on the output's grid: point k of the M
    // points, along the major axis, has made (2 m k + M) / (2 M) steps along the minor one. Only
    // the window's rows gather; the rows of a straight walk are in order, so the walk is in them
    // for one run of its rows and the rows are found without walking the points outside.
    void gather(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        const int64_t dx = x2 - x1;
        const int64_t dy = y2 - y1;
        const int64_t step_x = dx < 0 ? -1 : 1;
        const int64_t step_y = dy < 0 ? -1 : 1;
        const int64_t adx = std::abs(dx);
        const int64_t ady = std::abs(dy);
        const bool x_major = adx >= ady;
        const int64_t major = x_major ? adx : ady;
        const int64_t minor = x_major ? ady : adx;
        if (major == 0) {
            return;
        }
        const auto minor_steps = [&](int64_t k) { return (2 * minor * k + major) / (2 * major); };
        // The steps (counted along the rows) that lie in the window's rows.
        const int64_t row_steps = x_major ? minor_steps(major - 1) : major - 1;
        int64_t from = step_y > 0 ? top_ - y1 : y1 - bottom_;
        int64_t to = step_y > 0 ? bottom_ - y1 : y1 - top_;
        from = std::max<int64_t>(from, 0);
        to = std::min(to, row_steps);
        for (int64_t j = from; j <= to; ++j) {
            const int64_t row = y1 + step_y * j;
            if (x_major) {
                const int64_t k_first = j == 0 ? 0 : ceil_div(2 * major * j - major, 2 * minor);
                const int64_t k_last =
                    minor == 0
                        ? major - 1
                        : std::min(major - 1, ceil_div(2 * major * (j + 1) - major, 2 * minor) - 1);
                if (k_first > k_last) {
                    continue;
                }
                widen(row, x1 + step_x * k_first, x1 + step_x * k_last);
            } else {
                const int64_t x = x1 + step_x * minor_steps(j);
                widen(row, x, x);
            }
        }
    }

    // The rows gathered, each widened by the pen, filled and emptied for the next polygon.
    void fill_gathered(uint16_t colour) {
        if (first_row_ > last_row_) {
            return;
        }
        const int first = std::max(first_row_ - behind_y_, top_);
        const int last = std::min(last_row_ + ahead_y_, bottom_);
        for (int y = first; y <= last; ++y) {
            int32_t lo = INT32_MAX;
            int32_t hi = INT32_MIN;
            for (int from = std::max(y - ahead_y_, first_row_);
                 from <= std::min(y + behind_y_, last_row_); ++from) {
                lo = std::min(lo, least_[from]);
                hi = std::max(hi, greatest_[from]);
            }
            spread_least_[y] = lo;
            spread_greatest_[y] = hi;
        }
        for (int y = first; y <= last; ++y) {
            if (spread_least_[y] <= spread_greatest_[y]) {
                span(y, std::max(spread_least_[y] - behind_x_, 0),
                     std::min(spread_greatest_[y] + ahead_x_, t_.width - 1), colour);
            }
        }
        for (int y = first_row_; y <= last_row_; ++y) {
            least_[y] = INT32_MAX;
            greatest_[y] = INT32_MIN;
        }
        first_row_ = INT32_MAX;
        last_row_ = INT32_MIN;
    }

    const SceneMix& mix_;
    const Scene& g_;
    Target& t_;
    std::vector<int32_t>& least_;
    std::vector<int32_t>& greatest_;
    std::vector<int32_t>& spread_least_;
    std::vector<int32_t>& spread_greatest_;
    const std::vector<uint16_t>& game_column_;
    const std::vector<uint16_t>& game_row_;
    bool ega_;
    int top_ = 0;
    int bottom_ = -1;
    int ahead_x_ = 0;
    int behind_x_ = 0;
    int ahead_y_ = 0;
    int behind_y_ = 0;
    int first_row_ = INT32_MAX;
    int last_row_ = INT32_MIN;
    ShapeSink* sink_ = nullptr;
    std::array<view::Corner, 64> traced_{};
    std::size_t traced_count_ = 0;
};

void draw_in_order(const Scene& scene, Drawing& d) {
    const WorldViewRecord& r = scene.record;
    // The game's order: sky and ground, markings, objects, shots, the marker, the snow.
    d.sky_and_ground();
    d.items(std::span(r.ground_items)
                .first(std::min<std::size_t>(r.ground_count, r.ground_items.size())),
            List::ground);
    d.items(std::span(scene.objects).first(scene.object_count), List::objects);
    d.shots();
    if (r.marker_drawn != 0) {
        d.marker();
    }
    if (r.snow_drawn != 0) {
        d.snow();
    }
}

}  // namespace

bool has_world(const Game& g) {
    const WorldViewRecord& r = g.world_view;
    return r.sky_drawn != 0 && r.post_drawn != 0;
}

void SharpView::fit(int width, int height) {
    if (width == width_ && height == height_) {
        return;
    }
    width_ = width;
    height_ = height;
    least_.assign(static_cast<std::size_t>(height), INT32_MAX);
    greatest_.assign(static_cast<std::size_t>(height), INT32_MIN);
    spread_least_.assign(static_cast<std::size_t>(height), 0);
    spread_greatest_.assign(static_cast<std::size_t>(height), 0);
    game_column_.resize(static_cast<std::size_t>(width));
    game_row_.resize(static_cast<std::size_t>(height));
    for (int x = 0; x < width; ++x) {
        game_column_[x] = static_cast<uint16_t>((2 * x + 1) * int64_t{game_width} / (2 * width));
    }
    for (int y = 0; y < height; ++y) {
        game_row_[y] = static_cast<uint16_t>((2 * y + 1) * int64_t{game_height} / (2 * height));
    }
    // Each window row's runs of the world's columns between the structure's.
    open_runs_.clear();
    for (int row = window_top; row <= window_bottom; ++row) {
        open_first_[row - window_top] = static_cast<uint32_t>(open_runs_.size());
        const auto& covered = structure.covered[row - window_top];
        int x = 0;
        while (x < width) {
            int end = x;
            while (end < width && !covered[game_column_[end]]) {
                ++end;
            }
            if (end > x) {
                open_runs_.push_back({x, end});
            }
            while (end < width && covered[game_column_[end]]) {
                ++end;
            }
            x = end;
        }
    }
    open_first_[window_bottom - window_top + 1] = static_cast<uint32_t>(open_runs_.size());
}

void take_scene(const Game& g, Scene& scene) {
    scene.world = has_world(g);
    if (!scene.world) {
        return;
    }
    scene.ega = video::ega_in_use(g);
    scene.cyclic_pitch = g.heli.cyclic_pitch;
    scene.bank = g.heli.bank;
    scene.view_roll = g.heli.view_roll;
    // The flakes are the ground's colour of the moment: the crash's flashes lend it theirs.
    scene.snow_colour = g.roles.ground;
    scene.heading = g.heli.heading;
    scene.heli_x = g.heli.heli_x;
    scene.heli_z = g.heli.heli_z;
    scene.altitude = g.heli.altitude;
    scene.record = g.world_view;
    const WorldViewRecord& r = g.world_view;
    scene.object_count =
        r.objects_drawn != 0 ? std::min<uint16_t>(g.objects.draw_count, draw_list_capacity) : 0;
    std::copy_n(g.objects.draw_list.begin(), scene.object_count, scene.objects.begin());
}

namespace {

// A mix of one scene: that scene as it is.
SceneMix alone(const Scene& scene) {
    SceneMix mix;
    mix.count = 1;
    mix.scenes[0] = &scene;
    mix.weights[0] = SceneMix::whole;
    return mix;
}

const Scene no_world{};

// The scene whose items, colours and structure a mix shows.
const Scene& first_of(const SceneMix& mix) {
    return mix.count > 0 ? *mix.scenes[0] : no_world;
}

}  // namespace

void SharpView::draw_world(const Scene& scene, Target& target) {
    draw_world(alone(scene), target);
}

void SharpView::draw_world(const SceneMix& mix, Target& target) {
    if (target.width <= 0 || target.height <= 0 || !first_of(mix).world) {
        return;
    }
    fit(target.width, target.height);
    Drawing d(mix, target, least_, greatest_, spread_least_, spread_greatest_, game_column_,
              game_row_);
    draw_in_order(*mix.scenes[0], d);
}

void SharpView::trace_world(const Scene& scene, const Target& target, ShapeSink& sink) {
    if (target.width <= 0 || target.height <= 0 || !scene.world) {
        return;
    }
    fit(target.width, target.height);
    Target sizes = target;
    sizes.pixels = nullptr;
    const SceneMix mix = alone(scene);
    Drawing d(mix, sizes, least_, greatest_, spread_least_, spread_greatest_, game_column_,
              game_row_);
    d.trace_into(sink);
    draw_in_order(scene, d);
}

namespace {

// Whether the game's row is the world's in the picture: the window's rows, but for the last when
// the structure's band was drawn over it.
bool world_row(const Scene& scene, int row) {
    return scene.world && row >= window_top && row <= window_bottom &&
           !(row == window_bottom && scene.record.frame_drawn != 0);
}

}  // namespace

void SharpView::draw_picture(const Scene& scene, const uint8_t* classic, Target& target) {
    draw_picture(alone(scene), classic, target);
}

void SharpView::draw_picture(const SceneMix& mix, const uint8_t* classic, Target& target) {
    if (target.width <= 0 || target.height <= 0) {
        return;
    }
    const Scene& scene = first_of(mix);
    fit(target.width, target.height);
    draw_world(mix, target);
    for (int y = 0; y < target.height; ++y) {
        const int row = game_row_[y];
        uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        const uint8_t* in = classic + row * game_width;
        if (world_row(scene, row)) {
            const auto& covered = structure.covered[row - window_top];
            for (int x = 0; x < target.width; ++x) {
                const int column = game_column_[x];
                if (covered[column]) {
                    out[x] = target.colour_of[in[column] & 15];
                }
            }
            continue;
        }
        if (y > 0 && game_row_[y - 1] == row && !world_row(scene, game_row_[y - 1])) {
            // The same game row as the one above: the same pixels.
            std::copy_n(out - target.pitch, target.width, out);
            continue;
        }
        for (int x = 0; x < target.width; ++x) {
            out[x] = target.colour_of[in[game_column_[x]] & 15];
        }
    }
}

void SharpView::draw_over(const Scene& scene, Target& target) {
    draw_over(alone(scene), target);
}

void SharpView::draw_over(const SceneMix& mix, Target& target) {
    const Scene& scene = first_of(mix);
    if (target.width <= 0 || target.height <= 0 || !scene.world) {
        return;
    }
    fit(target.width, target.height);
    world_.resize(static_cast<std::size_t>(target.width) * target.height);
    Target world = target;
    world.pixels = world_.data();
    world.pitch = target.width;
    draw_world(mix, world);
    for (int y = 0; y < target.height; ++y) {
        const int row = game_row_[y];
        if (!world_row(scene, row)) {
            continue;
        }
        uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        const uint32_t* in = world_.data() + static_cast<std::ptrdiff_t>(y) * target.width;
        for (uint32_t r = open_first_[row - window_top]; r < open_first_[row - window_top + 1];
             ++r) {
            std::copy(in + open_runs_[r][0], in + open_runs_[r][1], out + open_runs_[r][0]);
        }
    }
}

}  // namespace view

namespace view {

void place_world(const SceneMix& mix, int width, int height, WorldPlace& place) {
    place.horizon = 0;
    place.slope = 0;
    place.marker = false;
    for (ItemPlace& p : place.ground) {
        p = {};
    }
    for (ItemPlace& p : place.objects) {
        p = {};
    }
    for (ItemPlace& p : place.shots) {
        p = {};
    }
    const Scene& first = first_of(mix);
    if (!first.world || width <= 0 || height <= 0) {
        return;
    }
    const Horizon line = mixed_horizon(mix);
    const double row_scale = height / double{game_height};
    const double column_scale = width / double{game_width};
    place.horizon = line.h * row_scale;
    place.slope = line.slope * row_scale / column_scale;
    const auto put = [&](ItemPlace& out, List list, std::size_t i, const Placing& own) {
        MixedPlacer placer;
        if (!mixed_placer(mix, list, i, own, 0, placer)) {
            placer.add(world::Turning::of_item(own.view_yaw, first.view_roll, own.right, own.up,
                                               own.depth),
                       SceneMix::whole, first.cyclic_pitch, first.bank);
            placer.finish(0);
        }
        const FinePoint p = placer.turned({});
        out.seen = p.z > 0;
        if (out.seen) {
            out.x = (game_width / 2 + 256.0 * double(p.x) / double(p.z)) * column_scale;
            out.y = (game_height / 2 - double(placer.shift()) / fine -
                     256.0 * double(p.y) / double(p.z)) *
                    row_scale;
        }
    };
    const WorldViewRecord& r = first.record;
    for (std::size_t i = 0; i < std::min<std::size_t>(r.ground_count, draw_list_capacity); ++i) {
        const DrawItem& d = r.ground_items[i];
        put(place.ground[i], List::ground, i, {d.view_yaw, d.right, d.up, d.depth});
    }
    for (std::size_t i = 0; i < first.object_count; ++i) {
        const DrawItem& d = first.objects[i];
        put(place.objects[i], List::objects, i, {d.view_yaw, d.right, d.up, d.depth});
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(r.shot_count, shot_mark_capacity); ++i) {
        const ShotMark& m = r.shots[i];
        put(place.shots[i], List::shots, i, {m.view_yaw, m.right, m.up, m.depth});
    }
    if (r.marker_drawn != 0) {
        place.marker = true;
        double x = r.marker_x;
        double y = r.marker_y;
        if (!mixed_marker(mix, x, y)) {
            x = r.marker_x;
            y = r.marker_y;
        }
        place.marker_x = (x + 0.5) * column_scale;
        place.marker_y = (y + 0.5) * row_scale;
    }
}

}  // namespace view
