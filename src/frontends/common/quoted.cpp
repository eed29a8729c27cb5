// A word as an error message quotes it.
#include "frontends/common/quoted.hpp"

#include <cstdio>

namespace frontend_common {

namespace {

// The bytes shown, and the words that say how long the text was when it was longer.
std::string shown_bytes(std::string_view text, size_t shown, std::string& tail) {
    std::string q;
    for (size_t i = 0; i < text.size() && i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            q += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            q += hex;
        }
    }
    if (text.size() > shown) {
        tail = " (the first " + std::to_string(shown) + " of " + std::to_string(text.size()) +
               " bytes)";
    }
    return q;
}

}  // namespace

std::string quoted(std::string_view word) {
    std::string tail;
    const std::string shown = shown_bytes(word, 32, tail);
    return "'" + shown + "'" + tail;
}

std::string escaped(std::string_view text, size_t shown) {
    std::string tail;
    const std::string bytes = shown_bytes(text, shown, tail);
    return bytes + tail;
}

}  // namespace frontend_common
