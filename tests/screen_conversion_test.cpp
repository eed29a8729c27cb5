// The frontends' table-driven screen conversion against the machine's own picture, and the
// snapshot that tells a host whether the screen changed.
#include <gtest/gtest.h>

#include <cstring>

#include <cstdint>
#include <memory>
#include <vector>

#include "frontends/common/pixel_rows.hpp"
#include "frontends/common/screen_conversion.hpp"
#include "pc/video_memory.hpp"

namespace {

// Every byte of the adapter's memory different from its neighbours, the same in every run.
void scribble(pc::VideoMemory& v, uint32_t seed) {
    // A xorshift generator: each call advances the parameter's own copy of the seed and returns
    // its bits 7 to 14. A seed of zero would stay zero and fill the memory with one value, so
    // callers pass a nonzero one.
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<uint8_t>(seed >> 7);
    };
    for (uint8_t& b : v.cga()) {
        b = next();
    }
    for (auto& plane : v.ega()) {
        for (uint8_t& b : plane) {
            b = next();
        }
    }
}

struct Case {
    const char* name;
    uint8_t mode;
    uint8_t page;
    uint8_t palette;     // CGA colour select: palette 0 or 1
    uint8_t background;  // CGA colour select: background and intensity
    uint8_t attribute;   // the text screen's cells
};

// Page 9 starts at 9 * 0x2000 = 0x12000, whose low 16 bits are 0x2000, the start of page 1.
// Background 0x11 is the intensity bit 0x10 plus colour 1. Attribute 0xFE is the blink bit,
// background 7 and foreground 14.
constexpr Case cases[] = {
    {"CGA palette 1", 4, 0, 1, 0x00, 0},
    {"CGA palette 0, bright, blue background", 4, 0, 0, 0x11, 0},
    {"EGA page 0", 0x0D, 0, 0, 0, 0},
    {"EGA page 1", 0x0D, 1, 0, 0, 0},
    {"EGA page 9: its 16-bit offset wraps to page 1", 0x0D, 9, 0, 0, 0},
    {"text, grey on black", 3, 0, 0, 0, 0x07},
    {"text, blinking bright on grey", 2, 0, 0, 0, 0xFE},
};

std::unique_ptr<pc::VideoMemory> screen_for(const Case& c) {
    auto v = std::make_unique<pc::VideoMemory>();
    v->set_mode(c.mode);
    // Filled after the mode is set, so the pattern stands whatever a mode set does to the memory.
    // Both CGA cases get the same seed, and so show the same bytes under different palettes.
    scribble(*v, 2463534242u + c.mode + c.page);
    v->select_page(c.page);
    v->set_cga_palette(0, c.background);
    v->set_cga_palette(1, c.palette);
    if (c.mode < 4) {
        v->clear_text(c.attribute);
        // Stops one cell short of a full screen: on a PC, teletype output into the last cell moves
        // the cursor past the end and scrolls the screen up.
        for (int i = 0; i < pc::text_columns * pc::text_rows - 1; ++i) {
            // 7 is odd, so i * 7 cut to a byte goes through all 256 codes before it repeats. Bell,
            // backspace, line feed and carriage return are acted on by teletype output instead of
            // printed, so 'x' takes their place; i = 1 is the first such cell.
            const uint8_t code = static_cast<uint8_t>(i * 7);
            v->write_teletype(code == 7 || code == 8 || code == 10 || code == 13 ? 'x' : code);
        }
    }
    return v;
}

TEST(ScreenConversion, EqualsTheMachinesPictureInEveryMode) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto v = screen_for(c);
        auto reference = std::make_unique<pc::IndexedImage>();
        v->render(*reference);

        const screen::ScreenFormat f = screen::screen_format(*v);
        // Fatal on a mismatch, because the buffers and loops below are sized by f while they index
        // the reference's pixels.
        ASSERT_EQ(f.width, reference->width);
        ASSERT_EQ(f.height, reference->height);
        EXPECT_EQ(f.colours, reference->colours);
        EXPECT_EQ(f.palette_rgb, reference->palette_rgb);

        // Rows wider than the picture: the bytes between them must stay as they were.
        constexpr uint8_t untouched = 0xA5;
        // The two pitches differ so that a conversion which assumes packed rows, or mixes them up,
        // fails. A width of 320 gives 323 bytes a row here and 325 pixels, passed as 1300 bytes,
        // below.
        const int index_pitch = f.width + 3;
        std::vector<uint8_t> indices(static_cast<size_t>(index_pitch) * f.height, untouched);
        screen::convert_indices(*v, indices.data(), index_pitch);
        const int pixel_pitch = f.width + 5;
        // The filler becomes the pixel 0x000000A5. Its alpha is zero, so a converted pixel, whose
        // alpha is 0xFF, can't be mistaken for it.
        std::vector<uint32_t> pixels(static_cast<size_t>(pixel_pitch) * f.height, untouched);
        const auto argb = screen::argb_pixels(f);
        screen::convert_pixels(*v, argb, pixels.data(), pixel_pitch * 4);

        for (int y = 0; y < f.height; ++y) {
            // Runs to the wider of the two pitches, so one pass covers the padding of both
            // buffers; the index buffer's rows end two columns earlier, hence the check on
            // index_pitch.
            for (int x = 0; x < pixel_pitch; ++x) {
                const bool inside = x < f.width;
                const uint8_t want = inside ? reference->pixels[y * f.width + x] : untouched;
                if (x < index_pitch) {
                    ASSERT_EQ(indices[y * index_pitch + x], want) << x << ',' << y;
                }
                ASSERT_EQ(pixels[y * pixel_pitch + x],
                          inside ? 0xFF000000u | reference->palette_rgb[want] : untouched)
                    << x << ',' << y;
            }
        }

        // The page's canvas takes the same colours as red, green, blue and alpha bytes.
        const auto rgba = screen::rgba_byte_pixels(f);
        // The bytes are compared in memory order, so the check holds whichever byte order the
        // processor has. All 16 entries must match, however many colours the mode uses.
        for (int i = 0; i < 16; ++i) {
            uint8_t bytes[4];
            std::memcpy(bytes, &rgba[i], 4);
            const uint32_t rgb = reference->palette_rgb[i];
            EXPECT_EQ(bytes[0], (rgb >> 16) & 0xFF) << i;
            EXPECT_EQ(bytes[1], (rgb >> 8) & 0xFF) << i;
            EXPECT_EQ(bytes[2], rgb & 0xFF) << i;
            EXPECT_EQ(bytes[3], 0xFF) << i;
        }
    }
}

// Each take compares with the picture of the take before it and then remembers the new one. The
// steps therefore depend on their order, and a second take with nothing done between must return
// false.
TEST(ScreenSnapshot, ReportsOnlyChangesTheMonitorShows) {
    auto v = std::make_unique<pc::VideoMemory>();
    auto s = std::make_unique<screen::ScreenSnapshot>();
    EXPECT_TRUE(s->take(*v)) << "the first picture";
    EXPECT_FALSE(s->take(*v));

    v->write_teletype('A');
    EXPECT_TRUE(s->take(*v)) << "a character printed";
    EXPECT_FALSE(s->take(*v));

    v->set_mode(0x0D);
    EXPECT_TRUE(s->take(*v)) << "a mode set, even to a black screen";
    // Page 1 begins at 0x2000 in each plane, so this is its row 2, byte 20 (100 = 2 * 40 + 20),
    // while page 0 is on show.
    v->ega()[2][0x2000 + 100] = 0x80;  // the page the game draws on, not the one shown
    EXPECT_FALSE(s->take(*v));
    v->select_page(1);
    EXPECT_TRUE(s->take(*v)) << "the other page shown";
    // A page shows 200 rows of 40 bytes, 8000 of its 8192, so offset 7999 is the end of row 199.
    v->ega()[3][0x2000 + 7999] = 1;  // the last byte of the page
    EXPECT_TRUE(s->take(*v));

    v->set_mode(4);
    EXPECT_TRUE(s->take(*v));
    // Counts as a change only if mode 4 comes up with the other palette.
    v->set_cga_palette(1, 0);
    EXPECT_TRUE(s->take(*v)) << "the palette switched";
    v->set_cga_palette(0, 0x10);
    EXPECT_TRUE(s->take(*v)) << "the intensity switched";
    // The shown odd rows end at 8192 + 7999 = 16191, so no pixel shows this byte, yet the take is
    // expected to return true. The changed rows for such a write are empty, as the table in the
    // next test has it.
    v->cga()[16383] = 3;
    EXPECT_TRUE(s->take(*v));

    s->forget();
    EXPECT_TRUE(s->take(*v)) << "forgotten, as after a lost texture";
}

// Each way this processor can convert rows gives the portable way's pixels: every page of the
// planes, rows from anywhere to anywhere, and nothing written outside them.
// A host that keeps its picture and converts only the rows the snapshot says changed shows, after
// every change, what converting the whole screen shows; and the rows are no more than changed.
TEST(ScreenSnapshot, ChangedRowsKeepAPictureWhole) {
    enum class Change { none, ega_byte, cga_byte, page, cga_palette, mode, text };
    struct Step {
        const char* what;
        Change change;
        int where;  // the plane and offset (plane * 0x10000 + offset), CGA offset, page or mode
        uint8_t value;
        // Half-open. {200, 200} means the take reports a change but no row needs converting, which
        // differs from {0, 0}, where the take itself returns false.
        screen::Rows rows;  // what the snapshot must report; {0, 0} for "no change"
    };
    constexpr int plane = 0x10000;
    // The steps build on one another, and one that expects a change needs a value unlike the byte
    // already there. EGA rows are offset / 40: 400 is row 10. CGA memory holds even rows first and
    // odd rows from 8192: 80 * 3 + 79 is row 6, and 8192 + 80 * 99 + 79 is row 2 * 99 + 1 = 199.
    // Text cells are 8 rows high, so cell row 3 covers rows 24 to 31.
    constexpr Step steps[] = {
        {"the first picture", Change::none, 0, 0, {0, 200}},
        {"nothing changed", Change::none, 0, 0, {0, 0}},
        {"a byte in row 57, plane 2", Change::ega_byte, 2 * plane + 40 * 57 + 3, 0x5A, {57, 58}},
        {"the page's first byte", Change::ega_byte, 0, 0x81, {0, 1}},
        {"the page's last byte, plane 3", Change::ega_byte, 3 * plane + 7999, 0x7E, {199, 200}},
        {"the same value written again", Change::ega_byte, 3 * plane + 7999, 0x7E, {0, 0}},
        {"the page the game draws on", Change::ega_byte, 1 * plane + 0x2000 + 400, 0x11, {0, 0}},
        {"the other page shown", Change::page, 1, 0, {0, 200}},
        {"row 10 of plane 1, on page 1",
         Change::ega_byte,
         1 * plane + 0x2000 + 400,
         0x22,
         {10, 11}},
        {"CGA", Change::mode, 4, 0, {0, 200}},
        {"an even row's byte", Change::cga_byte, 80 * 3 + 79, 0x1B, {6, 7}},
        {"the first odd row", Change::cga_byte, 8192 + 5, 0xE4, {1, 2}},
        {"the last odd row", Change::cga_byte, 8192 + 80 * 99 + 79, 0x39, {199, 200}},
        {"memory past the shown rows", Change::cga_byte, 16383, 0x99, {200, 200}},
        {"the palette", Change::cga_palette, 0, 0, {0, 200}},
        {"EGA again, page 1", Change::mode, 0x0D, 0, {0, 200}},
        {"text", Change::mode, 3, 0, {0, 200}},
        {"a character in the fourth row of cells", Change::text, 3 * 80 + 9, 'Q', {24, 32}},
    };

    auto v = std::make_unique<pc::VideoMemory>();
    v->set_mode(0x0D);
    scribble(*v, 521288629u);
    auto s = std::make_unique<screen::ScreenSnapshot>();
    // Wide enough for 80 text columns of 8 pixels. The narrower modes use the left half of the
    // same buffers, so the kept picture carries over from mode to mode.
    constexpr int pitch_pixels = 640;
    std::vector<uint32_t> kept(pitch_pixels * 200, 0);
    std::vector<uint32_t> whole(pitch_pixels * 200, 0);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        switch (step.change) {
            case Change::none:
                break;
            case Change::ega_byte:
                // Undoes the packing in the table: 2 * plane + 2283 is plane 2, offset 2283.
                v->ega()[step.where / plane][step.where % plane] = step.value;
                break;
            case Change::cga_byte:
                v->cga()[step.where] = step.value;
                break;
            case Change::page:
                v->select_page(static_cast<uint8_t>(step.where));
                break;
            case Change::cga_palette:
                v->set_cga_palette(1, v->cga_palette() ^ 1);
                break;
            case Change::mode: {
                // The page is put back after the mode set, so that the second EGA step shows page
                // 1 again whatever the mode set does to the page.
                const uint8_t page = v->page();
                v->set_mode(static_cast<uint8_t>(step.where));
                scribble(*v, 521288629u + step.where);
                v->select_page(page);
                break;
            }
            case Change::text:
                v->text_cell(step.where / 80, step.where % 80).code = step.value;
                break;
        }
        // The take must come before changed_rows, which describes the change this take found.
        const bool changed = s->take(*v);
        ASSERT_EQ(changed, step.rows.end != 0);
        if (!changed) {
            continue;
        }
        const screen::Rows rows = s->changed_rows();
        EXPECT_EQ(rows.first, step.rows.first);
        EXPECT_EQ(rows.end, step.rows.end);
        const auto colours = screen::argb_pixels(screen::screen_format(*v));
        if (!rows.empty()) {
            // The destination is the first row to convert, not the top of the picture: for rows 57
            // to 58 it is 57 * 640 pixels in.
            screen::convert_pixels(*v, colours, kept.data() + rows.first * pitch_pixels,
                                   pitch_pixels * 4, rows);
        }
        screen::convert_pixels(*v, colours, whole.data(), pitch_pixels * 4);
        // A row that changed but was left out of the reported range still holds its old pixels in
        // the kept picture, and shows up here.
        ASSERT_EQ(kept, whole);
    }
}

TEST(PixelRows, EveryWayGivesThePortablePixels) {
    auto v = std::make_unique<pc::VideoMemory>();
    scribble(*v, 88172645u);
    std::array<uint32_t, 16> colours{};
    for (int i = 0; i < 16; ++i) {
        // Both terms grow with i and the sum stays below 2^32, so the colours rise strictly from
        // 0x0121374D. All are below the filler 0xDEADBEEF, so a written pixel never looks
        // untouched.
        colours[i] = 0x01000000u * (i + 1) + 0x00030507u * (i * 37 + 11);  // no two alike
    }
    struct Rows {
        int first;
        int end;
    };
    // Half-open ranges: the whole picture, its first and last rows, a single odd row, a stretch
    // starting on an odd row, and an empty range that must write nothing.
    constexpr Rows ranges[] = {{0, 200}, {0, 1}, {199, 200}, {57, 143}, {1, 2}, {80, 80}};
    constexpr uint32_t untouched = 0xDEADBEEF;
    constexpr int pitch_pixels = 320 + 3;  // rows wider than the picture
    std::vector<uint32_t> want(pitch_pixels * 200);
    std::vector<uint32_t> got(pitch_pixels * 200);
    ASSERT_GE(screen::row_conversion_count(), 1);
    if (screen::row_conversion_count() == 1) {
        GTEST_SKIP() << "this processor has only the portable way: nothing to compare it with";
    }
    const screen::RowConversion& portable = screen::row_conversion(0);
    for (int way = 1; way < screen::row_conversion_count(); ++way) {
        const screen::RowConversion& c = screen::row_conversion(way);
        SCOPED_TRACE(c.name);
        for (const Rows& r : ranges) {
            SCOPED_TRACE(testing::Message() << "rows " << r.first << " to " << r.end);
            // Page -1 stands for the CGA memory. The eight EGA pages of 0x2000 bytes together span
            // 64 KiB of each plane.
            for (int page = -1; page < 8; ++page) {
                // Both buffers are refilled for every range and page, so pixels left by an earlier
                // conversion can't hide a row that was not written.
                std::fill(want.begin(), want.end(), untouched);
                std::fill(got.begin(), got.end(), untouched);
                if (page < 0) {
                    portable.cga(v->cga().data(), r.first, r.end, colours.data(),
                                 want.data() + r.first * pitch_pixels, pitch_pixels * 4);
                    c.cga(v->cga().data(), r.first, r.end, colours.data(),
                          got.data() + r.first * pitch_pixels, pitch_pixels * 4);
                } else {
                    screen::EgaPage p;
                    for (int k = 0; k < 4; ++k) {
                        // Points at the start of the page, not at the first row wanted: the
                        // conversion gets r.first and finds the row itself, while the destination
                        // is already moved to that row.
                        p.planes[k] = v->ega()[k].data() + page * 0x2000;
                    }
                    portable.ega(p, r.first, r.end, colours.data(),
                                 want.data() + r.first * pitch_pixels, pitch_pixels * 4);
                    c.ega(p, r.first, r.end, colours.data(), got.data() + r.first * pitch_pixels,
                          pitch_pixels * 4);
                }
                // Compares the whole buffers, so a write into the three padding pixels or into a
                // row outside the range fails too, unless the portable way makes the same one.
                ASSERT_EQ(got, want) << (page < 0 ? "CGA" : "EGA page ") << page;
            }
        }
    }
}

}  // namespace
