// How deep a TOML text nests, found before a TOML library reads it.
#include "frontends/common/toml_depth.hpp"

#include <vector>

namespace frontend_common {

bool toml_depth_within(std::string_view text, int limit, size_t& line) {
    line = 1;
    // What is open around the reader: '[' an array, '{' an inline table, each with the levels
    // it added.
    struct Open {
        char kind;
        int levels;
    };
    std::vector<Open> open;
    int level = 0;       // the levels the open table header, arrays and inline tables make
    int key_parts = 0;   // the parts of the key being read so far
    bool in_key = true;  // reading a key (a line's start, after '{' or ',' in an inline table)
    bool in_header = false;
    const size_t n = text.size();
    auto deeper = [&](int depth) { return depth > limit; };
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            if (open.empty()) {
                in_key = true;
                in_header = false;
                key_parts = 0;
            }
            continue;
        }
        if (c == '#') {
            while (i + 1 < n && text[i + 1] != '\n') {
                ++i;
            }
            continue;
        }
        if (c == '"' || c == '\'') {
            // A string, a quoted key's or a value's: read past, its dots and brackets are text.
            const bool triple = i + 2 < n && text[i + 1] == c && text[i + 2] == c;
            if (in_key && key_parts == 0) {
                key_parts = 1;
            }
            i += triple ? 3 : 1;
            for (; i < n; ++i) {
                if (text[i] == '\\' && c == '"') {
                    if (i + 1 < n && text[i + 1] == '\n') {
                        ++line;
                    }
                    ++i;
                } else if (text[i] == '\n') {
                    ++line;
                    if (!triple) {
                        break;  // malformed: the parser says so
                    }
                } else if (text[i] == c &&
                           (!triple || (i + 2 < n && text[i + 1] == c && text[i + 2] == c))) {
                    i += triple ? 2 : 0;
                    break;
                }
            }
            if (i < n && text[i] == '\n') {
                --i;  // the line's end is read as one
                --line;
            }
            continue;
        }
        if (in_key) {
            if (c == '[' && open.empty() && !in_header && key_parts == 0) {
                in_header = true;  // a table's name ([ or [[) follows
                level = 0;
                continue;
            }
            if (c == '}' && !open.empty() && open.back().kind == '{') {
                level -= open.back().levels;  // an empty inline table, or one after a comma
                open.pop_back();
                in_key = false;
                key_parts = 0;
                continue;
            }
            if (c == '.') {
                ++key_parts;
            } else if (c == '=' && !in_header) {
                in_key = false;
            } else if (c == ']' && in_header) {
                in_header = false;
                in_key = false;
                level = key_parts;
                key_parts = 0;
                continue;
            } else if (c != ' ' && c != '\t' && c != '\r' && c != '[' && key_parts == 0) {
                key_parts = 1;
            }
            if (deeper(level + key_parts)) {
                return false;
            }
            continue;
        }
        // A value.
        if (c == '[' || c == '{') {
            // An array's elements stand a level below its key; an inline table's keys count
            // their own parts below its key (or, in an array, below the array's level).
            const int levels = key_parts + (c == '[' ? 1 : 0);
            key_parts = 0;
            open.push_back({c, levels});
            level += levels;
            if (deeper(level)) {
                return false;
            }
            in_key = c == '{';
        } else if ((c == ']' || c == '}') && !open.empty()) {
            level -= open.back().levels;
            open.pop_back();
            if (open.empty()) {
                key_parts = 0;
            }
        } else if (c == ',' && !open.empty() && open.back().kind == '{') {
            in_key = true;
            key_parts = 0;
        }
    }
    return true;
}

}  // namespace frontend_common
