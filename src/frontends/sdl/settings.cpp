// The window's settings: one table of them with their defaults, read from the command line and
// from the player's settings file alike, and what the player changed written back.
#include "frontends/sdl/settings.hpp"

#include <toml++/toml.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontends/common/output_file.hpp"
#include "frontends/sdl/window_keys.hpp"

namespace sdl_frontend {

namespace {

constexpr std::array<const char*, 3> scaling_names = {"sharp", "integer", "nearest"};
constexpr std::array<const char*, 2> aspect_names = {"4:3", "square"};
constexpr std::array<const char*, 3> joystick_answers = {"ask", "yes", "no"};
constexpr std::array<const char*, 4> adapter_answers = {"ask", "cga", "ega", "mono"};

int64_t number(const SettingValue& v) {
    return std::get<int64_t>(v);
}
bool flag(const SettingValue& v) {
    return std::get<bool>(v);
}
const std::string& text(const SettingValue& v) {
    return std::get<std::string>(v);
}
int choice_index(std::span<const char* const> choices, const std::string& value) {
    for (size_t i = 0; i < choices.size(); ++i) {
        if (value == choices[i]) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

using Kind = Setting::Kind;

const std::array<Setting, 10> table = {{
    {"scaling",
     "How the game's pixels become the screen's: sharp (even pixels, smoothly fitted), integer "
     "(whole multiples only), nearest",
     Kind::choice, scaling_names, 0, 0, true,
     [](const Settings& s) -> SettingValue {
         return std::string(scaling_names[static_cast<int>(s.window.scaling)]);
     },
     [](Settings& s, const SettingValue& v) {
         s.window.scaling = static_cast<Scaling>(choice_index(scaling_names, text(v)));
     }},
    {"aspect", "The picture's shape: 4:3 as the PC's monitor showed it, or square pixels",
     Kind::choice, aspect_names, 0, 0, true,
     [](const Settings& s) -> SettingValue {
         return std::string(aspect_names[static_cast<int>(s.window.aspect)]);
     },
     [](Settings& s, const SettingValue& v) {
         s.window.aspect = static_cast<Aspect>(choice_index(aspect_names, text(v)));
     }},
    {"fullscreen",
     "Start on the whole screen (Alt+Enter or F11 switch)",
     Kind::flag,
     {},
     0,
     0,
     true,
     [](const Settings& s) -> SettingValue { return s.window.fullscreen; },
     [](Settings& s, const SettingValue& v) { s.window.fullscreen = flag(v); }},
    {"window_width",
     "The window's width in pixels",
     Kind::number,
     {},
     least_width,
     16384,
     false,
     [](const Settings& s) -> SettingValue { return int64_t{s.window.width}; },
     [](Settings& s, const SettingValue& v) { s.window.width = static_cast<int>(number(v)); }},
    {"window_height",
     "The window's height in pixels",
     Kind::number,
     {},
     least_height,
     16384,
     false,
     [](const Settings& s) -> SettingValue { return int64_t{s.window.height}; },
     [](Settings& s, const SettingValue& v) { s.window.height = static_cast<int>(number(v)); }},
    {"volume",
     "The speaker's loudness, percent of full scale",
     Kind::number,
     {},
     0,
     100,
     true,
     [](const Settings& s) -> SettingValue { return int64_t{s.volume}; },
     [](Settings& s, const SettingValue& v) { s.volume = static_cast<int>(number(v)); }},
    {"mute",
     "No sound out (the game's sound runs on unheard)",
     Kind::flag,
     {},
     0,
     0,
     true,
     [](const Settings& s) -> SettingValue { return s.mute; },
     [](Settings& s, const SettingValue& v) { s.mute = flag(v); }},
    {"screenshot_dir",
     "Where F12 puts screenshots (default: the pictures folder)",
     Kind::text,
     {},
     0,
     0,
     true,
     [](const Settings& s) -> SettingValue { return s.screenshot_dir; },
     [](Settings& s, const SettingValue& v) { s.screenshot_dir = text(v); }},
    {"joystick", "The answer to \"Do you have a joystick?\" at start: yes, no, or ask",
     Kind::choice, joystick_answers, 0, 0, true,
     [](const Settings& s) -> SettingValue { return s.joystick; },
     [](Settings& s, const SettingValue& v) { s.joystick = text(v); }},
    {"adapter",
     "The answer to \"Select graphics adapter\" at start: cga, ega, mono (the black-and-white "
     "monitor), or ask",
     Kind::choice, adapter_answers, 0, 0, true,
     [](const Settings& s) -> SettingValue { return s.adapter; },
     [](Settings& s, const SettingValue& v) { s.adapter = text(v); }},
}};

const char* kind_name(Kind kind) {
    switch (kind) {
        case Kind::choice:
        case Kind::text:
            return "a string";
        case Kind::flag:
            return "true or false";
        case Kind::number:
            return "a whole number";
    }
    return "";
}

// The value of a TOML node as a setting's value, if it has one of the kinds settings take.
bool value_of(const toml::node& node, SettingValue& value) {
    if (const auto* b = node.as_boolean()) {
        value = b->get();
    } else if (const auto* i = node.as_integer()) {
        value = i->get();
    } else if (const auto* s = node.as_string()) {
        value = s->get();
    } else {
        return false;
    }
    return true;
}

std::string read_whole(const std::string& path, bool& found) {
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Blanks line `line` (from 1) of `text`; false when it has no such line.
bool blank_line(std::string& text, size_t line) {
    size_t start = 0;
    for (size_t n = 1; n < line; ++n) {
        start = text.find('\n', start);
        if (start == std::string::npos) {
            return false;
        }
        ++start;
    }
    if (start > text.size()) {
        return false;
    }
    const size_t end = std::min(text.find('\n', start), text.size());
    if (end == start) {
        return false;  // already blank: the parser is stuck elsewhere
    }
    text.erase(start, end - start);
    return true;
}

}  // namespace

std::span<const Setting> settings_table() {
    return table;
}

const Setting* find_setting(std::string_view name) {
    for (const Setting& s : table) {
        if (name == s.name) {
            return &s;
        }
    }
    return nullptr;
}

bool valid_value(const Setting& setting, const SettingValue& value, std::string& error) {
    const bool right_kind = setting.kind == Kind::flag ? std::holds_alternative<bool>(value)
                            : setting.kind == Kind::number
                                ? std::holds_alternative<int64_t>(value)
                                : std::holds_alternative<std::string>(value);
    if (!right_kind) {
        error = std::string(setting.name) + " takes " + kind_name(setting.kind);
        return false;
    }
    if (setting.kind == Kind::number &&
        (number(value) < setting.min || number(value) > setting.max)) {
        error = std::string(setting.name) + " must be " + std::to_string(setting.min) + " to " +
                std::to_string(setting.max);
        return false;
    }
    if (setting.kind == Kind::choice) {
        bool known = false;
        std::string list;
        for (const char* c : setting.choices) {
            known = known || text(value) == c;
            list += list.empty() ? "" : ", ";
            list += c;
        }
        if (!known) {
            error =
                std::string(setting.name) + " is one of " + list + ", not '" + text(value) + "'";
            return false;
        }
    }
    return true;
}

std::string default_settings_path() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        base = std::string(home) + "/.config";
    } else {
        return "";
    }
    return base + "/hoverlance/hoverlance.toml";
}

void SettingsFile::load(Settings& settings, std::vector<std::string>& problems) {
    // Told in the order of the file's lines, as the player reads it.
    std::vector<std::pair<int64_t, std::string>> found_problems;
    read_into(settings, found_problems);
    std::stable_sort(found_problems.begin(), found_problems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [line, what] : found_problems) {
        problems.push_back(path_ + ":" + std::to_string(line) + ": " + std::move(what));
    }
}

void SettingsFile::read_into(Settings& settings,
                             std::vector<std::pair<int64_t, std::string>>& problems) {
    unparsable_line_ = false;
    refused_.clear();
    bool found = false;
    std::string text = read_whole(path_, found);
    if (!found) {
        return;
    }
    auto problem = [&](int64_t line, const std::string& what) {
        problems.emplace_back(line, what);
    };

    // A line TOML cannot read is reported and left out; the rest of the file still counts.
    toml::table root;
    for (int attempt = 0;; ++attempt) {
        try {
            root = toml::parse(text, path_);
            break;
        } catch (const toml::parse_error& e) {
            const auto line = e.source().begin.line;
            problem(line, std::string(e.description()));
            unparsable_line_ = true;
            if (attempt == 100 || !blank_line(text, line)) {
                return;
            }
        }
    }

    for (const auto& [key, node] : root) {
        const int64_t line = node.source().begin.line;
        const std::string_view name = key.str();
        if (name == "keys" || name == "gamepad") {
            const toml::table* bindings = node.as_table();
            if (bindings == nullptr) {
                problem(line, std::string(name).insert(0, 1, '[') + "] must be a table");
                continue;
            }
            for (const auto& [from, to] : *bindings) {
                const int64_t at = to.source().begin.line;
                const auto* target = to.as_string();
                std::string error;
                const char* window_use = name == "keys" ? window_use_of(from.str()) : nullptr;
                if (target == nullptr) {
                    problem(at, std::string(from.str()) + " must be bound to a key's name");
                } else if (window_use != nullptr) {
                    problem(at, std::string(from.str()) + " is the window's key for " + window_use +
                                    " and cannot be bound");
                } else if (name == "keys"
                               ? !settings.keys.bind(from.str(), target->get(), error)
                               : !settings.gamepad.bind(from.str(), target->get(), error)) {
                    problem(at, error);
                }
            }
            continue;
        }
        const Setting* setting = find_setting(name);
        if (setting == nullptr) {
            problem(line, "unknown setting '" + std::string(name) + "'");
            continue;
        }
        SettingValue value;
        std::string error;
        if (!value_of(node, value)) {
            problem(line, std::string(setting->name) + " takes " + kind_name(setting->kind));
            refused_.emplace_back(setting, setting->get(settings));
        } else if (!valid_value(*setting, value, error)) {
            problem(line, error);
            refused_.emplace_back(setting, setting->get(settings));
        } else {
            setting->set(settings, value);
        }
    }
}

bool SettingsFile::store(const Settings& before, const Settings& after, std::string& error) {
    // The value each entry is to get: what the player changed, else what a refused entry
    // fell back to (the entry then says what the game went by).
    std::vector<std::pair<const Setting*, SettingValue>> entries;
    for (const Setting& s : table) {
        if (s.get(before) != s.get(after)) {
            entries.emplace_back(&s, s.get(after));
        }
    }
    for (const auto& [setting, fallback] : refused_) {
        const bool changed = std::any_of(entries.begin(), entries.end(),
                                         [&](const auto& e) { return e.first == setting; });
        if (!changed) {
            entries.emplace_back(setting, fallback);
        }
    }
    if (path_.empty() || unparsable_line_ || entries.empty()) {
        return true;
    }
    bool found = false;
    const std::string text = read_whole(path_, found);
    toml::table root;
    if (found) {
        try {
            root = toml::parse(text, path_);
        } catch (const toml::parse_error&) {
            return true;  // changed under us into something unreadable: left as it is
        }
    }
    for (const auto& [setting, value] : entries) {
        std::visit([&](const auto& v) { root.insert_or_assign(setting->name, v); }, value);
    }
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), made);
    if (made) {
        error = "cannot make the folder of " + path_ + ": " + made.message();
        return false;
    }
    // Written beside it and renamed over it: a run cut short leaves the old file whole.
    std::ostringstream out;
    out << root << "\n";
    std::string why;
    if (!frontend_common::write_whole_file(path_, out.str(), why)) {
        error = "cannot write " + path_ + ": " + why;
        return false;
    }
    return true;
}

}  // namespace sdl_frontend
