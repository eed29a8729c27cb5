// Rows of the graphics screens' memory turned into 32-bit pixels, in each of the ways this
// processor can.
#include "frontends/common/pixel_rows.hpp"

#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && !defined(__EMSCRIPTEN__)
#define HOVERLANCE_X86_ROWS 1
#include <immintrin.h>
// GCC 12's AVX-512 headers start some results from a deliberately undefined value, which its
// own uninitialised-value warning then reports where they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace screen {

namespace {

constexpr int ega_row_bytes = 40;
constexpr int cga_row_bytes = 80;

uint32_t* row_pixels(uint32_t* out, std::ptrdiff_t pitch, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + pitch * y);
}

const uint8_t* cga_row(const uint8_t* memory, int y) {
    return memory + (y & 1) * 8192 + (y >> 1) * cga_row_bytes;
}

// The four pixel pairs of a plane's byte, leftmost first: byte j holds the bit of pixel 2j in
// bit 0 and that of pixel 2j + 1 in bit 4; plane k's bits go k places higher.
constexpr std::array<uint32_t, 256> make_plane_pairs() {
    std::array<uint32_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        uint32_t v = 0;
        for (int j = 0; j < 4; ++j) {
            const uint32_t left = (b >> (7 - 2 * j)) & 1;
            const uint32_t right = (b >> (6 - 2 * j)) & 1;
            v |= (left | (right << 4)) << (8 * j);
        }
        t[b] = v;
    }
    return t;
}
constexpr std::array<uint32_t, 256> plane_pairs = make_plane_pairs();

void ega_rows_portable(const EgaPage& page, int first, int end, const uint32_t* colours,
                       uint32_t* out, std::ptrdiff_t pitch) {
    // Two neighbouring pixels at a time: their colour numbers side by side make a byte, and the
    // byte looks up both pixels at once.
    std::array<uint64_t, 256> pairs;
    for (int i = 0; i < 256; ++i) {
        const uint32_t two[2] = {colours[i & 15], colours[i >> 4]};
        std::memcpy(&pairs[i], two, 8);
    }
    for (int y = first; y < end; ++y) {
        uint32_t* row = row_pixels(out, pitch, y - first);
        const int at = ega_row_bytes * y;
        for (int x = 0; x < ega_row_bytes; ++x) {
            const uint32_t four = plane_pairs[page.planes[0][at + x]] |
                                  (plane_pairs[page.planes[1][at + x]] << 1) |
                                  (plane_pairs[page.planes[2][at + x]] << 2) |
                                  (plane_pairs[page.planes[3][at + x]] << 3);
            const uint64_t octet[4] = {pairs[four & 0xFF], pairs[(four >> 8) & 0xFF],
                                       pairs[(four >> 16) & 0xFF], pairs[four >> 24]};
            std::memcpy(row + 8 * x, octet, 32);
        }
    }
}

void cga_rows_portable(const uint8_t* memory, int first, int end, const uint32_t* colours,
                       uint32_t* out, std::ptrdiff_t pitch) {
    // The four pixels of every CGA byte, looked up once for this palette.
    std::array<std::array<uint32_t, 4>, 256> quads;
    for (int b = 0; b < 256; ++b) {
        for (int i = 0; i < 4; ++i) {
            quads[b][i] = colours[(b >> (6 - 2 * i)) & 3];
        }
    }
    for (int y = first; y < end; ++y) {
        const uint8_t* in = cga_row(memory, y);
        uint32_t* row = row_pixels(out, pitch, y - first);
        for (int x = 0; x < cga_row_bytes; ++x) {
            std::memcpy(row + 4 * x, quads[in[x]].data(), 16);
        }
    }
}

#ifdef HOVERLANCE_X86_ROWS

// Four CGA bytes, sixteen pixels, as one word for the wide ways to shift lane by lane.
int cga_four_bytes(const uint8_t* at) {
    uint32_t four;
    std::memcpy(&four, at, 4);
    return static_cast<int>(four);
}

// Eight columns' bytes of each of the four planes, from `offset` on: the start of every wide way.
struct PlaneBytes {
    __m128i plane[4];
};

[[gnu::always_inline]] inline PlaneBytes plane_bytes(const EgaPage& page, int offset) {
    PlaneBytes p;
    for (int k = 0; k < 4; ++k) {
        p.plane[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(page.planes[k] + offset));
    }
    return p;
}

// Eight pixels a column, a column at a time: the column's four plane bytes side by side in a
// word, each pixel's lane shifted so that its bit of every plane is at the bottom of a byte; a
// multiplication gathers the four bits into the colour number, which picks the pixel from the
// palette's two halves.
__attribute__((target("avx2"))) void ega_rows_avx2(const EgaPage& page, int first, int end,
                                                   const uint32_t* colours, uint32_t* out,
                                                   std::ptrdiff_t pitch) {
    const __m256i low_colours = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours));
    const __m256i high_colours = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours + 8));
    const __m256i shifts = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256i bottom_bits = _mm256_set1_epi32(0x01010101);
    // Bits 0, 8, 16 and 24 times this land at bits 24 to 27 and nothing carries into them.
    const __m256i gather = _mm256_set1_epi32(0x01020408);
    alignas(16) uint32_t words[ega_row_bytes];
    for (int y = first; y < end; ++y) {
        const int at = ega_row_bytes * y;
        for (int x = 0; x < ega_row_bytes; x += 8) {
            const PlaneBytes p = plane_bytes(page, at + x);
            const __m128i p01 = _mm_unpacklo_epi8(p.plane[0], p.plane[1]);
            const __m128i p23 = _mm_unpacklo_epi8(p.plane[2], p.plane[3]);
            _mm_store_si128(reinterpret_cast<__m128i*>(words + x), _mm_unpacklo_epi16(p01, p23));
            _mm_store_si128(reinterpret_cast<__m128i*>(words + x + 4),
                            _mm_unpackhi_epi16(p01, p23));
        }
        uint32_t* row = row_pixels(out, pitch, y - first);
        for (int x = 0; x < ega_row_bytes; ++x) {
            __m256i v = _mm256_set1_epi32(static_cast<int>(words[x]));
            v = _mm256_and_si256(_mm256_srlv_epi32(v, shifts), bottom_bits);
            v = _mm256_srli_epi32(_mm256_mullo_epi32(v, gather), 24);
            const __m256i low = _mm256_permutevar8x32_epi32(low_colours, v);
            const __m256i high = _mm256_permutevar8x32_epi32(high_colours, v);
            const __m256 pixels =
                _mm256_blendv_ps(_mm256_castsi256_ps(low), _mm256_castsi256_ps(high),
                                 _mm256_castsi256_ps(_mm256_slli_epi32(v, 28)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + 8 * x),
                                _mm256_castps_si256(pixels));
        }
    }
}

// Sixteen pixels a step: four bytes, each lane shifted so that its pixel's two bits are at the
// bottom; the palette is repeated so that the bits above them pick the same colour.
__attribute__((target("avx2"))) void cga_rows_avx2(const uint8_t* memory, int first, int end,
                                                   const uint32_t* colours, uint32_t* out,
                                                   std::ptrdiff_t pitch) {
    const __m256i palette = _mm256_setr_epi32(
        static_cast<int>(colours[0]), static_cast<int>(colours[1]), static_cast<int>(colours[2]),
        static_cast<int>(colours[3]), static_cast<int>(colours[0]), static_cast<int>(colours[1]),
        static_cast<int>(colours[2]), static_cast<int>(colours[3]));
    const __m256i first_shifts = _mm256_setr_epi32(6, 4, 2, 0, 14, 12, 10, 8);
    const __m256i second_shifts = _mm256_setr_epi32(22, 20, 18, 16, 30, 28, 26, 24);
    for (int y = first; y < end; ++y) {
        const uint8_t* in = cga_row(memory, y);
        uint32_t* row = row_pixels(out, pitch, y - first);
        for (int x = 0; x < cga_row_bytes; x += 4) {
            const __m256i v = _mm256_set1_epi32(cga_four_bytes(in + x));
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(row + 4 * x),
                _mm256_permutevar8x32_epi32(palette, _mm256_srlv_epi32(v, first_shifts)));
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(row + 4 * x + 8),
                _mm256_permutevar8x32_epi32(palette, _mm256_srlv_epi32(v, second_shifts)));
        }
    }
}

// Sixty-four pixels a step: eight columns' plane bytes make eight 8 x 8 matrices of bits (a
// plane a row), and one affine step transposes them all into a colour number a byte; each
// sixteen of those look the whole palette up at once.
__attribute__((target("avx512f,avx512bw,gfni"))) void ega_rows_avx512(const EgaPage& page,
                                                                      int first, int end,
                                                                      const uint32_t* colours,
                                                                      uint32_t* out,
                                                                      std::ptrdiff_t pitch) {
    const __m512i palette = _mm512_loadu_si512(colours);
    // Byte j of each word is the bit of pixel j in its plane bytes (bit 7 - j).
    const __m512i pixel_bits = _mm512_set1_epi64(0x0102040810204080);
    for (int y = first; y < end; ++y) {
        const int at = ega_row_bytes * y;
        uint32_t* row = row_pixels(out, pitch, y - first);
        for (int x = 0; x < ega_row_bytes; x += 8) {
            const PlaneBytes p = plane_bytes(page, at + x);
            // Each column's word holds plane 3 to plane 0 in its top four bytes: the affine
            // step reads the matrix's rows from the top byte down, so plane k lands in bit k.
            const __m128i p32 = _mm_unpacklo_epi8(p.plane[3], p.plane[2]);
            const __m128i p10 = _mm_unpacklo_epi8(p.plane[1], p.plane[0]);
            const __m256i columns =
                _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi16(p32, p10)),
                                        _mm_unpackhi_epi16(p32, p10), 1);
            const __m512i matrices = _mm512_slli_epi64(_mm512_cvtepu32_epi64(columns), 32);
            const __m512i numbers = _mm512_gf2p8affine_epi64_epi8(pixel_bits, matrices, 0);
            uint32_t* o = row + 8 * x;
            _mm512_storeu_si512(
                o, _mm512_permutexvar_epi32(_mm512_cvtepu8_epi32(_mm512_castsi512_si128(numbers)),
                                            palette));
            _mm512_storeu_si512(
                o + 16, _mm512_permutexvar_epi32(
                            _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(numbers, 1)), palette));
            _mm512_storeu_si512(
                o + 32, _mm512_permutexvar_epi32(
                            _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(numbers, 2)), palette));
            _mm512_storeu_si512(
                o + 48, _mm512_permutexvar_epi32(
                            _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(numbers, 3)), palette));
        }
    }
}

// Sixteen pixels a step, four bytes shifted lane by lane as on AVX2, the palette repeated four
// times over.
__attribute__((target("avx512f"))) void cga_rows_avx512(const uint8_t* memory, int first, int end,
                                                        const uint32_t* colours, uint32_t* out,
                                                        std::ptrdiff_t pitch) {
    const __m512i palette =
        _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(colours)));
    const __m512i shifts =
        _mm512_setr_epi32(6, 4, 2, 0, 14, 12, 10, 8, 22, 20, 18, 16, 30, 28, 26, 24);
    for (int y = first; y < end; ++y) {
        const uint8_t* in = cga_row(memory, y);
        uint32_t* row = row_pixels(out, pitch, y - first);
        for (int x = 0; x < cga_row_bytes; x += 4) {
            const __m512i v = _mm512_set1_epi32(cga_four_bytes(in + x));
            _mm512_storeu_si512(row + 4 * x,
                                _mm512_permutexvar_epi32(_mm512_srlv_epi32(v, shifts), palette));
        }
    }
}

#endif

struct Ways {
    std::array<RowConversion, 3> ways{};
    int count = 0;
};

Ways ways_here() {
    Ways w;
    w.ways[w.count++] = {"portable", ega_rows_portable, cga_rows_portable};
#ifdef HOVERLANCE_X86_ROWS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        w.ways[w.count++] = {"avx2", ega_rows_avx2, cga_rows_avx2};
    }
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("gfni")) {
        w.ways[w.count++] = {"avx512", ega_rows_avx512, cga_rows_avx512};
    }
#endif
    return w;
}

const Ways& ways() {
    static const Ways w = ways_here();
    return w;
}

}  // namespace

int row_conversion_count() {
    return ways().count;
}

const RowConversion& row_conversion(int way) {
    return ways().ways[way];
}

const RowConversion& fastest_row_conversion() {
    return ways().ways[ways().count - 1];
}

}  // namespace screen
