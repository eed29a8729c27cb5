// The visible screen converted with tables into a caller's buffer: palette indices or pixels.
#include "frontends/common/screen_conversion.hpp"

#include <algorithm>
#include <cstring>

#include "frontends/common/pixel_rows.hpp"
#include "pc/bios_font.hpp"

namespace screen {

namespace {

constexpr int screen_height = 200;

// std::bit_cast: the compilers all have it, the C++ library of Debian's Emscripten (3.1.6) does
// not yet.
template <typename To, typename From>
constexpr To bits_as(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

// The eight pixels of a byte, leftmost (bit 7) first: byte i of the word is bit 7 - i, as 0 or 1.
constexpr std::array<uint64_t, 256> make_spread() {
    std::array<uint64_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        std::array<uint8_t, 8> pixels{};
        for (int i = 0; i < 8; ++i) {
            pixels[i] = static_cast<uint8_t>((b >> (7 - i)) & 1);
        }
        t[b] = bits_as<uint64_t>(pixels);
    }
    return t;
}
constexpr std::array<uint64_t, 256> spread = make_spread();

// The four pixels of a CGA byte, leftmost (bits 7-6) first, one byte each.
constexpr std::array<uint32_t, 256> make_cga_quads() {
    std::array<uint32_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        std::array<uint8_t, 4> pixels{};
        for (int i = 0; i < 4; ++i) {
            pixels[i] = static_cast<uint8_t>((b >> (6 - 2 * i)) & 3);
        }
        t[b] = bits_as<uint32_t>(pixels);
    }
    return t;
}
constexpr std::array<uint32_t, 256> cga_quads = make_cga_quads();

int cga_row(int y) {
    return (y & 1) * 8192 + (y >> 1) * 80;
}

// Where the visible page begins in each plane; offsets are 16-bit, so a page wraps in the plane.
int ega_start(const pc::VideoMemory& video) {
    return (video.page() * 0x2000) & 0xFFFF;
}

// The eight colour numbers of the EGA byte at `offset`, one byte each, leftmost first.
uint64_t ega_octet(const pc::VideoMemory& video, int offset) {
    const auto& planes = video.ega();
    return spread[planes[0][offset]] | (spread[planes[1][offset]] << 1) |
           (spread[planes[2][offset]] << 2) | (spread[planes[3][offset]] << 3);
}

// The visible page never runs past a plane's end: it begins on a multiple of 0x2000 no higher
// than 0xE000, and its 8,000 bytes end before 0x10000.
EgaPage ega_page(const pc::VideoMemory& video) {
    const int start = ega_start(video);
    EgaPage page;
    for (int k = 0; k < 4; ++k) {
        page.planes[k] = video.ega()[k].data() + start;
    }
    return page;
}

// Where two runs of `n` bytes first differ (n when they do not), and last differ (-1 when not):
// the C library's comparison a block at a time, then byte by byte within the block.
constexpr int compared_block = 256;

int first_difference(const uint8_t* a, const uint8_t* b, int n) {
    int i = 0;
    while (i + compared_block <= n && std::memcmp(a + i, b + i, compared_block) == 0) {
        i += compared_block;
    }
    while (i < n && a[i] == b[i]) {
        ++i;
    }
    return i;
}

int last_difference(const uint8_t* a, const uint8_t* b, int n) {
    int i = n;
    while (i >= compared_block &&
           std::memcmp(a + i - compared_block, b + i - compared_block, compared_block) == 0) {
        i -= compared_block;
    }
    while (i > 0 && a[i - 1] == b[i - 1]) {
        --i;
    }
    return i - 1;
}

uint8_t* row_bytes(void* out, int pitch, int y) {
    return static_cast<uint8_t*>(out) + static_cast<std::ptrdiff_t>(pitch) * y;
}

}  // namespace

ScreenFormat screen_format(const pc::VideoMemory& video) {
    ScreenFormat f;
    if (video.mode() == 4) {
        f.width = 320;
        f.height = 200;
        f.colours = 4;
        const uint8_t background = video.cga_background();
        f.palette_rgb[0] = pc::ega_default_rgb[background & 0x0F];
        // Palette 1 is cyan, magenta, light grey; palette 0 green, red, brown; the intensity bit
        // of the background value brightens all three.
        static constexpr uint8_t palette_colours[2][3] = {{2, 4, 6}, {3, 5, 7}};
        const int bright = (background & 0x10) != 0 ? 8 : 0;
        for (int i = 1; i < 4; ++i) {
            f.palette_rgb[i] =
                pc::ega_default_rgb[palette_colours[video.cga_palette() & 1][i - 1] + bright];
        }
        return f;
    }
    f.width = video.mode() == 0x0D ? 320 : 640;
    f.height = 200;
    f.colours = 16;
    f.palette_rgb = pc::ega_default_rgb;
    return f;
}

void convert_indices(const pc::VideoMemory& video, uint8_t* out, int pitch) {
    if (video.mode() == 4) {
        const auto& cga = video.cga();
        for (int y = 0; y < 200; ++y) {
            const uint8_t* in = &cga[cga_row(y)];
            uint8_t* row = row_bytes(out, pitch, y);
            for (int x = 0; x < 80; ++x) {
                std::memcpy(row + 4 * x, &cga_quads[in[x]], 4);
            }
        }
        return;
    }
    if (video.mode() == 0x0D) {
        const int start = ega_start(video);
        for (int y = 0; y < 200; ++y) {
            uint8_t* row = row_bytes(out, pitch, y);
            for (int x = 0; x < 40; ++x) {
                const uint64_t octet = ega_octet(video, (start + 40 * y + x) & 0xFFFF);
                std::memcpy(row + 8 * x, &octet, 8);
            }
        }
        return;
    }
    // The text screen, 80 x 25 cells of the ROM's 8 x 8 characters.
    for (int text_row = 0; text_row < pc::text_rows; ++text_row) {
        for (int column = 0; column < pc::text_columns; ++column) {
            const pc::TextCell& cell = video.text_cell(text_row, column);
            const uint64_t fg = (cell.attribute & 0x0F) * 0x0101010101010101ull;
            const uint64_t bg = ((cell.attribute >> 4) & 0x07) * 0x0101010101010101ull;
            for (int r = 0; r < 8; ++r) {
                const uint64_t ink = spread[pc::rom_glyph_row(cell.code, r)] * 0xFF;
                const uint64_t octet = (fg & ink) | (bg & ~ink);
                std::memcpy(row_bytes(out, pitch, text_row * 8 + r) + 8 * column, &octet, 8);
            }
        }
    }
}

void convert_pixels(const pc::VideoMemory& video, const std::array<uint32_t, 16>& pixel_of_colour,
                    uint32_t* out, int pitch) {
    convert_pixels(video, pixel_of_colour, out, pitch, Rows{0, screen_height});
}

void convert_pixels(const pc::VideoMemory& video, const std::array<uint32_t, 16>& pixel_of_colour,
                    uint32_t* out, int pitch, Rows rows) {
    const int first = std::max(rows.first, 0);
    const int end = std::min(rows.end, screen_height);
    if (end <= first) {
        return;
    }
    if (video.mode() == 4) {
        fastest_row_conversion().cga(video.cga().data(), first, end, pixel_of_colour.data(), out,
                                     pitch);
        return;
    }
    if (video.mode() == 0x0D) {
        fastest_row_conversion().ega(ega_page(video), first, end, pixel_of_colour.data(), out,
                                     pitch);
        return;
    }
    for (int y = first; y < end; ++y) {
        const int text_row = y / 8;
        const int r = y % 8;
        uint32_t* o = reinterpret_cast<uint32_t*>(row_bytes(out, pitch, y - first));
        for (int column = 0; column < pc::text_columns; ++column) {
            const pc::TextCell& cell = video.text_cell(text_row, column);
            const uint32_t fg = pixel_of_colour[cell.attribute & 0x0F];
            const uint32_t bg = pixel_of_colour[(cell.attribute >> 4) & 0x07];
            const uint8_t bits = pc::rom_glyph_row(cell.code, r);
            for (int c = 0; c < 8; ++c) {
                o[8 * column + c] = ((bits >> (7 - c)) & 1) != 0 ? fg : bg;
            }
        }
    }
}

std::array<uint32_t, 16> argb_pixels(const ScreenFormat& format) {
    std::array<uint32_t, 16> pixels{};
    for (int i = 0; i < 16; ++i) {
        pixels[i] = 0xFF000000u | format.palette_rgb[i];
    }
    return pixels;
}

std::array<uint32_t, 16> rgba_byte_pixels(const ScreenFormat& format) {
    std::array<uint32_t, 16> pixels = argb_pixels(format);
    for (uint32_t& p : pixels) {
        p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);  // red and blue swap
    }
    return pixels;
}

bool ScreenSnapshot::take(const pc::VideoMemory& video) {
    // The mode, the palette and the page first, then the memory the monitor scans, compared
    // where it lies and copied only when it differs.
    const uint8_t header[header_bytes] = {video.mode(), video.cga_palette(), video.cga_background(),
                                          video.page()};
    std::array<Piece, 4> pieces{};
    int count = 0;
    if (video.mode() == 4) {
        // Each bank on its own: the even rows, then the odd ones.
        for (int bank = 0; bank < 2; ++bank) {
            pieces[count++] = {
                video.cga().data() + bank * cga_bank_bytes, cga_bank_bytes, 80, 2, bank, 1};
        }
    } else if (video.mode() == 0x0D) {
        const EgaPage page = ega_page(video);
        for (const uint8_t* plane : page.planes) {
            pieces[count++] = {plane, ega_page_bytes, 40, 1, 0, 1};
        }
    } else {
        int n = 0;
        for (int row = 0; row < pc::text_rows; ++row) {
            for (int column = 0; column < pc::text_columns; ++column) {
                const pc::TextCell& cell = video.text_cell(row, column);
                text_[n++] = cell.code;
                text_[n++] = cell.attribute;
            }
        }
        pieces[count++] = {text_.data(), n, 2 * pc::text_columns, 8, 0, 8};  // a row of cells
    }
    int size = header_bytes;
    for (int i = 0; i < count; ++i) {
        size += pieces[i].size;
    }
    if (!valid_ || size != size_ || std::memcmp(header, kept_.data(), header_bytes) != 0) {
        changed_rows_ = Rows{0, screen_height};
        std::memcpy(kept_.data(), header, header_bytes);
        for (int i = 0, at = header_bytes; i < count; at += pieces[i++].size) {
            std::memcpy(&kept_[at], pieces[i].bytes, pieces[i].size);
        }
        size_ = size;
        valid_ = true;
        return true;
    }
    // The same mode, palette and page: the rows from the first difference to the last, and only
    // the bytes between those two kept anew.
    Rows rows{screen_height, 0};
    for (int i = 0, at = header_bytes; i < count; at += pieces[i++].size) {
        const Piece& p = pieces[i];
        uint8_t* kept = &kept_[at];
        if (std::memcmp(p.bytes, kept, p.size) == 0) {
            continue;
        }
        const int first = first_difference(p.bytes, kept, p.size);
        const int last = last_difference(p.bytes, kept, p.size);
        std::memcpy(kept + first, p.bytes + first, last + 1 - first);
        rows.first = std::min(rows.first, first / p.row_bytes * p.row_step + p.row_offset);
        rows.end =
            std::max(rows.end, last / p.row_bytes * p.row_step + p.row_offset + p.row_height);
    }
    if (rows.end == 0) {
        return false;
    }
    // A CGA bank's last 192 bytes are not shown: a change there changes no row.
    changed_rows_ = Rows{std::min(rows.first, screen_height), std::min(rows.end, screen_height)};
    return true;
}

}  // namespace screen
