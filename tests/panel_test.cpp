// The instrument panel's artwork on both adapters: outlines, brackets, grid, columns, the message
// window, labels and scale dots, and the lamps drawn at flight start.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "cockpit/panel.hpp"
#include "data/lamp_table.hpp"
#include "pc/bios_font.hpp"
#include "shell/game.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"

namespace {

using Role = uint16_t ColourRoles::*;

struct Pixel {
    uint16_t x;
    uint16_t y;
    Role role;
};

constexpr Role panel = &ColourRoles::panel;
constexpr Role bracket = &ColourRoles::gauge_frame;
constexpr Role grid = &ColourRoles::grid_colour;
constexpr Role message = &ColourRoles::message;
constexpr Role black = &ColourRoles::instrument_black;

// The artwork alone, drawn onto the black screen of a fresh game.
template <class Check>
void on_both(Check check) {
    for (const uint8_t adapter : {'1', '2'}) {
        SCOPED_TRACE(adapter == '1' ? "CGA" : "EGA");
        auto g = std::make_unique<Game>();
        video::select_adapter(*g, adapter);
        cockpit::draw_panel_artwork(*g);
        check(*g);
    }
}

void expect_pixels(Game& g, std::initializer_list<Pixel> pixels) {
    for (const Pixel& p : pixels) {
        EXPECT_EQ(video::read_pixel(g, p.x, p.y), g.roles.*p.role)
            << "(" << p.x << "," << p.y << ")";
    }
}

}  // namespace

TEST(PanelArtwork, Outlines) {
    on_both([](Game& g) {
        expect_pixels(g, {
                             // The black band's lower edge, corner to corner.
                             {32, 0, panel},
                             {44, 12, panel},
                             {56, 24, panel},
                             {160, 24, panel},
                             {276, 12, panel},
                             {288, 0, panel},
                             {160, 23, black},
                             // The radar and map boxes.
                             {0, 160, panel},
                             {40, 180, panel},
                             {40, 198, panel},
                             {319, 160, panel},
                             {280, 198, panel},
                             {41, 180, black},
                             // The engine and rotor block with its cut corners.
                             {52, 124, panel},
                             {48, 140, panel},
                             {84, 120, panel},
                             {120, 144, panel},
                             {123, 163, panel},
                             {127, 150, panel},
                             {80, 167, panel},
                             {84, 160, panel},
                             {48, 164, panel},
                             {121, 150, black},
                             // The altitude and airspeed block.
                             {236, 120, panel},
                             {268, 124, panel},
                             {272, 144, panel},
                             {200, 144, panel},
                             {196, 164, panel},
                             {232, 167, panel},
                             {236, 160, panel},
                             {272, 164, panel},
                             {193, 150, panel},
                             // The centre block and the lines beside the message window.
                             {112, 124, panel},
                             {160, 128, panel},
                             {208, 124, panel},
                             {160, 160, panel},
                             {112, 195, panel},
                             {124, 192, panel},
                             {135, 192, panel},
                             {185, 192, panel},
                             {208, 195, panel},
                             {160, 129, black},
                             // The missile warning and target boxes.
                             {56, 172, panel},
                             {96, 185, panel},
                             {76, 197, panel},
                             {224, 185, panel},
                             {244, 172, panel},
                             {264, 190, panel},
                             {76, 185, black},
                         });
    });
}

TEST(PanelArtwork, BracketsGridColumnsAndMessageWindow) {
    on_both([](Game& g) {
        expect_pixels(g, {
                             // Small gauge 5's bracket and scale marks, and gauge 3's.
                             {16, 144, bracket},
                             {22, 144, bracket},
                             {16, 148, bracket},
                             {16, 152, bracket},
                             {24, 152, bracket},
                             {20, 146, bracket},
                             {20, 149, bracket},
                             {23, 144, black},
                             {18, 148, black},
                             {21, 146, black},
                             {38, 128, bracket},
                             {32, 136, bracket},
                             {40, 136, bracket},
                             // The map grid, four pixels a square.
                             {288, 168, grid},
                             {300, 180, grid},
                             {312, 192, grid},
                             {290, 180, grid},
                             {300, 190, grid},
                             {290, 170, black},
                             {310, 190, black},
                             {313, 180, black},
                             // The three indicator columns.
                             {169, 134, panel},
                             {173, 150, panel},
                             {179, 142, panel},
                             {185, 150, panel},
                             {189, 134, panel},
                             {174, 140, black},
                             {176, 140, black},
                             {190, 140, black},
                             {171, 133, black},
                             {171, 151, black},
                             // The message window: a frame around black.
                             {133, 165, message},
                             {186, 191, message},
                             {160, 165, message},
                             {133, 178, message},
                             {186, 178, message},
                             {160, 191, message},
                             {134, 166, black},
                             {160, 178, black},
                             {185, 190, black},
                         });
    });
}

TEST(PanelArtwork, LabelsInTheirCells) {
    struct Label {
        uint16_t x;
        uint16_t y;
        std::string_view text;
    };
    const Label labels[] = {
        {72, 0, "ATA"},   {72, 8, "TOW"},    {72, 16, "RKT"},   {160, 0, "9MM"},
        {160, 8, "M75"},  {160, 16, "CO2"},  {56, 128, "ENG"},  {72, 136, "RPM"},
        {56, 144, "ROT"}, {208, 128, "ALT"}, {224, 136, "AVI"}, {208, 144, "SPD"},
        {304, 128, "NN"}, {304, 136, "WW"},  {304, 144, "DF"},  {128, 152, "VSI"},
    };
    on_both([&](Game& g) {
        for (const Label& l : labels) {
            for (size_t i = 0; i < l.text.size(); ++i) {
                const auto code = static_cast<uint8_t>(l.text[i]);
                for (int row = 0; row < 8; ++row) {
                    const uint8_t bits = pc::rom_glyph_row(code, row);
                    for (int column = 0; column < 8; ++column) {
                        const auto x = static_cast<uint16_t>(l.x + 8 * i + column);
                        const auto y = static_cast<uint16_t>(l.y + row);
                        const uint16_t want =
                            (bits >> (7 - column)) & 1 ? g.roles.label : g.roles.frame_black;
                        ASSERT_EQ(video::read_pixel(g, x, y), want)
                            << l.text << " at (" << x << "," << y << ")";
                    }
                }
            }
        }
    });
}

TEST(PanelArtwork, ScaleDotsInTheirZoneColours) {
    constexpr Role alarm = &ColourRoles::alarm;
    constexpr Role caution = &ColourRoles::caution;
    constexpr Role normal = &ColourRoles::normal;
    constexpr Role zones[14] = {alarm,  alarm,  caution, caution, normal, normal, normal,
                                normal, normal, caution, caution, alarm,  alarm,  alarm};
    struct Origin {
        uint16_t x0;
        uint16_t y0;
    };
    const Origin scales[] = {{58, 121}, {58, 152}, {210, 121}, {210, 152}};
    on_both([&](Game& g) {
        // The three zone colours differ on both adapters, so a dot in the wrong zone shows.
        ASSERT_NE(g.roles.alarm, g.roles.caution);
        ASSERT_NE(g.roles.caution, g.roles.normal);
        ASSERT_NE(g.roles.alarm, g.roles.normal);
        for (const Origin& s : scales) {
            for (int k = 0; k < 14; ++k) {
                SCOPED_TRACE(testing::Message()
                             << "scale at " << s.x0 << "," << s.y0 << " tick " << k);
                const auto x = static_cast<uint16_t>(s.x0 + 4 * k);
                for (const int dy : {0, 1, 4, 5}) {
                    EXPECT_EQ(video::read_pixel(g, x, static_cast<uint16_t>(s.y0 + dy)),
                              g.roles.*zones[k]);
                }
                // The bar's two rows stay clear, and so do the gaps between ticks (beyond the last
                // one the block's outline comes).
                for (const int dy : {2, 3}) {
                    EXPECT_EQ(video::read_pixel(g, x, static_cast<uint16_t>(s.y0 + dy)), 0);
                }
                for (int dx = 1; dx <= 3 && k < 13; ++dx) {
                    EXPECT_EQ(video::read_pixel(g, static_cast<uint16_t>(x + dx), s.y0), 0);
                }
            }
        }
    });
}

TEST(PanelArtwork, EveryLampSitsOnClearBackground) {
    // Lamps are drawn over the artwork at flight start: none may cover a line or a label.
    on_both([](Game& g) {
        for (int n = 0; n < lamp_count; ++n) {
            for (int dy = 0; dy <= 3; ++dy) {
                for (int dx = 0; dx <= 4; ++dx) {
                    const auto x = static_cast<uint16_t>(lamp_table[2 * n] + dx);
                    const auto y = static_cast<uint16_t>(lamp_table[2 * n + 1] + dy);
                    EXPECT_EQ(video::read_pixel(g, x, y), 0) << "lamp " << n;
                }
            }
        }
    });
}

TEST(PanelInstruments, FlightStartDrawsEveryLampWithItsFlag) {
    // On the pad the four bar gauges read 0000 and light their low lamps; every other
    // instrument reads in range. Two beacons on the tuned frequency give the beacon lamp a flag
    // of 2, which draws it dark.
    on_both([](Game& g) {
        g.failures.lamp_flags[lamp_missile_alert] = 1;
        g.failures.beacon_lamp() = 2;
        cockpit::draw_all_instruments(g);
        for (int n = 0; n < lamp_count; ++n) {
            const bool lit = n == 30 || n == 32 || n == 38 || n == 40 || n == lamp_missile_alert;
            EXPECT_EQ(g.failures.lamp_flags[n] == 1, lit) << "lamp " << n;
            const uint16_t x = lamp_table[2 * n];
            const uint16_t y = lamp_table[2 * n + 1];
            // Lamps 0..5 are the weapons strip's own: lit while a store is empty, as all are.
            const bool shown_lit = lit || n < 6;
            const uint16_t corner = shown_lit ? g.roles.lamp_on : g.roles.lamp_frame;
            const uint16_t inside = shown_lit ? g.roles.lamp_on : g.roles.instrument_black;
            EXPECT_EQ(video::read_pixel(g, x, y), corner) << "lamp " << n;
            EXPECT_EQ(video::read_pixel(g, x + 2, y + 1), inside) << "lamp " << n;
        }
    });
}
