// A word as an error message quotes it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace frontend_common {

// Its first 32 bytes only, in single quotes, a byte that is not printable ASCII written as
// \xNN, and how long it was when it was longer: a message stays one short readable line, and
// nothing a file holds reaches the terminal as an escape sequence.
std::string quoted(std::string_view word);

// The same without the quotes, at most `shown` bytes of a longer text (a replay's program line).
std::string escaped(std::string_view text, size_t shown);

}  // namespace frontend_common
