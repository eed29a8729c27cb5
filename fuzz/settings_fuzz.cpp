// Fuzz target: the settings file's depth check, then the TOML library on what it lets through.
// The library reads nesting by recursion; the check must never let through a text the library
// nests deeper than twice the check's bound, and what it lets through must parse without a
// crash.
#include <toml++/toml.h>

#include <cstdlib>
#include <string_view>

#include "frontends/common/toml_depth.hpp"

namespace {

// Small, so that a text the check counts too shallow is a short one.
constexpr int limit = 8;

// How deep the parsed tree goes below `node`: the levels a key stands at.
int tree_depth(const toml::node& node) {
    int deepest = 0;
    if (const toml::table* t = node.as_table()) {
        for (const auto& [key, child] : *t) {
            deepest = std::max(deepest, 1 + tree_depth(child));
        }
    } else if (const toml::array* a = node.as_array()) {
        for (const toml::node& child : *a) {
            deepest = std::max(deepest, 1 + tree_depth(child));
        }
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t line = 0;
    if (!frontend_common::toml_depth_within(text, limit, line)) {
        if (line < 1) {
            std::abort();  // a refusal must say where
        }
        return 0;
    }
    try {
        const toml::table root = toml::parse(text);
        if (tree_depth(root) > 2 * limit) {
            std::abort();  // the check counted less than the library nests
        }
    } catch (const toml::parse_error&) {
    }
    return 0;
}
