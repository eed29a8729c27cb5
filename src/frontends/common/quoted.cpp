// A word as an error message quotes it.
#include "frontends/common/quoted.hpp"

#include <cstdio>

namespace frontend_common {

std::string quoted(std::string_view word) {
    constexpr size_t shown = 32;
    std::string q = "'";
    for (size_t i = 0; i < word.size() && i < shown; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7F) {
            q += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            q += hex;
        }
    }
    q += "'";
    if (word.size() > shown) {
        q += " (the first " + std::to_string(shown) + " of " + std::to_string(word.size()) +
             " bytes)";
    }
    return q;
}

}  // namespace frontend_common
