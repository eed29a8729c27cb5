// The view transform and projection: placing, turning, the item shift, projecting an edge, the
// line walk into the span table and the polygon fill with its near policies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "frontends/replay/game_fields.hpp"
#include "math/trig.hpp"
#include "shell/game.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"
#include "video/spans.hpp"
#include "world/depth_inverse.hpp"
#include "world/projection.hpp"
#include "world/row_sides.hpp"

namespace {

constexpr uint8_t ega = '2';
constexpr uint16_t back = 9;  // what the screen holds before a polygon is drawn
constexpr uint16_t ink = 6;

std::unique_ptr<Game> level_game() {
    auto g = std::make_unique<Game>();
    video::select_adapter(*g, ega);
    video::fill_rect(*g, 0, 0, 319, 199, back);
    g->draw.pen_colour = ink;
    world::set_view_angles(*g);
    return g;
}

void translate(Game& g, int16_t right, int16_t up, int16_t depth) {
    g.vector.vec_x = right;
    g.vector.vec_y = up;
    g.vector.vec_z = depth;
}

// The model coordinate that the level, unturned view scales to `target` (by 255/256).
int16_t model_for(int target) {
    for (int p = -2000; p <= 2000; ++p) {
        if (math::trig_mul(static_cast<int16_t>(p), 255) == target) {
            return static_cast<int16_t>(p);
        }
    }
    ADD_FAILURE() << "no model coordinate scales to " << target;
    return 0;
}

// Screen points of a level picture: with the item 256 deep and straight ahead a model point
// lands on column 160 + x', row 100 - y, where x' is its x scaled by the yaw (a level picture
// leaves y alone). A vertex may be brought nearer by `nearer` depth units.
struct ScreenVertex {
    int column;
    int row;
    int nearer = 0;
};

class PolygonWords {
  public:
    explicit PolygonWords(std::initializer_list<ScreenVertex> vertices) {
        for (const ScreenVertex& v : vertices) {
            words_.push_back(static_cast<uint16_t>(model_for(v.column - 160)));
            words_.push_back(static_cast<uint16_t>(100 - v.row));
            words_.push_back(static_cast<uint16_t>(model_for(-v.nearer)));
        }
        words_.push_back(0xAAAA);
    }
    world::Polygon polygon() const {
        return world::Polygon(world::ConstWords(std::span<const uint16_t>(words_)), 0);
    }

  private:
    std::vector<uint16_t> words_;
};

void fill(Game& g, const PolygonWords& words,
          world::NearPolicy policy = world::NearPolicy::object) {
    translate(g, 0, 0, 256);
    world::fill_polygon(g, words.polygon(), policy);
}

// The columns drawn in ink on a row.
std::vector<int> inked(Game& g, int row) {
    std::vector<int> columns;
    for (uint16_t x = 0; x < 320; ++x) {
        if (video::read_pixel(g, x, static_cast<uint16_t>(row)) == ink) {
            columns.push_back(x);
        }
    }
    return columns;
}

std::vector<int> inked_rows(Game& g) {
    std::vector<int> rows;
    for (int y = 0; y < 200; ++y) {
        if (!inked(g, y).empty()) {
            rows.push_back(y);
        }
    }
    return rows;
}

std::vector<int> range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) {
        v.push_back(i);
    }
    return v;
}

TEST(Projection, TurnsTheWorkedPointAndProjectsIt) {
    struct Case {
        uint16_t view_roll;
        world::ViewPosition turned;  // right, up, depth in the last three
    };
    // Only the low byte of the roll counts; a level picture is not rolled at all, so 10 stays 9
    // after the yaw's 255/256 instead of shrinking twice.
    const Case cases[] = {
        {0, {0, 9, 0, 100}},
        {0x100, {0, 9, 0, 100}},
        {64, {0, 0, -8, 100}},  // a quarter roll: right becomes down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view_roll);
        auto g = level_game();
        g->heli.view_roll = c.view_roll;
        g->view.view_yaw = 0;
        world::set_view_angles(*g);
        translate(*g, 0, 0, 100);
        world::rotate_point(*g, 10, 0, 0);
        EXPECT_EQ(g->view.view_x, c.turned.right);
        EXPECT_EQ(g->view.view_y, c.turned.up);
        EXPECT_EQ(g->view.view_z, c.turned.depth);
    }

    for (const int16_t pitch : {0, 20}) {
        auto g = level_game();
        g->heli.cyclic_pitch = pitch;
        world::set_item_shift(*g);
        g->view.edge_from = {9, 0, 100};
        g->view.edge_to = {9, 0, 100};
        ASSERT_TRUE(world::project_edge(*g));
        EXPECT_EQ(g->draw.x1, 183);
        EXPECT_EQ(g->draw.y1, 100 - pitch);
    }
}

// Looking north (heading 64): a point 1000 ahead along z bears 64, r = 0; its length is the
// one-step 1000 × 256 / 255 = 1003, and its depth 1003 × 255 / 256 = 999. One 1000 east bears
// 0, r = 64: its length is x alone, 1000, all of it to the right, 1000 × 255 / 256 = 996. One
// 1000 ahead and 1000 up: 1000 × 256 / cosine_of(32) = 256000 / 180 = 1422, depth 1416, further
// out than its ground distance.
TEST(Projection, PlacesByTheFullLengthAndTheHeading) {
    auto g = level_game();
    g->heli.heading = 64;
    const world::ViewPosition ahead = world::place_object(*g, 0, 0, 1000);
    EXPECT_EQ(ahead.length, 1003);
    EXPECT_EQ(ahead.right, 0);
    EXPECT_EQ(ahead.depth, 999);
    EXPECT_EQ(g->vector.vec_length, 1003);

    const world::ViewPosition east = world::place_object(*g, 1000, 0, 0);
    EXPECT_EQ(east.length, 1000);
    EXPECT_EQ(east.right, 996);
    EXPECT_EQ(east.depth, 0);

    const world::ViewPosition high = world::place_object(*g, 0, 1000, 1000);
    EXPECT_EQ(high.length, 1422);
    EXPECT_EQ(high.up, 1000);
    EXPECT_EQ(high.depth, 1416);
    EXPECT_EQ(high.right, 0);
}

TEST(Projection, ItemShiftTiltsWithTheHorizon) {
    struct Case {
        int16_t pitch;
        int16_t bank;
        int16_t right;  // the item 160 deep: right 100 is column 160 + 160
        int16_t shift;
    };
    const Case cases[] = {
        {30, 0, 100, 30},    // level: the pitch alone
        {0, 16, 100, 16},    // 160 columns right of the centre rises with the horizon
        {0, 16, -100, -16},  // and 160 to the left falls
        {30, -32, 100, -2},  // a left bank lowers the right side
        {0, 16, 0, 0},       // the centre column does not move
    };
    for (const Case& c : cases) {
        auto g = level_game();
        g->heli.cyclic_pitch = c.pitch;
        g->heli.bank = c.bank;
        translate(*g, c.right, 0, 160);
        world::set_item_shift(*g);
        EXPECT_EQ(g->view.item_shift, c.shift) << c.pitch << ' ' << c.bank << ' ' << c.right;
    }

    // A point at eye height far ahead is drawn on the horizon row, whatever the pitch.
    auto g = level_game();
    g->heli.horizon_y = 70;
    g->heli.cyclic_pitch = 30;
    world::set_item_shift(*g);
    g->view.edge_from = {0, 0, 30000};
    g->view.edge_to = g->view.edge_from;
    ASSERT_TRUE(world::project_edge(*g));
    EXPECT_EQ(g->draw.x1, 160);
    EXPECT_EQ(g->draw.y1, 70);
}

TEST(Projection, RefusesAnEdgeNotBeyondTheNearLimit) {
    auto g = level_game();
    g->view.near_limit = 20;
    for (const int16_t depth : {20, 0, -50}) {
        g->view.edge_from = {0, 0, 100};
        g->view.edge_to = {5, 5, depth};
        EXPECT_FALSE(world::project_edge(*g)) << depth;
        std::swap(g->view.edge_from, g->view.edge_to);
        EXPECT_FALSE(world::project_edge(*g)) << depth;
    }
    g->view.edge_from = {0, 0, 100};
    g->view.edge_to = {0, 0, 21};
    EXPECT_TRUE(world::project_edge(*g));
}

// The multiplication by the inverse stands for the division: every depth with the coordinates
// at the ends of a word and those whose scaled value lies just below and on a multiple of the
// depth, and every coordinate at a few depths.
TEST(DepthInverse, GivesTheTruncatedQuotientOfEveryDepth) {
    const auto divided = [](int v, int depth) { return v * 256 / depth; };
    for (int depth = 1; depth <= INT16_MAX; ++depth) {
        const uint64_t inverse = world::depth_inverse(static_cast<int16_t>(depth));
        std::vector<int> coordinates = {0, 1, -1, 127, -128, INT16_MAX, INT16_MIN};
        for (const int quotient : {1, 2, 7, 100, 1000, 8000, 100000, 8388607 / depth}) {
            // The least v with v × 256 ≥ quotient × depth, and the one before it.
            const int64_t v = (int64_t{quotient} * depth + 255) / 256;
            for (const int64_t c : {v - 1, v, -v, 1 - v}) {
                if (c >= INT16_MIN && c <= INT16_MAX) {
                    coordinates.push_back(static_cast<int>(c));
                }
            }
        }
        for (const int v : coordinates) {
            ASSERT_EQ(world::scaled_over_depth(static_cast<int16_t>(v), inverse), divided(v, depth))
                << v << " over " << depth;
        }
    }
    for (const int depth : {1, 2, 3, 7, 255, 256, 257, 1000, 4099, 32767}) {
        const uint64_t inverse = world::depth_inverse(static_cast<int16_t>(depth));
        for (int v = INT16_MIN; v <= INT16_MAX; ++v) {
            ASSERT_EQ(world::scaled_over_depth(static_cast<int16_t>(v), inverse), divided(v, depth))
                << v << " over " << depth;
        }
    }
}

// The side of the window's rows told without a division, and each side's own test, agree with
// the row the division gives: every depth, every item shift that moves a bound across zero or to a
// word's end, the heights on both sides of each bound, and the ends of a word.
TEST(RowSides, TellTheSideOfTheProjectedRow) {
    const auto side_of_row = [](int y, int depth, int shift) {
        const int quotient = std::clamp(y * 256 / depth, INT16_MIN, INT16_MAX);
        const int row = std::clamp(100 - (quotient + shift), INT16_MIN, INT16_MAX);
        return row < 29 ? world::RowSides::above
                        : (row > 110 ? world::RowSides::below : world::RowSides::on);
    };
    const int shifts[] = {INT16_MIN, -32695, -32694, -1000, -73,   -72,      -71,
                          -11,       -10,    -9,     0,     1,     60,       71,
                          72,        73,     1000,   32757, 32758, INT16_MAX};
    for (const int shift : shifts) {
        const world::RowSides sides(static_cast<int16_t>(shift));
        for (int depth = 1; depth <= INT16_MAX; ++depth) {
            std::vector<int> heights = {0, 1, -1, INT16_MAX, INT16_MIN};
            // Around the heights whose quotients are the last of a side and the first of the next.
            for (const int quotient : {72 - shift, 71 - shift, -10 - shift, -11 - shift}) {
                const int64_t y = int64_t{quotient} * depth / 256;
                for (int64_t h = y - 2; h <= y + 2; ++h) {
                    if (h >= INT16_MIN && h <= INT16_MAX) {
                        heights.push_back(static_cast<int>(h));
                    }
                }
            }
            for (const int y : heights) {
                const auto h = static_cast<int16_t>(y);
                const auto d = static_cast<int16_t>(depth);
                const int side = side_of_row(y, depth, shift);
                ASSERT_EQ(sides.side(h, d), side)
                    << "height " << y << " depth " << depth << " shift " << shift;
                ASSERT_EQ(sides.lies<true>(h, d), side == world::RowSides::below)
                    << "height " << y << " depth " << depth << " shift " << shift;
                ASSERT_EQ(sides.lies<false>(h, d), side == world::RowSides::above)
                    << "height " << y << " depth " << depth << " shift " << shift;
            }
        }
    }
}

void scan(Game& g, int x1, int y1, int x2, int y2) {
    g.draw.x1 = static_cast<uint16_t>(x1);
    g.draw.y1 = static_cast<uint16_t>(y1);
    g.draw.x2 = static_cast<uint16_t>(x2);
    g.draw.y2 = static_cast<uint16_t>(y2);
    world::scan_edge(g);
}

void clear_spans(Game& g) {
    g.view.span_table.fill(SpanRow{});
    g.view.span_top = 110;
    g.view.span_bottom = 29;
}

// The rows of the span table that hold something.
std::vector<int> gathered_rows(const Game& g) {
    std::vector<int> rows;
    for (int row = 29; row <= 110; ++row) {
        const SpanRow& s = g.view.span_table[static_cast<std::size_t>(row - 29)];
        if (s.least_x <= s.greatest_x) {
            rows.push_back(row);
        }
    }
    return rows;
}

TEST(ScanEdge, WalksTheLineWithoutItsEndPoint) {
    auto g = level_game();
    clear_spans(*g);
    // Equal steps along both axes count x as the major axis: one point a row, three of them.
    scan(*g, 100, 40, 103, 43);
    EXPECT_EQ(gathered_rows(*g), range(40, 42));
    for (int row = 40; row <= 42; ++row) {
        const SpanRow& s = g->view.span_table[static_cast<std::size_t>(row - 29)];
        EXPECT_EQ(s.least_x, 60 + row);
        EXPECT_EQ(s.greatest_x, 60 + row);
    }
    EXPECT_EQ(g->view.span_top, 40);
    EXPECT_EQ(g->view.span_bottom, 43);

    // Columns beyond the screen are held at its edges; the row range is held to the window.
    clear_spans(*g);
    scan(*g, -20, 50, 340, 50);
    EXPECT_EQ(g->view.span_table[50 - 29].least_x, 0);
    EXPECT_EQ(g->view.span_table[50 - 29].greatest_x, 319);
    EXPECT_EQ(gathered_rows(*g), std::vector<int>{50});
    scan(*g, 30, 0, 30, 300);
    EXPECT_EQ(g->view.span_top, 29);
    EXPECT_EQ(g->view.span_bottom, 110);
    EXPECT_EQ(gathered_rows(*g), range(29, 110));

    // An edge whose ends project to one point visits nothing.
    clear_spans(*g);
    scan(*g, 70, 70, 70, 70);
    EXPECT_TRUE(gathered_rows(*g).empty());
}

TEST(ScanEdge, AnEdgeFromAboveTheWindowIsClippedNotLost) {
    auto g = level_game();
    clear_spans(*g);
    scan(*g, 100, -50, 200, 60);
    EXPECT_EQ(gathered_rows(*g), range(29, 59));  // row 60 belongs to the next edge
    EXPECT_EQ(g->view.span_top, 29);
    EXPECT_EQ(g->view.span_bottom, 60);

    // Closed, the polygon fills 29..60 and nothing above the window.
    g = level_game();
    fill(*g, PolygonWords{{100, -50}, {200, 60}, {100, 60}, {100, -50}});
    EXPECT_EQ(inked_rows(*g), range(29, 60));
    EXPECT_EQ(inked(*g, 60), range(100, 200));
}

// Every step of the edge from its first end, as the walk is defined: what the line walk must
// gather however it finds its way to the window's rows.
std::vector<SpanRow> walked_every_step(int x1, int y1, int x2, int y2) {
    std::vector<SpanRow> rows(view_window_rows);
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    const int adx = std::abs(dx);
    const int ady = std::abs(dy);
    const bool x_major = adx >= ady;
    const int major = x_major ? adx : ady;
    const int minor = x_major ? ady : adx;
    int x = x1;
    int y = y1;
    int error = 2 * minor - major;
    for (int n = 0; n < major; ++n) {
        if (y >= 29 && y <= 110) {
            SpanRow& s = rows[static_cast<std::size_t>(y - 29)];
            const int16_t cx = static_cast<int16_t>(std::clamp(x, 0, 319));
            s.least_x = std::min(s.least_x, cx);
            s.greatest_x = std::max(s.greatest_x, cx);
        }
        const bool minor_step = error >= 0;
        error += 2 * minor - (minor_step ? 2 * major : 0);
        x += (x_major || minor_step) ? (dx < 0 ? -1 : 1) : 0;
        y += (!x_major || minor_step) ? (dy < 0 ? -1 : 1) : 0;
    }
    return rows;
}

TEST(ScanEdge, EdgesFromFarOutsideTheRowsGatherWhatEveryStepWould) {
    struct Edge {
        int x1, y1, x2, y2;
    };
    // Steep and shallow, from above and from below, entering on the last step or just after it,
    // running away from the rows, and ends at the limits of a word.
    std::vector<Edge> edges = {
        {100, -50, 200, 60},
        {100, -50, 120, 60},
        {-300, 0, 700, 40},
        {0, 28, 319, 29},
        {0, 28, 319, 30},
        {0, 27, 1000, 29},
        {200, 180, 10, 30},
        {200, 180, 150, 100},
        {5, 111, 6000, 110},
        {10, 0, 300, -40},
        {10, 150, 10, 300},
        {50, -5, 60, -5},
        {-32768, -32768, 32767, 32767},
        {32767, 32767, -32768, 31},
        {-32768, 40, 32767, 41},
        {0, -32768, 1, 32767},
        {-20000, -30000, 90, 29},
    };
    uint32_t seed = 12345;
    auto next = [&seed](int span) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(2 * span + 1)) - span;
    };
    for (int i = 0; i < 3000; ++i) {
        const int span = i < 1500 ? 400 : 32767;
        edges.push_back({next(span), next(span), next(span), next(span)});
    }
    for (const Edge& e : edges) {
        auto g = level_game();
        clear_spans(*g);
        scan(*g, e.x1, e.y1, e.x2, e.y2);
        const std::vector<SpanRow> want = walked_every_step(e.x1, e.y1, e.x2, e.y2);
        for (std::size_t r = 0; r < want.size(); ++r) {
            ASSERT_EQ(g->view.span_table[r].least_x, want[r].least_x)
                << e.x1 << ',' << e.y1 << " -> " << e.x2 << ',' << e.y2 << " row " << r + 29;
            ASSERT_EQ(g->view.span_table[r].greatest_x, want[r].greatest_x)
                << e.x1 << ',' << e.y1 << " -> " << e.x2 << ',' << e.y2 << " row " << r + 29;
        }
    }
}

TEST(FillPolygon, NeverWritesOutsideTheWindowRows) {
    auto g = level_game();
    fill(*g, PolygonWords{{50, 90}, {150, 90}, {150, 110}, {50, 110}, {50, 90}});
    EXPECT_EQ(inked_rows(*g), range(90, 110));
    EXPECT_EQ(inked(*g, 110), range(50, 150));

    g = level_game();
    fill(*g, PolygonWords{{50, 20}, {400, 20}, {400, 130}, {-90, 130}, {50, 20}});
    EXPECT_EQ(inked_rows(*g), range(29, 110));
    EXPECT_EQ(inked(*g, 110).back(), 319);
    EXPECT_EQ(inked(*g, 110).front(), 0);
}

TEST(FillPolygon, TwoVerticesDrawALineWithoutItsLastPixel) {
    auto g = level_game();
    fill(*g, PolygonWords{{100, 40}, {110, 50}});
    EXPECT_EQ(inked_rows(*g), range(40, 49));
    for (int row = 40; row <= 49; ++row) {
        EXPECT_EQ(inked(*g, row), std::vector<int>{60 + row});
    }

    g = level_game();
    fill(*g, PolygonWords{{100, 40}, {100, 40}, {100, 40}});
    EXPECT_TRUE(inked_rows(*g).empty());
    fill(*g, PolygonWords{{100, 40}});
    EXPECT_TRUE(inked_rows(*g).empty());
}

// The window's rows as drawn: the inked columns of each.
std::vector<std::vector<int>> picture(Game& g) {
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < 200; ++y) {
        rows.push_back(inked(g, y));
    }
    return rows;
}

TEST(FillPolygon, NearPolicies) {
    // A, B, a vertex within the near limit, C, back to A: the near vertex is 220 units nearer
    // than the others, so 36 deep against a limit of 50.
    const ScreenVertex a{100, 40};
    const ScreenVertex b{200, 80};
    const ScreenVertex near{150, 60, 220};
    const ScreenVertex c{100, 80};
    const PolygonWords outline{a, b, near, c, a};
    const PolygonWords near_first{near, a, b, near};
    const PolygonWords edge_ab{a, b};
    const PolygonWords edges_ca_ab{c, a, b};
    const PolygonWords nothing{};

    struct Case {
        const char* name;
        world::NearPolicy policy;
        const PolygonWords* polygon;
        const PolygonWords* draws_as;  // the same picture, without a near vertex
    };
    const Case cases[] = {
        // The outline ends at the near vertex; what A -> B gathered is still filled.
        {"object", world::NearPolicy::object, &outline, &edge_ab},
        {"object, near first", world::NearPolicy::object, &near_first, &nothing},
        // The edges to and from the near vertex are dropped; C -> A is still scanned.
        {"enemy shot", world::NearPolicy::enemy_shot, &outline, &edges_ca_ab},
        {"player shot", world::NearPolicy::player_shot, &outline, &edge_ab},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto g = level_game();
        g->view.near_limit = 50;
        fill(*g, *k.polygon, k.policy);
        auto expected = level_game();
        expected->view.near_limit = 50;
        fill(*expected, *k.draws_as);
        EXPECT_EQ(picture(*g), picture(*expected));
        EXPECT_EQ(inked_rows(*g).empty(), k.draws_as == &nothing);
    }

    // The player's shots: once raised, the flag stops every later polygon of the pass too.
    const PolygonWords plain{{120, 90}, {220, 100}, {120, 100}, {120, 90}};
    auto g = level_game();
    g->view.near_limit = 50;
    fill(*g, outline, world::NearPolicy::player_shot);
    EXPECT_EQ(g->view.shot_near, 1);
    video::fill_rect(*g, 0, 0, 319, 199, back);
    g->draw.pen_colour = ink;
    fill(*g, plain, world::NearPolicy::player_shot);
    EXPECT_TRUE(inked_rows(*g).empty());
    g->view.shot_near = 0;
    fill(*g, plain, world::NearPolicy::player_shot);
    EXPECT_EQ(inked_rows(*g), range(90, 100));
}

// The fill as a walk of its edges, each end turned, projected and scanned through the public
// steps; the fill itself may turn and project each vertex once, but must leave the same
// picture, the same view state and the same drawing context behind.
void fill_edge_by_edge(Game& g, const world::Polygon& polygon, world::NearPolicy policy) {
    ViewState& v = g.view;
    v.span_table.fill(SpanRow{});
    auto it = polygon.begin();
    if (it == polygon.end()) {
        return;
    }
    const auto turn = [&g](const world::Vertex& p) {
        world::rotate_point(g, p.x, p.y, p.z);
        return ViewPoint{g.view.view_x, g.view.view_y, g.view.view_z};
    };
    const auto near = [&v](const ViewPoint& p) { return std::abs(int{p.z}) <= v.near_limit; };
    v.edge_from = turn(*it);
    v.span_top = 110;
    v.span_bottom = 29;
    if (policy == world::NearPolicy::object && near(v.edge_from)) {
        return;
    }
    if (policy == world::NearPolicy::player_shot && near(v.edge_from)) {
        v.shot_near = 1;
    }
    for (++it; !(it == polygon.end()); ++it) {
        v.edge_to = turn(*it);
        if (policy == world::NearPolicy::object && near(v.edge_to)) {
            break;
        }
        if (policy == world::NearPolicy::player_shot && near(v.edge_to)) {
            v.shot_near = 1;
        }
        if ((policy != world::NearPolicy::player_shot || v.shot_near == 0) &&
            world::project_edge(g)) {
            world::scan_edge(g);
        }
        v.edge_from = v.edge_to;
    }
    for (int16_t row = v.span_top; row <= v.span_bottom; ++row) {
        const SpanRow& span = v.span_table[static_cast<std::size_t>(row - 29)];
        if (span.least_x <= span.greatest_x) {
            g.draw.pen_y = static_cast<uint16_t>(row);
            g.draw.x1 = static_cast<uint16_t>(span.least_x);
            g.draw.x2 = static_cast<uint16_t>(span.greatest_x);
            video::draw_hspan(g);
        }
    }
}

// Every number of the view state and the drawing context, in the dumps' order.
std::vector<int> view_and_draw_fields(Game& g) {
    std::vector<int> fields;
    auto collect = [&fields](auto value) { fields.push_back(static_cast<int>(value)); };
    game_fields::visit(g.view, collect);
    game_fields::visit(g.draw, collect);
    return fields;
}

TEST(FillPolygon, LeavesWhatTheEdgeByEdgeStepsLeave) {
    uint32_t seed = 2024;
    auto next = [&seed](int low, int high) {
        seed = seed * 1103515245u + 12345u;
        return low + static_cast<int>((seed >> 8) % static_cast<uint32_t>(high - low + 1));
    };
    const world::NearPolicy policies[] = {world::NearPolicy::object, world::NearPolicy::player_shot,
                                          world::NearPolicy::enemy_shot};
    for (int i = 0; i < 1200; ++i) {
        // Near, behind, far and beside the eye; level and rolled; raised and lowered. The second
        // half lies far off, a flat marking seen low or high, its rows about the window's first
        // and last: edges wholly above or below the rows, across them and into them.
        const bool far = i >= 600;
        // At depth z a row lies z / 256 height units from the next. A far vertex now and then
        // stands clear across the window's rows from the others.
        const int depth = far ? (next(0, 3) == 0 ? next(60, 500) : next(600, 6000)) : 0;
        const int across = next(0, 3) == 0 ? 100 * depth / 256 : 0;
        std::vector<uint16_t> words;
        const int vertices = far ? next(1, 9) : next(0, 6);
        for (int k = 0; k < 3 * vertices; ++k) {
            const bool height = k % 3 == 1;
            const int jump =
                across != 0 && next(0, 2) == 0 ? (next(0, 1) == 0 ? across : -across) : 0;
            words.push_back(
                static_cast<uint16_t>(far && height ? next(-8, 8) + jump : next(-400, 400)));
        }
        words.push_back(0xAAAA);
        const world::Polygon polygon(world::ConstWords(std::span<const uint16_t>(words)), 0);
        const world::NearPolicy policy = policies[i % 3];
        const auto setup = [&](Game& g) {
            // A far marking is rolled a little at most: a steep roll would carry it off the rows.
            const int roll = far               ? (next(0, 1) == 0 ? 0 : next(-3, 3))
                             : next(0, 3) == 0 ? 0
                                               : next(0, 255);
            g.heli.view_roll = static_cast<uint16_t>(roll & 0xFF);
            g.view.view_yaw = static_cast<uint16_t>(next(0, 255));
            world::set_view_angles(g);
            int shift = 0;
            if (far) {
                // The item is raised by its shift as well.
                shift = next(-60, 60);
                const int rows_up = (next(0, 1) == 0 ? next(-16, -5) : next(66, 77)) - shift;
                translate(g, static_cast<int16_t>(next(-depth / 2, depth / 2)),
                          static_cast<int16_t>(rows_up * depth / 256), static_cast<int16_t>(depth));
            } else {
                translate(g, static_cast<int16_t>(next(-500, 500)),
                          static_cast<int16_t>(next(-200, 200)),
                          static_cast<int16_t>(next(-300, 900)));
            }
            g.view.near_limit = static_cast<int16_t>(next(1, 80));
            g.view.item_shift = static_cast<int16_t>(far ? shift : next(-60, 60));
            g.view.shot_near = static_cast<uint8_t>(next(0, 4) == 0 ? 1 : 0);
        };
        auto filled = level_game();
        auto walked = level_game();
        const uint32_t start = seed;
        setup(*filled);
        seed = start;
        setup(*walked);
        world::fill_polygon(*filled, polygon, policy);
        fill_edge_by_edge(*walked, polygon, policy);
        ASSERT_EQ(view_and_draw_fields(*filled), view_and_draw_fields(*walked)) << "case " << i;
        for (int row = 29; row <= 110; ++row) {
            ASSERT_EQ(inked(*filled, row), inked(*walked, row)) << "case " << i << " row " << row;
        }
    }
}

}  // namespace
