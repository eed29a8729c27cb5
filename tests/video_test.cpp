// The screen primitives on both adapters: spans, rectangles, lines, points, text, presentation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/bios_font.hpp"
#include "pc/virtual_host.hpp"
#include "shell/game.hpp"
#include "test_support.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"
#include "video/spans.hpp"
#include "video/text.hpp"
#include "world/view_state.hpp"

namespace {

// Stands for a pixel's place and also, in row_of, for a column with its colour. The defaulted
// comparison makes whole vectors comparable with ==.
struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};

// GoogleTest uses this to print points in a failed expectation.
std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << '(' << p.x << ',' << p.y << ')';
}

using Points = std::vector<Point>;

// Three colours that share no pixel bits pairwise where it matters: a background, an ink that a
// faulty OR would merge with it, and the adapter's brightest index.
struct Adapter {
    // The key that select_adapter takes for this adapter.
    uint8_t answer;
    const char* name;
    // On the CGA 1 | 2 = 3 and on the EGA 9 | 6 = 15, so ink merged with the background would show
    // up as `top`.
    uint8_t back;
    uint8_t ink;
    uint8_t top;
};

constexpr Adapter cga{'1', "CGA", 1, 2, 3};
constexpr Adapter ega{'2', "EGA", 9, 6, 15};
constexpr Adapter adapters[] = {cga, ega};

// The game comes with its mode and colour roles set, so a test that wants other roles must change
// them after this call.
std::unique_ptr<Game> game_on(const Adapter& a) {
    auto g = std::make_unique<Game>();
    video::select_adapter(*g, a.answer);
    return g;
}

// Runs `check` on a fresh game for each adapter.
template <class Check>
void on_both(Check check) {
    // The game is fresh per adapter but shared by all the cases inside one check, which is why
    // checks repaint the screen before each case.
    for (const Adapter& a : adapters) {
        SCOPED_TRACE(a.name);
        auto g = game_on(a);
        check(*g, a);
    }
}

// Every pixel of the screen with the colour, top row first, left to right.
Points pixels_of(Game& g, uint8_t colour) {
    // Expected lists must be in this same order, by row and then by column, because they are
    // compared element by element.
    Points found;
    for (uint16_t y = 0; y < 200; ++y) {
        for (uint16_t x = 0; x < 320; ++x) {
            if (video::read_pixel(g, x, y) == colour) {
                found.push_back({x, y});
            }
        }
    }
    return found;
}

// Brings pixels listed in drawing order into the order pixels_of reports them in.
Points sorted(Points points) {
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return points;
}

// Both corners are included, so box(3, 1, 4, 1) is two points. The row loop is outside, which
// gives the order of pixels_of.
Points box(int x1, int y1, int x2, int y2) {
    Points points;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            points.push_back({x, y});
        }
    }
    return points;
}

// The second member of each entry is the pixel's colour, not its row: {2, 3} reads as colour 3 at
// column 2.
Points row_of(Game& g, int x1, int x2, int y) {
    Points colours;
    for (int x = x1; x <= x2; ++x) {
        colours.push_back(
            {x, video::read_pixel(g, static_cast<uint16_t>(x), static_cast<uint16_t>(y))});
    }
    return colours;
}

// On the EGA this looks at every byte of all planes, so a stray write outside the back page counts
// too. On the CGA only the separate back buffer is examined.
bool back_buffer_blank(Game& g) {
    if (g.state.video_mode == 0x0D) {
        for (const auto& plane : g.pc.video().ega()) {
            if (std::any_of(plane.begin(), plane.end(), [](uint8_t b) { return b != 0; })) {
                return false;
            }
        }
        return true;
    }
    return std::all_of(g.cga_back_buffer.begin(), g.cga_back_buffer.end(),
                       [](uint8_t b) { return b == 0; });
}

// draw_hspan takes its input from the draw context. Only these four fields are set, so the rest of
// the context keeps what earlier calls left.
void hspan(Game& g, uint16_t x1, uint16_t x2, uint16_t y, uint16_t colour) {
    g.draw.x1 = x1;
    g.draw.x2 = x2;
    g.draw.pen_y = y;
    g.draw.pen_colour = colour;
    video::draw_hspan(g);
}

// The drawing may exchange the two ends in the context, so g.draw must not be expected to hold
// them in the order given here.
void line(Game& g, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t colour) {
    g.draw.x1 = x1;
    g.draw.y1 = y1;
    g.draw.x2 = x2;
    g.draw.y2 = y2;
    g.draw.pen_colour = colour;
    video::draw_line(g);
}

// Compares raw bytes, so a field added to the context is covered without a change here.
bool same_context(const DrawContext& a, const DrawContext& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// --- spans and rectangles ---

TEST(Spans, HorizontalSpanSetsExactlyItsPixelsOverAnyBackground) {
    struct Case {
        uint16_t x1, x2, y;
    };
    const Case cases[] = {
        {5, 5, 0},      // one pixel
        {3, 4, 1},      // two pixels in two CGA bytes
        {8, 15, 2},     // one whole EGA byte
        {7, 8, 3},      // two EGA bytes, one pixel each
        {6, 41, 100},   // partial ends around whole bytes
        {0, 319, 199},  // a full row
    };
    on_both([&](Game& g, const Adapter& a) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.x1 << ".." << c.x2 << " row " << c.y);
            // Repainting removes the ink of the case before, which would otherwise be found along
            // with this one's.
            video::fill_rect(g, 0, 0, 319, 199, a.back);
            hspan(g, c.x1, c.x2, c.y, a.ink);
            // Taken after the first draw, then compared after the second one below with the same
            // input: drawing a span must not alter the context.
            const DrawContext before = g.draw;
            EXPECT_EQ(pixels_of(g, a.ink), box(c.x1, c.y, c.x2, c.y));
            // Together with the ink pixels this accounts for the whole screen, so no pixel can
            // have taken a third colour. For 6..41 it is 64000 - 36.
            EXPECT_EQ(pixels_of(g, a.back).size(), 320u * 200u - (c.x2 - c.x1 + 1u));
            video::draw_hspan(g);
            EXPECT_TRUE(same_context(before, g.draw));
        }
    });
}

TEST(Spans, CgaSpanFromThreeToFourTouchesTwoBytes) {
    auto g = game_on(cga);
    hspan(*g, 3, 4, 0, 3);
    // Four pixels share a byte, the leftmost in the top two bits. Column 3 is thus the low pair of
    // byte 0, and column 4 the high pair of byte 1.
    EXPECT_EQ(g->cga_back_buffer[0], 0x03);
    EXPECT_EQ(g->cga_back_buffer[1], 0xC0);
    // All other bytes of the 16384 must still be zero, the unused ones between the banks included.
    EXPECT_EQ(std::count(g->cga_back_buffer.begin(), g->cga_back_buffer.end(), 0), 16384 - 2);
}

TEST(Spans, CgaRowsInterleave) {
    auto g = game_on(cga);
    hspan(*g, 0, 3, 1, 3);    // the first odd row opens the second bank
    hspan(*g, 4, 7, 2, 3);    // the second even row follows the first
    hspan(*g, 0, 3, 199, 3);  // the last row ends the image
    // A row starts at y / 2 * 80, plus 8192 if y is odd. Row 1 is at 8192, row 2 at 80, where
    // column 4 is one byte further on, and row 199 at 8192 + 99 * 80.
    EXPECT_EQ(g->cga_back_buffer[8192], 0xFF);
    EXPECT_EQ(g->cga_back_buffer[81], 0xFF);
    EXPECT_EQ(g->cga_back_buffer[8192 + 99 * 80], 0xFF);
}

TEST(Spans, CgaDitherPatternsAlternateOnOddRows) {
    // Pixel colours of x 0..3 on an even row; odd rows show them one pixel on.
    struct Case {
        uint8_t colour;
        // The period is at most four pixels, one byte, so these four colours describe a row of any
        // length.
        std::array<int, 4> even;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}}, {1, {1, 1, 1, 1}}, {2, {2, 2, 2, 2}}, {3, {3, 3, 3, 3}},
        {4, {0, 3, 0, 3}}, {5, {1, 3, 1, 3}}, {6, {2, 3, 2, 3}}, {7, {1, 0, 1, 0}},
        {8, {2, 0, 2, 0}}, {9, {1, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "colour " << int{c.colour});
        auto g = game_on(cga);
        video::fill_rect(*g, 0, 10, 7, 11, c.colour);
        // The colours of x from x1 to x2 on an even or an odd row.
        const auto pattern = [&](int x1, int x2, bool odd_row) {
            Points colours;
            for (int x = x1; x <= x2; ++x) {
                // Adding 3 modulo 4 moves the pattern one pixel to the right. Colour 9 is 1, 2, 1,
                // 2 on an even row, and its odd row starts with the entry of index 3: 2, 1, 2, 1.
                colours.push_back({x, c.even[(x + (odd_row ? 3 : 0)) % 4]});
            }
            return colours;
        };
        EXPECT_EQ(row_of(*g, 0, 7, 10), pattern(0, 7, false));
        EXPECT_EQ(row_of(*g, 0, 7, 11), pattern(0, 7, true));
        // Whole rows from an odd one; the rows around them stay clear.
        video::fill_rect(*g, 0, 21, 319, 24, c.colour);
        // The fill starts on row 21, so a pattern chosen by the distance from the rectangle's top
        // and not by the screen row would come out swapped here.
        for (const int y : {21, 22, 23, 24}) {
            EXPECT_EQ(row_of(*g, 0, 319, y), pattern(0, 319, y % 2 != 0)) << y;
        }
        for (const int y : {20, 25}) {
            const Points row = row_of(*g, 0, 319, y);
            EXPECT_TRUE(std::all_of(row.begin(), row.end(), [](const Point& p) {
                // The member y holds the colour in what row_of returns, so this asks for black
                // pixels.
                return p.y == 0;
            })) << y;
        }
    }
}

// Three spans on one row start at different columns. If the pattern began with the span, columns 1
// and 9 would come out cyan.
TEST(Spans, CgaDitherIsAlignedToTheScreenNotTheSpan) {
    auto g = game_on(cga);
    hspan(*g, 1, 6, 10, 7);  // cyan on even x, black on odd x, wherever the span starts
    hspan(*g, 9, 9, 10, 7);
    hspan(*g, 10, 10, 10, 7);
    // Of 1..6 only the even columns are cyan. The span at 9 alone draws black and the one at 10
    // alone draws cyan.
    EXPECT_EQ(pixels_of(*g, 1), (Points{{2, 10}, {4, 10}, {6, 10}, {10, 10}}));
}

TEST(Spans, VerticalSpanTakesItsEndsInEitherOrder) {
    on_both([](Game& g, const Adapter& a) {
        video::fill_rect(g, 0, 0, 319, 199, a.back);
        g.draw.pen_x = 37;
        g.draw.y1 = 50;
        g.draw.y2 = 40;
        g.draw.pen_colour = a.ink;
        // The ends are given bottom first, and the comparison after the call also shows that they
        // are not exchanged in the context.
        const DrawContext before = g.draw;
        video::draw_vspan(g);
        EXPECT_TRUE(same_context(before, g.draw));
        EXPECT_EQ(pixels_of(g, a.ink), box(37, 40, 37, 50));
        // Rows 40 to 50 count both ends, which makes 11 pixels.
        EXPECT_EQ(pixels_of(g, a.back).size(), 320u * 200u - 11u);
    });
}

TEST(Spans, FillRectCoversBothCornersAndLeavesThePenBelow) {
    struct Case {
        uint16_t x1, y1, x2, y2;
    };
    const Case cases[] = {
        {10, 20, 30, 20}, {10, 20, 10, 35}, {10, 20, 30, 35},
        {0, 0, 319, 199}, {3, 40, 316, 42},  // many words of a plane a row, both ends partial
        {1, 5, 319, 6},                      // up to the row's end, not from its start
    };
    on_both([&](Game& g, const Adapter& a) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.x1 << ',' << c.y1 << ' ' << c.x2 << ',' << c.y2);
            video::fill_rect(g, 0, 0, 319, 199, 0);
            video::fill_rect(g, c.x1, c.y1, c.x2, c.y2, a.ink);
            EXPECT_EQ(pixels_of(g, a.ink), box(c.x1, c.y1, c.x2, c.y2));
            // The fill leaves the pen on the row after its last one, even off the screen: a
            // rectangle down to 199 leaves 200.
            EXPECT_EQ(g.draw.pen_y, c.y2 + 1);
        }
    });
}

TEST(Spans, CgaCheckerboardAndSolidFills) {
    auto g = game_on(cga);
    video::fill_rect(*g, 0, 0, 7, 1, 5);
    // Colour 5 alternates 1 and 3, and the next row starts with the other of the two, which makes
    // the checkerboard.
    EXPECT_EQ(row_of(*g, 0, 3, 0), (Points{{0, 1}, {1, 3}, {2, 1}, {3, 3}}));
    EXPECT_EQ(row_of(*g, 0, 3, 1), (Points{{0, 3}, {1, 1}, {2, 3}, {3, 1}}));
    video::fill_rect(*g, 0, 0, 7, 1, 3);
    // The solid fill covers the same cells, so nothing of the checkerboard may remain.
    EXPECT_EQ(pixels_of(*g, 3), box(0, 0, 7, 1));
}

TEST(Spans, OutlineRectDrawsOnlyTheBorder) {
    on_both([](Game& g, const Adapter& a) {
        for (const bool upside_down : {false, true}) {
            SCOPED_TRACE(upside_down ? "y1 below y2" : "y1 above y2");
            video::fill_rect(g, 0, 0, 319, 199, a.back);
            // The two rows are exchanged but the rectangle is the same, so the expected border
            // does not depend on the order.
            const uint16_t y1 = upside_down ? 60 : 50;
            const uint16_t y2 = upside_down ? 50 : 60;
            video::outline_rect(g, 100, y1, 110, y2, a.ink);
            Points border;
            // Filtering a box keeps its points in the order of pixels_of, so the border needs no
            // sorting.
            for (const Point& p : box(100, 50, 110, 60)) {
                if (p.x == 100 || p.x == 110 || p.y == 50 || p.y == 60) {
                    border.push_back(p);
                }
            }
            EXPECT_EQ(pixels_of(g, a.ink), border);
            EXPECT_EQ(video::read_pixel(g, 105, 55), a.back);
            EXPECT_EQ(g.draw.pen_x, 100);
            // The pen ends on the y2 that was passed in, which is the upper row in the upside down
            // case.
            EXPECT_EQ(g.draw.pen_y, y2);
        }
    });
}

// The fixed seed gives any two games identical memory, so a difference found later comes from the
// drawing. The draw context is left alone.
void scramble_memory(Game& g) {
    test_support::scramble(g, 12345, false);
}

TEST(Spans, FillRectIsItsRowsSpanBySpan) {
    // Rectangles of every width up to a few words from every pixel of a byte, at the screen's
    // edges too, over scrambled memory: the pixels of a span a row.
    uint32_t state = 99;
    const auto next = [&state](uint32_t below) {
        state = state * 1103515245u + 12345u;
        // The low eight bits are dropped because they repeat quickly in this generator. The result
        // lies in 0..below - 1.
        return (state >> 8) % below;
    };
    for (const Adapter& a : adapters) {
        for (int n = 0; n < 160; ++n) {
            // The first 40 rectangles start at columns 280 to 319, which takes many of them across
            // the right edge. The rest start anywhere on the screen.
            const auto x1 = static_cast<uint16_t>(n < 40 ? 280 + n : next(320));
            // Even rounds are 1 to 12 columns wide and odd ones up to 90, so both a few bytes and
            // several words of a row are exercised.
            const auto x2 = static_cast<uint16_t>(x1 + next(n % 2 == 0 ? 12 : 90));
            const auto y1 = static_cast<uint16_t>(next(200));
            // Can reach row 210, so some rectangles run past the foot of the screen.
            const auto y2 = static_cast<uint16_t>(y1 + next(12));
            SCOPED_TRACE(testing::Message()
                         << a.name << ' ' << x1 << ',' << y1 << ' ' << x2 << ',' << y2);
            auto filled = game_on(a);
            auto by_rows = game_on(a);
            scramble_memory(*filled);
            scramble_memory(*by_rows);
            video::fill_rect(*filled, x1, y1, x2, y2, a.ink);
            for (uint16_t y = y1; y <= y2; ++y) {
                hspan(*by_rows, x1, x2, y, a.ink);
            }
            // Only the memory is compared. The contexts differ by nature: fill_rect leaves the pen
            // one row below the rectangle, the spans leave it on the last row.
            ASSERT_TRUE(filled->pc.video().ega() == by_rows->pc.video().ega());
            ASSERT_TRUE(filled->cga_back_buffer == by_rows->cga_back_buffer);
        }
    }
}

TEST(Spans, FramedRectIsAFillThenAnOutline) {
    struct Case {
        uint16_t x1, y1, x2, y2;
    };
    // The shapes without an inside, those across an edge and those with exchanged corners are here
    // because a combined drawing routine can easily treat them differently from the two separate
    // calls.
    const Case cases[] = {
        {8, 10, 12, 13},       // a lamp on a byte column
        {45, 130, 49, 133},    // a lamp across two bytes
        {3, 0, 3, 0},          // one pixel
        {20, 5, 21, 9},        // two columns: no inside
        {30, 7, 90, 7},        // one row
        {2, 3, 65, 6},         // nine bytes: wider than a word
        {315, 196, 319, 199},  // at the bottom right corner
        {316, 20, 325, 25},    // past the right edge
        {40, 197, 44, 203},    // past the foot
        {50, 60, 40, 70},      // x1 right of x2
        {50, 70, 54, 60},      // y1 below y2
    };
    for (const Adapter& a : adapters) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << a.name << ' ' << c.x1 << ',' << c.y1 << ' ' << c.x2 << ',' << c.y2);
            auto framed = game_on(a);
            auto reference = game_on(a);
            // Both games start from the same noise, so a pixel changed outside the rectangle
            // differs from the reference as surely as a wrong one inside.
            scramble_memory(*framed);
            scramble_memory(*reference);
            video::framed_rect(*framed, c.x1, c.y1, c.x2, c.y2, a.back, a.ink);
            // The order matters: both shapes cover the border, and the outline has to win.
            video::fill_rect(*reference, c.x1, c.y1, c.x2, c.y2, a.back);
            video::outline_rect(*reference, c.x1, c.y1, c.x2, c.y2, a.ink);
            EXPECT_TRUE(framed->pc.video().ega() == reference->pc.video().ega());
            EXPECT_TRUE(framed->cga_back_buffer == reference->cga_back_buffer);
            // The combined call must also leave the context as the outline leaves it, since later
            // drawing starts from there.
            EXPECT_TRUE(same_context(framed->draw, reference->draw));
        }
    }
}

TEST(Spans, PolygonFillRowsAreTheirSpansOneByOne) {
    // A span table as polygons leave it: empty rows between, rows at every alignment, ends past
    // the screen, a least beyond the greatest and a negative least that reads as a huge column.
    std::array<SpanRow, view_window_rows> table{};
    // The table's first entry belongs to the row view_window_top, so screen rows are shifted by
    // it, here and where the table is read.
    const auto set = [&table](int row, int16_t least, int16_t greatest) {
        table[static_cast<std::size_t>(row - view_window_top)] = {least, greatest};
    };
    set(30, 5, 5);
    set(31, 6, 7);
    set(32, 7, 8);
    set(34, 3, 68);
    set(35, 300, 400);
    set(36, 200, 100);
    set(37, -4, 20);
    set(38, 320, 330);
    set(39, 0, 319);
    set(110, 160, 163);
    for (const Adapter& a : adapters) {
        // The first range takes in every row set above, the second begins and ends in the middle
        // of them, and the third has its top below its bottom and so holds no row.
        for (const auto& [top, bottom] :
             {std::pair{29, 110}, std::pair{31, 37}, std::pair{40, 39}}) {
            SCOPED_TRACE(testing::Message() << a.name << " rows " << top << ".." << bottom);
            auto batch = game_on(a);
            auto one_by_one = game_on(a);
            scramble_memory(*batch);
            scramble_memory(*one_by_one);
            // fill_row_spans has no colour argument and draws with the pen's colour, which must
            // therefore be set beforehand. Setting it on both sides also keeps the contexts
            // comparable.
            batch->draw.pen_colour = one_by_one->draw.pen_colour = a.ink;
            video::fill_row_spans(*batch, static_cast<int16_t>(top), static_cast<int16_t>(bottom),
                                  table);
            for (int row = top; row <= bottom; ++row) {
                const SpanRow& span = table[static_cast<std::size_t>(row - view_window_top)];
                // The comparison is signed. Row 36, with 200 beyond 100, is skipped, but row 37
                // passes with -4..20 and reaches hspan as 65532..20, which draws nothing.
                if (span.least_x <= span.greatest_x) {
                    hspan(*one_by_one, static_cast<uint16_t>(span.least_x),
                          static_cast<uint16_t>(span.greatest_x), static_cast<uint16_t>(row),
                          a.ink);
                }
            }
            EXPECT_TRUE(batch->pc.video().ega() == one_by_one->pc.video().ega());
            EXPECT_TRUE(batch->cga_back_buffer == one_by_one->cga_back_buffer);
            // The batch has to leave the ends, row and colour of the last span passed on, even one
            // that draws nothing such as row 37. For the range without rows, nothing may change.
            EXPECT_TRUE(same_context(batch->draw, one_by_one->draw));
        }
    }
}

// --- lines, polylines and points ---

TEST(Lines, BresenhamPixels) {
    struct Case {
        const char* what;
        uint16_t x1, y1, x2, y2;
        Points pixels;
    };
    const Case cases[] = {
        {"shallow, down", 10, 10, 14, 12, {{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}},
        {"shallow, drawn from the right",
         14,
         12,
         10,
         10,
         {{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}},
        {"steep, down",
         50,
         50,
         52,
         56,
         {{50, 50}, {50, 51}, {51, 52}, {51, 53}, {51, 54}, {52, 55}, {52, 56}}},
        {"steep, up",
         50,
         56,
         52,
         50,
         {{50, 56}, {50, 55}, {51, 54}, {51, 53}, {51, 52}, {52, 51}, {52, 50}}},
        {"diagonal, down", 20, 30, 24, 34, {{20, 30}, {21, 31}, {22, 32}, {23, 33}, {24, 34}}},
        {"diagonal, up", 20, 34, 23, 31, {{20, 34}, {21, 33}, {22, 32}, {23, 31}}},
        {"one point", 7, 9, 7, 9, {{7, 9}}},
        {"vertical", 7, 19, 7, 16, {{7, 16}, {7, 17}, {7, 18}, {7, 19}}},
        {"horizontal, from the right", 9, 3, 6, 3, {{6, 3}, {7, 3}, {8, 3}, {9, 3}}},
    };
    on_both([&](Game& g, const Adapter& a) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            video::fill_rect(g, 0, 0, 319, 199, a.back);
            line(g, c.x1, c.y1, c.x2, c.y2, a.ink);
            // The pixels are listed in the order they lie along the line, which for a line going
            // up is not the order pixels_of returns.
            EXPECT_EQ(pixels_of(g, a.ink), sorted(c.pixels));
            // For the single point this is 64000 - 1: a line whose ends coincide still draws its
            // one pixel.
            EXPECT_EQ(pixels_of(g, a.back).size(), 320u * 200u - c.pixels.size());
        }
    });
}

TEST(Lines, WhatTheLineLeavesInTheContext) {
    on_both([](Game& g, const Adapter& a) {
        line(g, 14, 12, 10, 10, a.ink);  // drawn from the left: the ends are exchanged
        EXPECT_EQ(g.draw.x1, 10);
        EXPECT_EQ(g.draw.y1, 10);
        EXPECT_EQ(g.draw.x2, 14);
        EXPECT_EQ(g.draw.y2, 12);
        // Twice the shorter distance, 2 * 2, is added for a straight step.
        EXPECT_EQ(g.draw.line_straight, 4);
        // Twice the shorter less the longer distance, 2 * (2 - 4), is added for a diagonal step.
        EXPECT_EQ(g.draw.line_diagonal, -4);
        // The error is updated once per pixel, the last one included. Over five pixels it runs 0,
        // -4, 0, -4, 0, -4. Stopping the update before the last pixel would leave 0.
        EXPECT_EQ(g.draw.line_error, -4);
        EXPECT_EQ(g.draw.line_y_major, 0);
        EXPECT_EQ(g.draw.pen_colour, a.ink);

        // Six rows against two columns: y is the longer way, so the line takes one pixel per row.
        line(g, 50, 50, 52, 56, a.ink);
        EXPECT_EQ(g.draw.line_y_major, 1);
        line(g, 20, 30, 24, 34, a.ink);  // a pure diagonal runs along x
        EXPECT_EQ(g.draw.line_y_major, 0);

        // Cleared first, so that finding 33 afterwards proves the line moved the pen.
        g.draw.pen_x = 0;
        line(g, 33, 20, 33, 10, a.ink);  // vertical: the ends stay, the pen moves to the column
        EXPECT_EQ(g.draw.pen_x, 33);
        // The line was given from the bottom up, and unlike a sloping or horizontal one it leaves
        // its ends unexchanged.
        EXPECT_EQ(g.draw.y1, 20);

        // Cleared for the same reason as pen_x above: 44 must come from this line.
        g.draw.pen_y = 0;
        line(g, 40, 44, 30, 44, a.ink);  // horizontal: exchanged, the pen moves to the row
        EXPECT_EQ(g.draw.pen_y, 44);
        EXPECT_EQ(g.draw.x1, 30);
        EXPECT_EQ(g.draw.x2, 40);
    });
}

TEST(Lines, CgaLineReplacesPixelBits) {
    auto g = game_on(cga);
    // A ground of 3 has both bits of every pixel set, so a line that only set bits would leave no
    // trace of colour 1 or 2.
    video::fill_rect(*g, 0, 0, 319, 199, 3);
    line(*g, 0, 0, 9, 3, 1);
    line(*g, 0, 10, 2, 19, 2);
    // The first line runs along x and has one pixel for each of the columns 0..9. The second runs
    // along y and has one for each of the rows 10..19.
    EXPECT_EQ(pixels_of(*g, 1).size(), 10u);
    EXPECT_EQ(pixels_of(*g, 2).size(), 10u);
}

TEST(VectorList, PolylinesPenUpAndEnd) {
    using video::list_end;
    using video::pen_up;
    struct Case {
        const char* what;
        std::vector<uint16_t> list;
        Points pixels;
        // The last point taken from the list, expected in x1 and y1 of the context.
        Point last;
    };
    Points corner = box(10, 10, 20, 10);
    // Starts at 11 because the box already holds the shared corner (20,10).
    for (int y = 11; y <= 20; ++y) {
        corner.push_back({20, y});
    }
    // No pixel is expected in columns 21 to 29: the word pen_up separates the two lines, and the
    // next point only sets a new start.
    Points gap = box(10, 30, 20, 30);
    for (const Point& p : box(30, 30, 40, 30)) {
        gap.push_back(p);
    }
    // The second line starts where the list says, though the first was drawn from its other end.
    Points reversed = box(10, 40, 20, 40);
    for (int y = 41; y <= 50; ++y) {
        reversed.push_back({10, y});
    }
    // Several lists end without list_end. Half a point at the end is ignored, and words after an
    // ending word are not read.
    const Case cases[] = {
        {"two joined lines", {10, 10, 20, 10, 20, 20, list_end}, corner, {20, 20}},
        {"a gap after pen up", {10, 30, 20, 30, pen_up, 30, 30, 40, 30, list_end}, gap, {40, 30}},
        {"the first line reversed", {20, 40, 10, 40, 10, 50, list_end}, reversed, {10, 50}},
        {"any word above pen up ends it",
         {10, 10, 20, 10, 0xAAAB, 20, 20},
         box(10, 10, 20, 10),
         {20, 10}},
        {"words run out in a point", {10, 10, 20, 10, 20}, box(10, 10, 20, 10), {20, 10}},
        {"words run out after a point", {10, 10, 20, 10}, box(10, 10, 20, 10), {20, 10}},
    };
    on_both([&](Game& g, const Adapter& a) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Black clears the lines of the case before, as each case lists only its own pixels.
            video::fill_rect(g, 0, 0, 319, 199, 0);
            g.draw.pen_colour = a.ink;
            video::draw_vector_list(g, c.list);
            EXPECT_EQ(pixels_of(g, a.ink), sorted(c.pixels));
            // This must be the last point as listed even if the line was drawn from its other end,
            // because the next line starts there. In the reversed case (10,40) begins the second
            // line.
            EXPECT_EQ((Point{g.draw.x1, g.draw.y1}), c.last);
        }
    });
}

TEST(VectorList, ListsWithoutALineDrawNothing) {
    // Nothing at all, an end at once, half a point, a point without a partner, with and without an
    // end, and a lone pen_up: none of them names two points to join.
    const std::vector<uint16_t> lists[] = {{},       {video::list_end},         {10},
                                           {10, 10}, {10, 10, video::list_end}, {video::pen_up}};
    on_both([&](Game& g, const Adapter& a) {
        for (const auto& list : lists) {
            g.draw.pen_colour = a.ink;
            video::draw_vector_list(g, list);
            // The screen is not cleared between the lists, so a pixel drawn by one would fail the
            // later ones too.
            EXPECT_TRUE(back_buffer_blank(g)) << list.size() << " words";
        }
    });
}

TEST(Points, OrOnTheCgaXorOnTheEga) {
    struct Case {
        const Adapter& adapter;
        uint8_t under, pen, result;
    };
    // On the CGA the bits add up: 1 with 2 gives 3, and 3 stays 3 whatever comes. On the EGA they
    // toggle: 9 with 6 gives 15, 15 with 6 gives 9 again, and a colour on itself gives 0.
    const Case cases[] = {
        {cga, 0, 2, 2}, {cga, 1, 2, 3},  {cga, 1, 3, 3},  {cga, 3, 1, 3},
        {ega, 0, 9, 9}, {ega, 9, 6, 15}, {ega, 15, 6, 9}, {ega, 7, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.adapter.name << ' ' << int{c.under} << " with " << int{c.pen});
        auto g = game_on(c.adapter);
        video::fill_rect(*g, 0, 0, 319, 199, c.under);
        g->draw.pen_colour = c.pen;
        const DrawContext before = g->draw;
        video::plot_point(*g, 123, 77);
        EXPECT_TRUE(same_context(before, g->draw));
        EXPECT_EQ(video::read_pixel(*g, 123, 77), c.result);
        // One pixel at most may change. Where the result equals the ground, as with 3 and 1 on the
        // CGA, the full 64000 must remain.
        EXPECT_EQ(pixels_of(*g, c.under).size(), 320u * 200u - (c.result == c.under ? 0u : 1u));
    }
}

TEST(Pixels, EveryColourReadsBack) {
    on_both([](Game& g, const Adapter& a) {
        for (uint8_t colour = 0; colour <= a.top; ++colour) {
            // Each colour gets its own row and a run of 17 pixels starting at a column equal to
            // its number, so the runs begin at different positions within a byte.
            hspan(g, colour, static_cast<uint16_t>(colour + 16), colour, colour);
        }
        // Reading starts only after all the rows are drawn, so a span that disturbed another row
        // would be noticed.
        for (uint8_t colour = 0; colour <= a.top; ++colour) {
            EXPECT_EQ(video::read_pixel(g, colour, colour), colour);
            EXPECT_EQ(video::read_pixel(g, colour + 16, colour), colour);
        }
    });
}

// --- text ---

// Checks the 8 x 8 cell at (x, y) against the ROM glyph: glyph pixels `ink`, the rest `paper`.
void expect_cell(Game& g, uint16_t x, uint16_t y, uint8_t code, uint8_t ink, uint8_t paper) {
    for (int row = 0; row < 8; ++row) {
        const uint8_t bits = pc::rom_glyph_row(code, row);
        for (int column = 0; column < 8; ++column) {
            // Bit 7 of a glyph row is its leftmost pixel, so column 0 tests bit 7 and column 7
            // tests bit 0.
            const uint8_t want = ((bits >> (7 - column)) & 1) ? ink : paper;
            ASSERT_EQ(video::read_pixel(g, static_cast<uint16_t>(x + column),
                                        static_cast<uint16_t>(y + row)),
                      want)
                << "code " << int{code} << " at +" << column << ",+" << row;
        }
    }
}

TEST(Text, StringFillsItsCellsAndMovesThePen) {
    on_both([](Game& g, const Adapter& a) {
        video::fill_rect(g, 0, 0, 319, 199, a.back);
        video::draw_string(g, 208, 128, a.ink, "ALT");
        // Three cells of 8 pixels: 208 + 24 = 232, where a following string would continue. The
        // row stays the same.
        EXPECT_EQ(g.draw.pen_x, 232);
        EXPECT_EQ(g.draw.pen_y, 128);
        EXPECT_EQ(g.draw.pen_colour, a.ink);
        expect_cell(g, 208, 128, 'A', a.ink, 0);
        expect_cell(g, 216, 128, 'L', a.ink, 0);
        expect_cell(g, 224, 128, 'T', a.ink, 0);
        // Outside the cells the screen is as it was.
        EXPECT_EQ(pixels_of(g, a.back).size(), 320u * 200u - 24u * 8u);
    });
}

TEST(Text, CellIsOpaque) {
    // The second character must wipe out the first: a pixel of the 8 that the 1 does not cover has
    // to turn black.
    on_both([](Game& g, const Adapter& a) {
        video::draw_string(g, 16, 8, a.top, "8");
        video::draw_string(g, 16, 8, a.ink, "1");
        expect_cell(g, 16, 8, '1', a.ink, 0);
    });
}

TEST(Text, WhatDrawCharLeavesInTheContext) {
    on_both([](Game& g, const Adapter& a) {
        // Distinct values in every field named here, so that any field the call overwrites or
        // exchanges can be told apart.
        g.draw = DrawContext{
            .pen_colour = a.ink, .pen_x = 40, .pen_y = 64, .x1 = 1, .y1 = 2, .x2 = 3, .y2 = 4};
        const DrawContext before = g.draw;
        video::draw_char(g, 'K');
        if (a.answer == cga.answer) {
            // The CGA path writes the cell without touching the context.
            EXPECT_TRUE(same_context(before, g.draw));
        } else {
            // On the EGA the bounds of the cell stay behind: 40..47 and 64..71, eight pixels each
            // way with both ends counted.
            EXPECT_EQ(g.draw.x1, 40);
            EXPECT_EQ(g.draw.x2, 47);
            EXPECT_EQ(g.draw.y1, 64);
            EXPECT_EQ(g.draw.y2, 71);
            // Neither path advances the pen. Whoever draws several characters has to add 8 to
            // pen_x between them.
            EXPECT_EQ(g.draw.pen_x, 40);
            EXPECT_EQ(g.draw.pen_y, 64);
            EXPECT_EQ(g.draw.pen_colour, a.ink);
        }
    });
}

TEST(Text, ReadoutDigitColours) {
    struct Case {
        const Adapter& adapter;
        uint8_t colour;
    };
    for (const Case& c : {Case{cga, 1}, Case{ega, 4}}) {  // cyan, red
        SCOPED_TRACE(c.adapter.name);
        auto g = game_on(c.adapter);
        // The colour comes from the role that select_adapter set up, so this checks the adapter's
        // role table along with the drawing.
        video::draw_string(*g, 80, 160, g->roles.readout, "0");
        expect_cell(*g, 80, 160, '0', c.colour, 0);
    }
}

TEST(Text, StringsEndAtTheTerminator) {
    struct Case {
        std::string_view text;
        uint16_t cells;
    };
    // The length is given explicitly because a view made from the bare literal would itself end at
    // the first zero, and the characters behind it would never reach draw_string.
    const Case cases[] = {
        {"", 0}, {std::string_view("\0AB", 3), 0}, {std::string_view("AB\0C", 4), 2}};
    on_both([&](Game& g, const Adapter& a) {
        for (const Case& c : cases) {
            video::fill_rect(g, 0, 0, 319, 199, 0);
            video::draw_string(g, 24, 40, a.ink, c.text);
            // The pen counts only the cells drawn. "AB" before the zero moves it from 24 to 40.
            EXPECT_EQ(g.draw.pen_x, 24 + 8 * c.cells);
            if (c.cells == 0) {
                EXPECT_TRUE(pixels_of(g, a.ink).empty());
            } else {
                // The last cell drawn starts at 24 + 8 = 32 and holds the B.
                expect_cell(g, 24 + 8 * (c.cells - 1), 40, 'B', a.ink, 0);
                // A pixel inside the next cell, at column 42: the character after the zero must
                // not have been drawn there.
                EXPECT_EQ(video::read_pixel(g, 24 + 8 * c.cells + 2, 41), 0);
            }
        }
    });
}

TEST(Text, CgaTextUsesThePatternUnshifted) {
    auto g = game_on(cga);
    // Row 7 tells text and spans apart. A span of colour 7 on an odd row would be black at column
    // 0, but text uses the pattern of an even row and shows cyan there.
    video::draw_string(*g, 0, 0, 7, "_");  // the underline sits on row 7, an odd row
    EXPECT_EQ(row_of(*g, 0, 7, 7),
              (Points{{0, 1}, {1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}, {6, 1}, {7, 0}}));
}

TEST(Text, EgaGlyphIsThePenXoredOverTheCellColour) {
    // The crash sequence draws with other role values; the cell takes frame_black.
    auto g = game_on(ega);
    // Changed after game_on, because selecting the adapter sets the roles.
    g->roles.frame_black = 4;
    video::draw_string(*g, 0, 0, 7, "H");
    // The glyph pixels come out as 4 ^ 7 = 3 and not as the pen's 7, on paper of colour 4.
    expect_cell(*g, 0, 0, 'H', 4 ^ 7, 4);
}

TEST(Text, EgaCellOnAndOffTheByteColumns) {
    // The cell pen_x..pen_x + 7 is cleared to frame_black; the glyph is XORed with the pen colour
    // into the byte column pen_x lies in, whether or not the cell starts there. Pixel by pixel:
    struct Case {
        uint16_t x, y;
    };
    const Case cases[] = {
        {16, 8},     // on a byte column
        {13, 8},     // within a byte: the glyph sits three pixels left of the cleared cell
        {312, 192},  // the last whole cell
        {309, 195},  // cut off by the right edge and the foot of the screen
        {0, 196},    // cut off by the foot of the screen
    };
    // The three values keep every outcome apart: ink over the cleared cell is 9 ^ 6 = 15, and ink
    // over the untouched ground is 5 ^ 6 = 3.
    constexpr uint8_t back = 5;
    constexpr uint8_t paper = 9;
    constexpr uint8_t ink = 6;
    constexpr uint8_t code = 'W';
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ',' << c.y);
        auto g = game_on(ega);
        g->roles.frame_black = paper;
        video::fill_rect(*g, 0, 0, 319, 199, back);
        video::draw_string(*g, c.x, c.y, ink, std::string_view("W"));

        std::vector<uint8_t> want(320 * 200, back);
        // First the cleared cell, cut off at the right and bottom edges. It has to be in place
        // before the glyph, since the XOR works on what is there.
        for (int y = c.y; y <= std::min(c.y + 7, 199); ++y) {
            for (int x = c.x; x <= std::min(c.x + 7, 319); ++x) {
                want[y * 320 + x] = paper;
            }
        }
        for (int row = 0; row < 8 && c.y + row < 200; ++row) {
            for (int column = 0; column < 8; ++column) {
                if ((pc::rom_glyph_row(code, row) >> (7 - column)) & 1) {
                    // The glyph starts at the column rounded down to a multiple of 8. For x = 13
                    // it covers 8..15 while the cleared cell is 13..20, so columns 8..12 toggle
                    // the ground and 13..15 the paper.
                    want[(c.y + row) * 320 + (c.x & ~7) + column] ^= ink;
                }
            }
        }
        for (uint16_t y = 0; y < 200; ++y) {
            for (uint16_t x = 0; x < 320; ++x) {
                // The whole screen is compared, so clearing or toggling outside the two areas
                // fails as well.
                ASSERT_EQ(video::read_pixel(*g, x, y), want[y * 320 + x]) << Point{x, y};
            }
        }
    }
}

TEST(Text, StringIsItsCellsOneAfterAnother) {
    using namespace std::string_view_literals;
    struct Case {
        uint16_t x, y;
        std::string_view text;
    };
    // The lengths and positions are chosen to take a string drawn in larger pieces through full
    // pieces, remainders, odd columns and the edges. Each must come out as if drawn cell by cell.
    const Case cases[] = {
        {16, 8, "7"},
        {208, 128, "0042"},
        {40, 16, "12"},  // with 1, 4, 9 and 40: every count of cells a word of a row takes
        {40, 24, "123"},
        {40, 32, "12345"},
        {40, 40, "123456"},
        {40, 48, "1234567"},
        {232, 150, "ABCDEFGH"},
        {0, 40, "ABCDEFGHI"},                                  // more cells than a word holds
        {0, 192, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},  // the whole last text row
        {8, 60, "AB\0CD"sv},                                   // ends at the terminator
        {296, 60, "XYZW"},                                     // the last cell off the screen
        {3, 60, "XYZ"},                                        // off the byte columns
        {24, 195, "XYZ"},                                      // cut off by the foot
        {24, 60, "\x80\xFF"},                                  // codes beyond the font's table
    };
    for (const Adapter& a : adapters) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << a.name << " at " << c.x << ',' << c.y);
            auto whole = game_on(a);
            auto by_cell = game_on(a);
            scramble_memory(*whole);
            scramble_memory(*by_cell);
            // A paper other than black on both sides, so a cell that is not cleared with this role
            // shows on the EGA.
            whole->roles.frame_black = by_cell->roles.frame_black = a.back;
            video::draw_string(*whole, c.x, c.y, a.ink, c.text);
            by_cell->draw.pen_x = c.x;
            by_cell->draw.pen_y = c.y;
            by_cell->draw.pen_colour = a.ink;
            // draw_char knows no terminator, so the text is cut at its first zero here. Without
            // one, find returns npos and substr keeps the whole text.
            for (const char ch : c.text.substr(0, c.text.find('\0'))) {
                // Converted to unsigned first: where char is signed, "\xFF" is -1 and only becomes
                // the code 255 this way.
                video::draw_char(*by_cell, static_cast<uint8_t>(ch));
                // The cast keeps the sum a 16-bit word, as pen_x is.
                by_cell->draw.pen_x = static_cast<uint16_t>(by_cell->draw.pen_x + 8);
            }
            EXPECT_TRUE(whole->pc.video().ega() == by_cell->pc.video().ega());
            EXPECT_TRUE(whole->cga_back_buffer == by_cell->cga_back_buffer);
            // After the string, the pen and the cell bounds must match those of the single
            // characters, the final step of 8 included.
            EXPECT_TRUE(same_context(whole->draw, by_cell->draw));
        }
    }
}

TEST(Font, PrintableCodesHaveGlyphsOthersAreBlank) {
    const auto blank = [](uint8_t code) {
        for (int row = 0; row < 8; ++row) {
            if (pc::rom_glyph_row(code, row) != 0) {
                return false;
            }
        }
        return true;
    };
    for (int code = 0; code < 128; ++code) {
        // Codes 33 to 126 have a picture, and so does 17. The space, 127 and the other control
        // codes must be blank.
        const bool drawn = (code > ' ' && code < 127) || code == 17;
        EXPECT_EQ(blank(static_cast<uint8_t>(code)), !drawn) << code;
    }
    // The selection mark points left: its widest row reaches the leftmost column.
    EXPECT_EQ(pc::rom_glyph_row(17, 3) & 0x80, 0x80);
    // The top row stays clear of the left edge, so the shape narrows to a point at the left and is
    // no full block.
    EXPECT_EQ(pc::rom_glyph_row(17, 0) & 0x80, 0);
}

TEST(Font, CodesBeyondTheTableReadAsFixedNoise) {
    int set_bits = 0;
    for (int row = 0; row < 8; ++row) {
        // Two calls must agree: the bits depend on the code and row alone, so a screen drawn with
        // such a code can be repeated.
        EXPECT_EQ(pc::rom_glyph_row(218, row), pc::rom_glyph_row(218, row));
        set_bits += std::popcount(pc::rom_glyph_row(218, row));
    }
    // Of the 64 pixels between 9 and 55 must be set, which rules out a blank or a solid cell
    // without fixing the exact pattern.
    EXPECT_GT(set_bits, 8);
    EXPECT_LT(set_bits, 56);
    // Rows outside 0..7 read as empty and do not run on into the neighbouring glyph.
    EXPECT_EQ(pc::rom_glyph_row('A', -1), 0);
    EXPECT_EQ(pc::rom_glyph_row('A', 8), 0);
}

// --- adapters and presentation ---

class DisplayCounter : public pc::VirtualHost {
  public:
    // Counts how often the machine reports a change of its display, so a test can tell one
    // presentation from several.
    void display_changed(pc::Machine& machine) override {
        (void)machine;
        ++changes;
    }
    int changes = 0;
};

TEST(Adapter, SetUpOfEachAnswer) {
    auto g = std::make_unique<Game>();
    video::select_adapter(*g, '2');
    EXPECT_EQ(g->state.video_mode, 0x0D);
    EXPECT_EQ(g->state.video_segment, 0xA000);
    EXPECT_EQ(g->pc.video().mode(), 0x0D);
    EXPECT_EQ(g->pc.video().page(), 0);
    // A default ColourRoles holds the EGA's roles, so a plain new one serves as the expected
    // value.
    const ColourRoles ega_roles{};
    EXPECT_EQ(std::memcmp(&g->roles, &ega_roles, sizeof ega_roles), 0);

    // Answers 1 and 3 must lead to exactly the same state: mode 4, its palette and the CGA roles.
    for (const uint8_t answer : {'1', '3'}) {
        auto c = std::make_unique<Game>();
        video::select_adapter(*c, answer);
        EXPECT_EQ(c->state.video_mode, 4);
        EXPECT_EQ(c->state.video_segment, 0xB800);
        EXPECT_EQ(c->pc.video().mode(), 4);
        EXPECT_EQ(c->pc.video().page(), 0);
        EXPECT_EQ(c->pc.video().cga_palette(), 1);
        EXPECT_EQ(c->pc.video().cga_background(), 0);
        EXPECT_EQ(std::memcmp(&c->roles, &cga_colour_roles, sizeof cga_colour_roles), 0);
    }

    // Any answer beyond the three known ones sets no graphics mode: the machine stays in mode 3
    // with the default roles, although the game's own state reads 4.
    auto other = std::make_unique<Game>();
    video::select_adapter(*other, '4');
    EXPECT_EQ(other->state.video_mode, 4);
    EXPECT_EQ(other->pc.video().mode(), 3);
    EXPECT_EQ(std::memcmp(&other->roles, &ega_roles, sizeof ega_roles), 0);
}

TEST(Adapter, BlackAndWhiteMonitorShowsTheCgaScreen) {
    pc::IndexedImage screens[2];
    int i = 0;
    for (const uint8_t answer : {'1', '3'}) {
        auto g = std::make_unique<Game>();
        video::select_adapter(*g, answer);
        // The colours are taken from each game's roles and not from constants, so a difference in
        // the role tables would show in the picture.
        video::fill_rect(*g, 0, 0, 319, 199, g->roles.sky);
        video::outline_rect(*g, 20, 20, 300, 180, g->roles.panel);
        video::draw_string(*g, 40, 40, g->roles.message, "MISSION OVER");
        video::present_frame(*g);
        g->pc.video().render(screens[i++]);
    }
    // Pixels and palette are compared separately: equal indices with another palette would still
    // look different.
    EXPECT_EQ(screens[0].pixels, screens[1].pixels);
    EXPECT_EQ(screens[0].palette_rgb, screens[1].palette_rgb);
}

TEST(Present, CopiesTheBackBufferToTheVisibleScreen) {
    on_both([](Game& g, const Adapter& a) {
        DisplayCounter host;
        // Attached after the mode has been set, so only changes from here on are counted.
        g.pc.attach(&host);
        video::fill_rect(g, 0, 0, 319, 199, a.back);
        video::draw_string(g, 8, 8, a.ink, "A");
        // The last pixel of the screen shows whether the copy reaches the end of the image.
        video::plot_point(g, 319, 199);
        const DrawContext before = g.draw;
        video::present_frame(g);
        EXPECT_TRUE(same_context(before, g.draw));
        // Exactly one notice per frame, though the copy touches thousands of bytes.
        EXPECT_EQ(host.changes, 1);

        pc::IndexedImage shown;
        g.pc.video().render(shown);
        for (uint16_t y = 0; y < 200; ++y) {
            for (uint16_t x = 0; x < 320; ++x) {
                ASSERT_EQ(shown.pixels[y * 320 + x], video::read_pixel(g, x, y)) << Point{x, y};
            }
        }
        // The back buffer keeps the frame: what is not redrawn stays.
        expect_cell(g, 8, 8, 'A', a.ink, 0);
        // The counter is local to this check while the game lives on in the caller, so the machine
        // must let go of it first.
        g.pc.attach(nullptr);
    });
}

TEST(Present, EgaCopiesTheWholeEightKilobytesOfEachPlane) {
    auto g = game_on(ega);
    auto& planes = g->pc.video().ega();
    for (int plane = 0; plane < 4; ++plane) {
        // The image takes 200 * 40 = 8000 bytes of a plane, so byte 8191 lies behind it and is the
        // last of the page. The shift gives each plane its own value: 0x11, 0x22, 0x44 and 0x88.
        planes[plane][0x2000 + 8191] = static_cast<uint8_t>(0x11 << plane);  // past the image
        // The byte right after the page being copied. One byte too many would land at 0x2000,
        // which is checked below to be 0.
        planes[plane][0x4000] = 0xEE;                                        // not the page
    }
    video::present_frame(*g);
    for (int plane = 0; plane < 4; ++plane) {
        EXPECT_EQ(planes[plane][8191], 0x11 << plane);
        // The source is left as it was: presenting copies the page and does not exchange it.
        EXPECT_EQ(planes[plane][0x2000 + 8191], 0x11 << plane);
        EXPECT_EQ(planes[plane][0x2000], 0);
    }
}

// --- inputs beyond the screen and the colour tables ---

TEST(OutOfRange, NothingIsDrawnOffTheScreen) {
    struct Case {
        const char* what;
        // A plain function pointer suffices because the lambdas below capture nothing.
        void (*draw)(Game& g);
    };
    const Case cases[] = {
        {"span with x1 > x2", [](Game& g) { hspan(g, 20, 10, 5, 3); }},
        {"span below the screen", [](Game& g) { hspan(g, 0, 319, 200, 3); }},
        {"span on the last row word", [](Game& g) { hspan(g, 0, 319, 0xFFFF, 3); }},
        {"span right of the screen", [](Game& g) { hspan(g, 320, 0xFFFF, 5, 3); }},
        {"vspan right of the screen",
         [](Game& g) {
             // One column past the right edge. On the CGA, byte 80 of a row is already the start
             // of another row, so an unchecked column would show up there.
             g.draw.pen_x = 320;
             g.draw.y1 = 0;
             g.draw.y2 = 199;
             g.draw.pen_colour = 3;
             video::draw_vspan(g);
         }},
        {"vspan below the screen",
         [](Game& g) {
             // The end at 0xFFFF also tests the loop's limit: a 16-bit row counter that is
             // compared after the increment would wrap to 0 and reach the screen.
             g.draw.pen_x = 5;
             g.draw.y1 = 200;
             g.draw.y2 = 0xFFFF;
             g.draw.pen_colour = 3;
             video::draw_vspan(g);
         }},
        {"rectangle upside down", [](Game& g) { video::fill_rect(g, 0, 50, 319, 40, 3); }},
        {"rectangle beyond", [](Game& g) { video::fill_rect(g, 320, 200, 0xFFFF, 0xFFFF, 3); }},
        {"line beyond", [](Game& g) { line(g, 400, 300, 0xFFFF, 0xFFFF, 3); }},
        {"line beyond, steep", [](Game& g) { line(g, 330, 0, 331, 0xFFFF, 3); }},
        {"points beyond",
         [](Game& g) {
             // The last of these points has both coordinates at the largest word, where adding
             // anything wraps round to the screen's first rows.
             g.draw.pen_colour = 3;
             video::plot_point(g, 320, 0);
             video::plot_point(g, 0, 200);
             video::plot_point(g, 0xFFFF, 0xFFFF);
         }},
        {"text beyond",
         [](Game& g) {
             video::draw_string(g, 320, 0, 3, "AB");
             video::draw_string(g, 0, 200, 3, "AB");
             video::draw_string(g, 0xFFF8, 0xFFF8, 3, "AB");
         }},
    };
    on_both([&](Game& g, const Adapter&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            c.draw(g);
            // The cases share one game and nothing is cleared in between, so the first failure may
            // repeat in the cases after it.
            EXPECT_TRUE(back_buffer_blank(g));
            // Reading just outside the screen gives 0 and not a pixel of the neighbouring row.
            EXPECT_EQ(video::read_pixel(g, 320, 0), 0);
            EXPECT_EQ(video::read_pixel(g, 0, 200), 0);
        }
    });
}

TEST(OutOfRange, ShapesAcrossTheEdgeStopAtIt) {
    on_both([](Game& g, const Adapter& a) {
        // Only columns 300..319 may appear, although the span goes on to the largest word.
        hspan(g, 300, 0xFFFF, 10, a.ink);
        video::fill_rect(g, 310, 190, 400, 0xFFFF, a.ink);
        EXPECT_EQ(g.draw.pen_y, 0);  // the pen ends under the rectangle, wrapping as a word
        // Runs one column per row and leaves the screen after (319,199). It is drawn last, so it
        // replaces the rectangle's ink where they cross.
        line(g, 305, 185, 325, 205, a.top);
        Points expected = box(300, 10, 319, 10);
        for (const Point& p : box(310, 190, 319, 199)) {
            // The diagonal enters the rectangle at its corner (310,190) and takes one pixel from
            // each of its ten rows, so 90 of the 100 keep the ink.
            if (p.x - 305 != p.y - 185) {
                expected.push_back(p);
            }
        }
        EXPECT_EQ(pixels_of(g, a.ink), expected);
        EXPECT_EQ(pixels_of(g, a.top).size(), 15u);  // (305,185)..(319,199)
    });
}

TEST(OutOfRange, TextAtTheBottomEdgeKeepsItsVisibleRows) {
    on_both([](Game& g, const Adapter& a) {
        video::draw_string(g, 304, 196, a.ink, "H");
        int glyph_pixels = 0;
        // Four of the eight rows fit between 196 and the last row 199, so the glyph's rows 0..3
        // are the visible ones.
        for (int row = 0; row < 4; ++row) {
            glyph_pixels += std::popcount(pc::rom_glyph_row('H', row));
        }
        const Points drawn = pixels_of(g, a.ink);
        EXPECT_EQ(static_cast<int>(drawn.size()), glyph_pixels);
        // The count alone would accept pixels that had wrapped to the top of the screen; this pins
        // them to the corner.
        EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(),
                                [](const Point& p) { return p.x >= 304 && p.y >= 196; }));
    });
}

TEST(OutOfRange, CgaCellAtTheRightEdgeStaysInItsRow) {
    auto g = game_on(cga);
    video::draw_string(*g, 316, 0, 3, "M");  // two bytes wide from byte 79: the second is off
    // Byte 80 is the start of row 2, so a second half that is not cut off would appear at the left
    // edge two rows down.
    EXPECT_EQ(g->cga_back_buffer[80], 0);
    EXPECT_NE(g->cga_back_buffer[79], 0);
}

TEST(OutOfRange, ImageGapsOfTheCgaBufferStayClear) {
    auto g = game_on(cga);
    video::fill_rect(*g, 0, 0, 319, 199, 3);
    video::draw_string(*g, 312, 196, 3, "WW");
    line(*g, 0, 199, 319, 199, 3);
    // Each bank holds 100 rows of 80 bytes, 8000 of its 8192. The 192 bytes left over belong to no
    // row, and neither fills, text nor lines may write them.
    EXPECT_TRUE(std::all_of(g->cga_back_buffer.begin() + 8000, g->cga_back_buffer.begin() + 8192,
                            [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(g->cga_back_buffer.begin() + 16192, g->cga_back_buffer.end(),
                            [](uint8_t b) { return b == 0; }));
}

TEST(OutOfRange, ColoursBeyondTheTableUseTheirLowBits) {
    // Only the low byte counts. On the CGA an index beyond the dither table is the plain colour
    // of its low two bits; lines and points take the low two bits; the EGA takes four.
    struct Case {
        const Adapter& adapter;
        uint16_t colour;
        uint8_t patterned;  // spans and text, at odd x
        uint8_t solid;      // lines and points
    };
    // For 0x0105 the low byte is 5, a dither: its odd columns show 3, while lines and points take
    // 5 & 3 = 1. Index 10 lies just past the table and gives 10 & 3 = 2 everywhere.
    const Case cases[] = {
        {cga, 10, 2, 2},     {cga, 0xFF, 3, 3},     {cga, 0x0105, 3, 1},
        {ega, 0x1F, 15, 15}, {ega, 0xFFFF, 15, 15}, {ega, 0x0104, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.adapter.name << " colour " << c.colour);
        auto g = game_on(c.adapter);
        hspan(*g, 0, 3, 0, c.colour);
        line(*g, 0, 2, 3, 4, c.colour);
        g->draw.pen_colour = c.colour;
        // The ground is black, so the CGA's OR and the EGA's XOR both leave the plain pen colour.
        video::plot_point(*g, 0, 10);
        video::draw_string(*g, 8, 16, c.colour, "I");
        // Column 1 is odd, where a dithered colour shows its second pixel. Column 0 would read 1
        // for colour 5 and could not be told from the solid result.
        EXPECT_EQ(video::read_pixel(*g, 1, 0), c.patterned);
        // Column 11 is the fourth pixel of the letter's cell, inside the stroke at the top of the
        // I, and odd like the column read above.
        EXPECT_EQ(video::read_pixel(*g, 11, 16), c.patterned);
        EXPECT_EQ(video::read_pixel(*g, 0, 2), c.solid);
        EXPECT_EQ(video::read_pixel(*g, 0, 10), c.solid);
    }
}

}  // namespace
