// Sharp scaling on the processor, for a renderer with no graphics card behind it.
#include "frontends/sdl/sharp_scaler.hpp"

#include <algorithm>
#include <cstring>

namespace sdl_frontend {

namespace {

// `weight` 256ths of `b` and the rest of `a`, each byte rounded; two bytes at a time, each in
// 16 bits of its own (255 x 256 + 128 never carries into the next).
uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 256 - weight;
    const uint32_t odd =
        (((a & 0xff00ffu) * keep + (b & 0xff00ffu) * weight + 0x800080u) >> 8) & 0xff00ffu;
    const uint32_t even =
        (((a >> 8) & 0xff00ffu) * keep + ((b >> 8) & 0xff00ffu) * weight + 0x800080u) & 0xff00ff00u;
    return odd | even;
}

// One line scaled by `taps`; plain copies on their own, as most lines are.
void scale_line(const uint32_t* in, uint32_t* out, const std::vector<SharpTap>& taps, bool blends) {
    const size_t n = taps.size();
    if (!blends) {
        for (size_t i = 0; i < n; ++i) {
            out[i] = in[taps[i].first];
        }
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const SharpTap& t = taps[i];
        out[i] = t.weight == 0 ? in[t.first]
                               : blend(in[t.first], in[t.second], static_cast<uint32_t>(t.weight));
    }
}

bool any_blend(const std::vector<SharpTap>& taps) {
    return std::any_of(taps.begin(), taps.end(), [](const SharpTap& t) { return t.weight != 0; });
}

}  // namespace

std::vector<SharpTap> sharp_taps(int from, int to) {
    std::vector<SharpTap> taps(static_cast<size_t>(std::max(to, 0)));
    if (from <= 0 || to <= 0) {
        return taps;
    }
    const int64_t whole = std::max(1, (to + from - 1) / from);
    const int64_t large = from * whole;  // the line scaled up, nearest neighbour
    for (int i = 0; i < to; ++i) {
        // Pixel i's centre falls at (i + 1/2) * large / to - 1/2 in the larger line: in
        // units of 1 / (2 * to), never below 0 as the larger line is at least `to` long.
        const int64_t at = (2 * int64_t{i} + 1) * large - to;
        const int64_t left = at / (2 * to);
        const int64_t right = std::min(left + 1, large - 1);
        SharpTap& t = taps[static_cast<size_t>(i)];
        t.first = static_cast<int>(left / whole);
        t.second = static_cast<int>(right / whole);
        t.weight = t.first == t.second
                       ? 0
                       : static_cast<int>(((at % (2 * to)) * 256 + to) / (2 * int64_t{to}));
    }
    return taps;
}

void SharpScaler::scale(const uint32_t* source, int width, int height, uint32_t* out, int out_width,
                        int out_height, int out_pitch) {
    if (width <= 0 || height <= 0 || out_width <= 0 || out_height <= 0) {
        return;
    }
    if (width != width_ || height != height_ || out_width != out_width_ ||
        out_height != out_height_) {
        columns_ = sharp_taps(width, out_width);
        rows_ = sharp_taps(height, out_height);
        columns_blend_ = any_blend(columns_);
        across_.assign(static_cast<size_t>(height) * out_width, 0);
        between_.assign(static_cast<size_t>(width), 0);
        width_ = width;
        height_ = height;
        out_width_ = out_width;
        out_height_ = out_height;
    }
    for (int y = 0; y < height; ++y) {
        scale_line(source + static_cast<size_t>(y) * width,
                   &across_[static_cast<size_t>(y) * out_width], columns_, columns_blend_);
    }
    // Down the picture most rows are a source row as it is, scaled across; a row between two
    // is blended at the source's width, before it is scaled across, which is less to blend.
    auto* row = reinterpret_cast<uint8_t*>(out);
    for (const SharpTap& t : rows_) {
        auto* o = reinterpret_cast<uint32_t*>(row);
        if (t.weight == 0) {
            std::memcpy(o, &across_[static_cast<size_t>(t.first) * out_width],
                        static_cast<size_t>(out_width) * sizeof(uint32_t));
        } else {
            const uint32_t* a = source + static_cast<size_t>(t.first) * width;
            const uint32_t* b = source + static_cast<size_t>(t.second) * width;
            for (int x = 0; x < width; ++x) {
                between_[static_cast<size_t>(x)] =
                    blend(a[x], b[x], static_cast<uint32_t>(t.weight));
            }
            scale_line(between_.data(), o, columns_, columns_blend_);
        }
        row += out_pitch;
    }
}

}  // namespace sdl_frontend
