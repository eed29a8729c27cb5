// The display window's number fields, as the texts they are drawn from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace missions {

// The tens as the character 48 + v div 10, the ones as a digit: from 100 on the first character
// runs on past '9' into ':', ';', '<' and so on, up to 'I' for 250..255.
constexpr std::array<char, 3> two_digit_field(uint8_t v) {
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10), '\0'};
}

// The decimal digits of v right-aligned in n characters with leading zeros.
template <std::size_t N>
constexpr std::array<char, N + 1> decimal_field(uint16_t v) {
    std::array<char, N + 1> text{};
    for (std::size_t i = N; i > 0; --i) {
        text[i - 1] = static_cast<char>('0' + v % 10);
        v = static_cast<uint16_t>(v / 10);
    }
    text[N] = '\0';
    return text;
}

}  // namespace missions
