// How deep a TOML text nests, found before a TOML library reads it: the library reads nesting by
// recursion, and a settings file a few kilobytes long can nest deep enough to overflow the stack.
#pragma once

#include <cstddef>
#include <string_view>

namespace frontend_common {

// Whether no key of `text` stands deeper than `limit` levels: the parts of its table's name,
// of its own dotted name, and the arrays and inline tables around it, added up. A parser's tree
// is at most twice as deep (an array of tables puts its tables a level below its name, which a
// later header's name does not show). False with the line (from 1) where it goes deeper.
// Strings and comments are read past; what is malformed is left for the parser to report.
bool toml_depth_within(std::string_view text, int limit, size_t& line);

}  // namespace frontend_common
