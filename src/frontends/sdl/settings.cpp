// The window's settings: one table of them with their defaults, read from the command line and
// from the player's settings file alike, and what the player changed written back.
#include "frontends/sdl/settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "frontends/common/quoted.hpp"
#include "frontends/common/toml_depth.hpp"
#include "frontends/sdl/window_keys.hpp"

namespace sdl_frontend {

namespace {

// In this list and the next two, a name's place is the number of its enum value: get uses the enum
// as an index, and set casts the index back. "integer" is found at 1, stored as the Scaling with
// value 1, and read back from place 1. Reordering a list or its enum alone would change what the
// names mean.
constexpr std::array<const char*, 3> scaling_names = {"sharp", "integer", "nearest"};
constexpr std::array<const char*, 2> aspect_names = {"4:3", "square"};
constexpr std::array<const char*, 3> view_names = {"classic", "sharp", "smooth"};
// The joystick and adapter answers are kept as text, not as an enum, so their order shows only
// where the choices are listed.
constexpr std::array<const char*, 3> joystick_answers = {"ask", "yes", "no"};
constexpr std::array<const char*, 4> adapter_answers = {"ask", "cga", "ega", "mono"};

// This and the two readers below throw std::bad_variant_access when the value is of another kind.
// A setting's set goes through them, so the kind must be checked before it is called, as read_into
// does with valid_value.
int64_t number(const SettingValue& v) {
    return std::get<int64_t>(v);
}
bool flag(const SettingValue& v) {
    return std::get<bool>(v);
}
const std::string& text(const SettingValue& v) {
    return std::get<std::string>(v);
}
// A name that is not in the list gives 0, the first choice, with no error. Values from the file
// have passed valid_value by then, and CLI11's membership check has covered the command line's.
int choice_index(std::span<const char* const> choices, const std::string& value) {
    for (size_t i = 0; i < choices.size(); ++i) {
        if (value == choices[i]) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

using Kind = Setting::Kind;

// Each entry holds the name, the help, the kind, the choices, the least and greatest number,
// whether the command line takes it, and how to get and set it. The least and greatest count for
// numbers alone. Other code keeps pointers to these entries, so the table must stay in place for
// the whole run. Its size is written out: a count too small does not compile, and one too large
// leaves empty entries at the end.
const std::array<Setting, 13> table = {{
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
    {"view",
     "The world out of the cockpit's window: classic (the game's own pixels, scaled), sharp "
     "(drawn again at the window's own resolution) or smooth (sharp, and drawn at the display's "
     "refresh between the game's frames; Ctrl+F8 goes from one to the next)",
     Kind::choice, view_names, 0, 0, true,
     [](const Settings& s) -> SettingValue {
         return std::string(view_names[static_cast<int>(s.window.view)]);
     },
     [](Settings& s, const SettingValue& v) {
         s.window.view = static_cast<WorldView>(choice_index(view_names, text(v)));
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
    {"skip_title",
     "A key during the title's fly-over goes on to the menu at once",
     Kind::flag,
     {},
     0,
     0,
     true,
     [](const Settings& s) -> SettingValue { return s.skip_title; },
     [](Settings& s, const SettingValue& v) { s.skip_title = flag(v); }},
    {"screenshot_messages",
     "F12's screenshots hold what the window says over the picture: its messages, a replay's "
     "line, the recording mark",
     Kind::flag,
     {},
     0,
     0,
     true,
     [](const Settings& s) -> SettingValue { return s.screenshot_messages; },
     [](Settings& s, const SettingValue& v) { s.screenshot_messages = flag(v); }},
}};

// A choice is called a string here, as it is one in TOML; which strings it takes is told by
// valid_value.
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
    // Nothing is converted between kinds. A float, a date, an array or a table gives false, so
    // `volume = 40.0` is refused rather than rounded.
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

// A missing file is no problem to report, while a refused one is: the caller then tells `why` and
// leaves the file alone. An empty file counts as text.
enum class Read { text, missing, refused };

// The settings file's text, read only when it is a regular file no larger than a settings file
// may be: a pipe or a device in its place would hold the window before it appears, a folder
// or an unreadable file is said, not passed over.
Read read_settings(const std::string& path, std::string& text, std::string& why) {
    text.clear();
    // O_NONBLOCK lets the open of a pipe return at once instead of waiting for a writer, and
    // O_NOCTTY keeps a terminal from becoming the program's own. What kind of file it is gets
    // checked afterwards.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) {
            return Read::missing;
        }
        why = std::string("cannot be read: ") + std::strerror(errno);
        return Read::refused;
    }
    struct stat s {};
    Read read = Read::text;
    auto refuse = [&](const std::string& because) {
        why = because;
        read = Read::refused;
    };
    const std::string limit = std::to_string(max_settings_bytes / 1024) + " KiB";
    // The checks ask the open descriptor, not the path, so they are about the very file that is
    // then read, even if the path is given to another file in between.
    if (fstat(fd, &s) != 0) {
        refuse(std::string("cannot be read: ") + std::strerror(errno));
    } else if (S_ISDIR(s.st_mode)) {
        refuse("is a folder, not a settings file");
    } else if (!S_ISREG(s.st_mode)) {
        refuse("is not a regular file (a pipe or a device): it is not read");
    } else if (static_cast<uint64_t>(s.st_size) > max_settings_bytes) {
        refuse("is larger than a settings file may be (" + limit + ")");
    } else {
        char block[16384];
        for (;;) {
            const ssize_t n = ::read(fd, block, sizeof block);
            // A signal cut the read short before any byte came; it is simply tried again.
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                refuse(std::string("cannot be read: ") + std::strerror(errno));
                break;
            }
            if (n == 0) {
                break;
            }
            text.append(block, static_cast<size_t>(n));
            // The size is checked again while reading, as the file may grow after fstat or report
            // a smaller size than it yields. The text can pass the limit by less than one block
            // before this stops it.
            if (text.size() > max_settings_bytes) {
                refuse("is larger than a settings file may be (" + limit + ")");
                break;
            }
        }
    }
    close(fd);
    // A refusal in mid-read would otherwise leave the caller with the first part of the file.
    if (read == Read::refused) {
        text.clear();
    }
    return read;
}

// Blanks line `line` (from 1) of `text`; false when it has no such line.
bool blank_line(std::string& text, size_t line) {
    // Walks past `line` - 1 line ends to reach the start of the line wanted. The erase further
    // down leaves the line's own '\n' in place, so the lines after it keep their numbers and later
    // errors still point into the file as written.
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
    // The last line may have no '\n'; find then gives npos, and the text's size is its end.
    const size_t end = std::min(text.find('\n', start), text.size());
    if (end == start) {
        return false;  // already blank: the parser is stuck elsewhere
    }
    text.erase(start, end - start);
    return true;
}

// A line TOML could not read, counted from 1 in the file as the player wrote it, and the library's
// message about it. read_into reports these; store looks among them for a broken entry to
// overwrite.
struct BadLine {
    int64_t line;
    std::string what;
};

// What TOML can read of `text`: each line it cannot read is noted and left out, so that the
// rest of the file still counts; after `most_bad_lines` of them the file is given up.
constexpr int most_bad_lines = 100;
// Parses again from the top after each error, with the offending line blanked. `text` is a copy,
// so the caller's own text keeps the bad lines, which store relies on to find them. `root` is
// filled on true and empty on false; `bad` holds the errors in both cases.
bool parse_readable(std::string text, const std::string& path, toml::table& root,
                    std::vector<BadLine>& bad) {
    for (int attempt = 0;; ++attempt) {
        try {
            root = toml::parse(text, path);
            return true;
        } catch (const toml::parse_error& e) {
            const auto line = static_cast<int64_t>(e.source().begin.line);
            bad.push_back({line, std::string(e.description())});
            // The attempts count from 0, so 100 lines may be blanked and the 101st error gives the
            // file up. A line that cannot be blanked, because it is empty or does not exist, ends
            // it sooner: the same text would fail in the same way for ever.
            if (attempt == most_bad_lines || !blank_line(text, static_cast<size_t>(line))) {
                root = toml::table{};
                return false;
            }
        }
    }
}

// A message of the TOML library's as one short line: what is not printable ASCII written as
// \xNN (it may quote the file's own bytes), and no longer than a line.
std::string tamed(std::string_view what) {
    constexpr size_t longest = 120;
    std::string out;
    for (size_t i = 0; i < what.size() && i < longest; ++i) {
        // Unsigned, so that a byte above 0x7F is not taken for a negative number: 0xE9 comes out
        // as \xE9 and a tab as \x09.
        const auto c = static_cast<unsigned char>(what[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (what.size() > longest) {
        out += "...";
    }
    return out;
}

// The lines of a text, and whether it ended with a line's end.
std::vector<std::string> lines_of(const std::string& text) {
    // "a\nb" and "a\nb\n" both give the two lines a and b. An empty text gives none. A '\r' before
    // the line's end stays part of the line.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Where the comment of a line starts (a '#' outside strings), or its length.
size_t comment_start(const std::string& line) {
    // `quote` is the mark that opened the string the scan is in, or 0 outside one. In
    // `screenshot_dir = "a#b" # mine` the '#' at 19 is inside the string and passed over, and the
    // result is 23.
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote != 0) {
            // A backslash escapes the next character in a double-quoted string, so \" does not end
            // it. In a single-quoted one TOML takes the backslash as it stands.
            if (c == '\\' && quote == '"') {
                ++i;
            } else if (c == quote) {
                quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '#') {
            return i;
        }
    }
    return line.size();
}

// `line` with the value after its first '=' (outside strings) made `value`: the key as the
// player wrote it, the spacing and the comment kept. False when it has no '='.
bool set_value(std::string& line, const std::string& value) {
    // With the value 55, `volume = 40  # loud` becomes `volume = 55  # loud`: the comment starts
    // at 13, the old value runs from 9 up to 11, and all around it is copied. The quotes are
    // followed here too, so that an '=' inside a quoted key is not taken for the one before the
    // value.
    const size_t comment = comment_start(line);
    char quote = 0;
    size_t equals = std::string::npos;
    for (size_t i = 0; i < comment; ++i) {
        const char c = line[i];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '=') {
            equals = i;
            break;
        }
    }
    if (equals == std::string::npos) {
        return false;
    }
    size_t from = equals + 1;
    while (from < comment && (line[from] == ' ' || line[from] == '\t')) {
        ++from;
    }
    // Backs over the blanks before the comment, which stay as they were. The '\r' counts among
    // them, so a line that ended in "\r\n" still does.
    size_t to = comment;
    while (to > from && (line[to - 1] == ' ' || line[to - 1] == '\t' || line[to - 1] == '\r')) {
        --to;
    }
    line = line.substr(0, from) + value + line.substr(to);
    return true;
}

// A setting's value as TOML writes it.
std::string toml_text(const SettingValue& value) {
    // The visit hands the library the value in its own type, so true and 40 are written bare, and
    // a string gets its quotes and escapes from the library.
    std::ostringstream out;
    std::visit([&](const auto& v) { out << toml::value<std::decay_t<decltype(v)>>(v); }, value);
    return out.str();
}

// Whether a line TOML could not read sets `name` (it starts with the name, then '=').
bool sets(const std::string& line, std::string_view name) {
    // The '=' must follow the name with nothing but blanks between: for "volume", the line `volume
    // = = 3` matches and `volume_x = 3` does not, since an underscore comes where the '=' should
    // be. A name in quotes is not matched.
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line.compare(i, name.size(), name) != 0) {
        return false;
    }
    i = line.find_first_not_of(" \t", i + name.size());
    return i != std::string::npos && line[i] == '=';
}

}  // namespace

std::span<const Setting> settings_table() {
    return table;
}

// The name must match exactly, capitals included. The pointer is into the table and stays good for
// the run; nullptr means there is no such setting.
const Setting* find_setting(std::string_view name) {
    for (const Setting& s : table) {
        if (name == s.name) {
            return &s;
        }
    }
    return nullptr;
}

// `error` is written when the result is false and left alone otherwise. The kind has to be settled
// first, as number() and text() below throw on a value of another kind.
bool valid_value(const Setting& setting, const SettingValue& value, std::string& error) {
    const bool right_kind = setting.kind == Kind::flag ? std::holds_alternative<bool>(value)
                            : setting.kind == Kind::number
                                ? std::holds_alternative<int64_t>(value)
                                : std::holds_alternative<std::string>(value);
    if (!right_kind) {
        error = std::string(setting.name) + " takes " + kind_name(setting.kind);
        return false;
    }
    // Both ends belong to the range: a volume of 100 passes, and 101 gives "volume must be 0 to
    // 100".
    if (setting.kind == Kind::number &&
        (number(value) < setting.min || number(value) > setting.max)) {
        error = std::string(setting.name) + " must be " + std::to_string(setting.min) + " to " +
                std::to_string(setting.max);
        return false;
    }
    // A setting of kind text has no list to match, so any string passes for it.
    if (setting.kind == Kind::choice) {
        bool known = false;
        std::string list;
        for (const char* c : setting.choices) {
            known = known || text(value) == c;
            list += list.empty() ? "" : ", ";
            list += c;
        }
        if (!known) {
            error = std::string(setting.name) + " is one of " + list + ", not " +
                    frontend_common::quoted(text(value));
            return false;
        }
    }
    return true;
}

// A relative or empty XDG_CONFIG_HOME is passed over, as the XDG rules ask for an absolute path,
// and HOME's .config is used instead. With neither to go by the path is empty: nothing is read at
// start, and store writes nothing and reports no error.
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
    // Told in the order of the file's lines, as the player reads it; each problem once, the
    // first few only: a file of junk says what is wrong in a few lines, not in one a line.
    constexpr size_t most_told = 10;
    // read_into collects the problems in the order it meets them, the unreadable lines first and
    // then the entries as the parsed table gives them, which need not be the file's order. They
    // are therefore kept with their line numbers and sorted.
    std::vector<std::pair<int64_t, std::string>> found_problems;
    std::string whole_file;
    read_into(settings, found_problems, whole_file);
    // A trouble with the file as a whole is told alone; the problems found on single lines before
    // it are dropped.
    if (!whole_file.empty()) {
        problems.push_back(path_ + whole_file);
        return;
    }
    // A stable sort keeps problems of the same line in the order they were found.
    std::stable_sort(found_problems.begin(), found_problems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> told;
    size_t untold = 0;
    for (auto& [line, what] : found_problems) {
        if (told.size() == most_told || std::find(told.begin(), told.end(), what) != told.end()) {
            ++untold;
            continue;
        }
        told.push_back(what);
        problems.push_back(path_ + ":" + std::to_string(line) + ": " + what);
    }
    if (untold != 0) {
        problems.push_back(path_ + ": " + std::to_string(untold) +
                           " more problems like these are not told");
    }
}

// Besides filling `settings`, this leaves store two things to go by: `not_read_`, set when the
// file was there but given up as a whole, and `refused_`, the settings whose entries could not be
// used. Both start afresh at each load. Every early return comes before the first setting is
// changed, so a file that is given up changes none.
void SettingsFile::read_into(Settings& settings,
                             std::vector<std::pair<int64_t, std::string>>& problems,
                             std::string& whole_file) {
    not_read_ = false;
    refused_.clear();
    std::string text, why;
    const Read read = read_settings(path_, text, why);
    // `not_read_` stays false here, so store may make the file later.
    if (read == Read::missing) {
        return;
    }
    if (read == Read::refused) {
        whole_file = ": " + why + "; the default settings are used";
        not_read_ = true;
        return;
    }
    size_t deep = 0;
    // Measured on the raw text before parsing, so a file nested too deep never reaches the TOML
    // parser. `deep` receives the line for the message.
    if (!frontend_common::toml_depth_within(text, max_settings_depth, deep)) {
        whole_file = ":" + std::to_string(deep) + ": nested deeper than " +
                     std::to_string(max_settings_depth) +
                     " levels; the file is not read, the default settings are used";
        not_read_ = true;
        return;
    }
    auto problem = [&](int64_t line, const std::string& what) {
        problems.emplace_back(line, what);
    };

    // A line TOML cannot read is reported and left out; the rest of the file still counts.
    toml::table root;
    std::vector<BadLine> bad;
    const bool readable = parse_readable(text, path_, root, bad);
    for (const BadLine& b : bad) {
        problem(b.line, tamed(b.what));
    }
    if (!readable) {
        whole_file = ": TOML cannot read this file; the default settings are used";
        not_read_ = true;
        return;
    }

    for (const auto& [key, node] : root) {
        const int64_t line = node.source().begin.line;
        const std::string_view name = key.str();
        // These two are tables of bindings and are not in the settings table. Each binding is
        // taken or reported by itself, so one bad binding does not cost the others.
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
                // Asked for [keys] alone; a gamepad's buttons cannot clash with the window's own
                // keys.
                const char* window_use = name == "keys" ? window_use_of(from.str()) : nullptr;
                if (target == nullptr) {
                    problem(at,
                            frontend_common::quoted(from.str()) + " must be bound to a key's name");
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
            problem(line, "unknown setting " + frontend_common::quoted(name));
            continue;
        }
        SettingValue value;
        std::string error;
        if (!value_of(node, value)) {
            problem(line, std::string(setting->name) + " takes " + kind_name(setting->kind));
            // The setting keeps the value it had, and that value is remembered with it. After
            // `volume = 400` is refused, store puts the volume the game fell back to in its place,
            // unless the player changed the volume and that newer value wins.
            refused_.emplace_back(setting, setting->get(settings));
        } else if (!valid_value(*setting, value, error)) {
            problem(line, error);
            refused_.emplace_back(setting, setting->get(settings));
        } else {
            setting->set(settings, value);
        }
    }
}

// Compares `before` and `after` setting by setting, so a value that did not change is not added to
// the file. The key and gamepad bindings are not in the table and are not written from here.
// Nothing touches the disk until all entries are placed, so each error on the way leaves the file
// as it was.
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
        // A change made by the player goes before the fallback, and a setting must not be entered
        // twice.
        const bool changed = std::any_of(entries.begin(), entries.end(),
                                         [&](const auto& e) { return e.first == setting; });
        if (!changed) {
            entries.emplace_back(setting, fallback);
        }
    }
    if (path_.empty() || entries.empty()) {
        return true;
    }
    // Comes after the test for an empty list: with nothing to save, a file that was not read is no
    // error.
    if (not_read_) {
        error = path_ + " was not read, so it is not written over";
        return false;
    }
    std::string text, why;
    // The file is read anew, as the player may have edited it while the game ran, and the changes
    // go into the text as it is now. If it is missing the text is empty and a new file is made.
    const Read read = read_settings(path_, text, why);
    if (read == Read::refused) {
        error = path_ + ": " + why;
        return false;
    }
    size_t deep = 0;
    toml::table root;
    std::vector<BadLine> bad;
    // The depth is tested first, and the || keeps the parser from running when it fails.
    if (!frontend_common::toml_depth_within(text, max_settings_depth, deep) ||
        !parse_readable(text, path_, root, bad)) {
        error = path_ + " cannot be read now, so it is not written over";
        return false;
    }

    // The player's own file, edited: each entry's value set where it stands (a line TOML could
    // not read that sets it overwritten), a new one put after the others before the first
    // table; every other line, comment and quote left as the player wrote it.
    std::vector<std::string> lines = lines_of(text);
    // With no table this is one past the last line, so new entries go to the end. The root's
    // entries are not in line order, hence the search for the smallest. An inline table such as {
    // a = 1 } is a value on its own line and opens no section, so it does not count.
    int64_t first_table = static_cast<int64_t>(lines.size()) + 1;
    for (const auto& [key, node] : root) {
        const bool table_here = (node.is_table() && !node.as_table()->is_inline()) ||
                                (node.is_array() && node.as_array()->is_array_of_tables());
        if (table_here) {
            first_table = std::min(first_table, static_cast<int64_t>(node.source().begin.line));
        }
    }
    // Lines are marked and left in place until the end, since erasing one now would shift the
    // numbers that the parser gave for the entries still to come.
    std::vector<bool> dropped(lines.size(), false);
    std::vector<std::string> added;
    for (const auto& [setting, value] : entries) {
        const std::string name = setting->name;
        const std::string written = toml_text(value);
        const toml::node* node = root.get(name);
        // The entry stands in the file as a value. On a single line its value alone is exchanged;
        // if set_value finds no '=', the whole line is written anew below.
        if (node != nullptr && !(node->is_table() && !node->as_table()->is_inline())) {
            const auto first = static_cast<size_t>(node->source().begin.line);
            const auto last = static_cast<size_t>(node->source().end.line);
            if (first >= 1 && last <= lines.size() && first <= last) {
                if (first == last && set_value(lines[first - 1], written)) {
                    continue;
                }
                // A value over several lines: its lines become the one entry.
                lines[first - 1] = name + " = " + written;
                std::fill(dropped.begin() + static_cast<std::ptrdiff_t>(first),
                          dropped.begin() + static_cast<std::ptrdiff_t>(last), true);
                continue;
            }
        }
        if (node != nullptr) {
            error = path_ + ":" + std::to_string(node->source().begin.line) + ": " + name +
                    " is a table, so the file is not written over";
            return false;
        }
        bool replaced = false;
        for (const BadLine& b : bad) {
            // After the first table's header the same name would belong to that table, so a broken
            // line counts only before it. The lines come from the unblanked text, so the bad line
            // is still there to be matched and overwritten.
            if (b.line >= 1 && b.line < first_table &&
                static_cast<size_t>(b.line) <= lines.size() &&
                sets(lines[static_cast<size_t>(b.line) - 1], name)) {
                lines[static_cast<size_t>(b.line) - 1] = name + " = " + written;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            added.push_back(name + " = " + written);
        }
    }
    // New entries after the last line before the first table that is not a comment or blank.
    auto at = static_cast<size_t>(first_table - 1);
    auto comment = [](const std::string& line) {
        const size_t i = line.find_first_not_of(" \t\r");
        return i != std::string::npos && line[i] == '#';
    };
    auto blank = [](const std::string& line) {
        return line.find_first_not_of(" \t\r") == std::string::npos;
    };
    // Keeps a comment above a table's header next to that table. With `volume = 40`, a blank line,
    // `# keys` and `[keys]`, `at` starts at 3 and goes back to 1, and the new entries follow the
    // volume.
    while (at > 0 && at <= lines.size() && (comment(lines[at - 1]) || blank(lines[at - 1]))) {
        --at;
    }
    std::string edited;
    // Runs one step past the last line, so that entries due at the very end, or in an empty file,
    // are written too. Every line gets a '\n', so the file ends with one even if it did not
    // before.
    for (size_t i = 0; i <= lines.size(); ++i) {
        if (i == at) {
            for (const std::string& line : added) {
                edited += line + '\n';
            }
        }
        if (i < lines.size() && !dropped[i]) {
            edited += lines[i] + '\n';
        }
    }

    // The error_code form reports a failure instead of throwing, and a folder that already exists
    // is not one.
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), made);
    if (made) {
        error = "cannot make the folder of " + path_ + ": " + made.message();
        return false;
    }
    // Written beside it and renamed over it (through a link, the file it points to): a run cut
    // short leaves the old file whole.
    if (!frontend_common::write_whole_file(path_, edited, why)) {
        error = "cannot write " + path_ + ": " + why;
        return false;
    }
    return true;
}

}  // namespace sdl_frontend
