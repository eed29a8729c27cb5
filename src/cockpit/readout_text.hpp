// A panel readout's place and text, and the digits written into it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

struct Game;

// Where a readout stands and the characters it shows, then a zero byte; the digits are written
// into the text and the whole record is drawn at once.
struct ReadoutText {
    static constexpr std::size_t capacity = 4;

    uint16_t x = 0;
    uint16_t y = 0;
    std::array<char, capacity + 1> text{};

    // The characters up to the zero byte.
    constexpr std::string_view view() const {
        std::size_t n = 0;
        while (n < capacity && text[n] != '\0') {
            ++n;
        }
        return {text.data(), n};
    }
    // `count` characters of the text from `first`: a digit field.
    constexpr std::span<char> field(std::size_t first, std::size_t count) {
        return std::span<char>(text).subspan(first, count);
    }
};

// A readout at (x, y) that starts out showing `shown` (at most four characters).
constexpr ReadoutText make_readout(uint16_t x, uint16_t y, std::string_view shown) {
    ReadoutText r{.x = x, .y = y};
    for (std::size_t i = 0; i < shown.size() && i < ReadoutText::capacity; ++i) {
        r.text[i] = shown[i];
    }
    return r;
}

namespace cockpit {

// The field becomes the value's decimal digits, right-aligned with leading zeros (42 in four
// places is 0042). A value with more digits than places keeps its lowest ones.
constexpr void write_digits(std::span<char> field, uint16_t value) {
    for (char& c : field) {
        c = '0';
    }
    std::size_t at = field.size();
    // At least one digit, then on while any of the value is left.
    do {
        if (at == 0) {
            return;
        }
        --at;
        field[at] = static_cast<char>('0' + value % 10);
        value = static_cast<uint16_t>(value / 10);
    } while (value != 0);
}

// The whole readout in `readout`.
void draw_readout(Game& g, const ReadoutText& r);

}  // namespace cockpit
