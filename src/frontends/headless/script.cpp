// Headless scripts: one command a line, parsed and checked before anything runs.
#include "frontends/headless/script.hpp"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string_view>

#include "frontends/common/quoted.hpp"

namespace headless {

namespace {

// Turns script text into commands, all checked before any of them runs. parse_script reads the
// stream line by line and hands each line to parse_line, which cuts off a comment, splits the rest
// into words and picks a branch by the first; the key tables and the number parser serve those
// branches. Nothing is kept between calls: results go out through return values and the caller's
// vector and error. The first bad line ends the parse.
struct NamedKey {
    const char* name;
    // The character comes first, 0 for a key that has none, then the scan code: kp4 differs from
    // left only in its character, as both have scan code 4Bh.
    pc::Keystroke key;
};

// Keys without a character of their own, and the keypad with Num Lock on (its digits).
constexpr NamedKey named_keys[] = {
    {"space", {0x20, 0x39}},     {"esc", {0x1B, 0x01}}, {"enter", {0x0D, 0x1C}},
    {"backspace", {0x08, 0x0E}}, {"tab", {0x09, 0x0F}}, {"f1", {0, 0x3B}},
    {"f2", {0, 0x3C}},           {"f3", {0, 0x3D}},     {"f4", {0, 0x3E}},
    {"f5", {0, 0x3F}},           {"f6", {0, 0x40}},     {"f7", {0, 0x41}},
    {"f8", {0, 0x42}},           {"f9", {0, 0x43}},     {"f10", {0, 0x44}},
    {"home", {0, 0x47}},         {"up", {0, 0x48}},     {"pgup", {0, 0x49}},
    {"left", {0, 0x4B}},         {"right", {0, 0x4D}},  {"end", {0, 0x4F}},
    {"down", {0, 0x50}},         {"pgdn", {0, 0x51}},   {"kp0", {'0', 0x52}},
    {"kp1", {'1', 0x4F}},        {"kp2", {'2', 0x50}},  {"kp3", {'3', 0x51}},
    {"kp4", {'4', 0x4B}},        {"kp5", {'5', 0x4C}},  {"kp6", {'6', 0x4D}},
    {"kp7", {'7', 0x47}},        {"kp8", {'8', 0x48}},  {"kp9", {'9', 0x49}},
    {"alt-p", {0, 0x19}},        {"alt-n", {0, 0x31}},  {"alt-s", {0, 0x1F}},
};

// The PC keyboard's scan code of each printable character (shifted or not), 20h..7Eh.
constexpr std::array<uint8_t, 95> printable_scan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,
};

// Takes a word only if all of it is a number that fits T, so the range comes from the target's
// type: for the 16-bit stick_x, 65536 is refused, and so are 12x and -1.
template <typename T>
bool parse_number(const std::string& word, T& value) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc{} && ptr == end;
}

// The first byte of a file name that the file system would not take as the script means it: a
// NUL would cut the name short, other control bytes are no part of a name anyone typed.
std::optional<unsigned char> control_byte(const std::string& name) {
    for (const char ch : name) {
        // Compared unsigned: as a signed char, a UTF-8 byte such as C3h would be negative and pass
        // for a control byte.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            return c;
        }
    }
    return std::nullopt;
}

// Splits at any white space, so the carriage return of a CRLF line disappears, and a file name in
// a script cannot hold a space.
std::vector<std::string> split_words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

}  // namespace

std::string quoted(const std::string& word) {
    return frontend_common::quoted(word);
}

// A single printable character stands for itself; longer names are looked up, case and all, in
// named_keys. An empty or unknown name gives nothing.
std::optional<pc::Keystroke> key_from_name(const std::string& name) {
    if (name.size() == 1 && name[0] >= 0x21 && name[0] <= 0x7E) {
        const uint8_t c = static_cast<uint8_t>(name[0]);
        // The table starts at 20h: A (41h) takes entry 33, scan code 1Eh, the same as a (61h) at
        // entry 65. The range test above keeps the index inside the table.
        return pc::Keystroke{c, printable_scan[c - 0x20]};
    }
    for (const NamedKey& k : named_keys) {
        if (name == k.name) {
            return k.key;
        }
    }
    return std::nullopt;
}

// An empty result has two meanings, told apart by ok: true for a line without a command, false for
// a bad one. error is written only in the second case.
std::optional<Command> parse_line(const std::string& raw, int line, ScriptError& error, bool& ok) {
    ok = true;
    // An editor's UTF-8 byte-order mark before the first command is no part of it.
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    const size_t from = line == 1 && raw.starts_with(byte_order_mark) ? byte_order_mark.size() : 0;
    // '#' starts a comment, so the key '#' (which commands nothing) cannot be named.
    const std::string text = raw.substr(from, raw.find('#') - from);
    const std::vector<std::string> words = split_words(text);
    if (words.empty()) {
        return std::nullopt;
    }
    auto fail = [&](const std::string& problem) -> std::optional<Command> {
        ok = false;
        error = ScriptError{line, problem};
        return std::nullopt;
    };
    Command c;
    c.line = line;
    const std::string& verb = words[0];
    const size_t args = words.size() - 1;
    if (verb == "key") {
        if (args == 0) {
            return fail("key needs at least one key name");
        }
        c.kind = CommandKind::key;
        for (size_t i = 1; i < words.size(); ++i) {
            const auto key = key_from_name(words[i]);
            if (!key) {
                return fail("unknown key name " + quoted(words[i]));
            }
            c.keys.push_back(*key);
        }
        return c;
    }
    if (verb == "wait" || verb == "frame") {
        if (args != 1 || !parse_number(words[1], c.number)) {
            return fail(verb + " needs one whole number");
        }
        if (verb == "frame" && c.number > 65535) {
            return fail("frame numbers run from 0 to 65535");
        }
        // 86400000 ms passes, 86400001 does not. A wait of zero is accepted, unlike a hold of
        // zero.
        if (verb == "wait" && c.number > max_wait_ms) {
            return fail("wait is at most " + std::to_string(max_wait_ms) + " ms (a day)");
        }
        c.kind = verb == "wait" ? CommandKind::wait : CommandKind::frame;
        return c;
    }
    if (verb == "hold") {
        if (args != 2) {
            return fail("hold needs a key name and a number of frames");
        }
        const auto key = key_from_name(words[1]);
        if (!key) {
            return fail("unknown key name " + quoted(words[1]));
        }
        if (!parse_number(words[2], c.number) || c.number == 0 || c.number > max_hold_frames) {
            return fail("hold needs a number of frames from 1 to " +
                        std::to_string(max_hold_frames));
        }
        c.kind = CommandKind::hold;
        c.keys.push_back(*key);
        return c;
    }
    if (verb == "stick") {
        unsigned buttons = 0;
        if (args != 3 || !parse_number(words[1], c.stick_x) || !parse_number(words[2], c.stick_y) ||
            !parse_number(words[3], buttons) || buttons > 3) {
            return fail("stick needs X and Y counts (0..65535) and BUTTONS (0..3)");
        }
        c.kind = CommandKind::stick;
        // Narrowed only after the test against 3, so 256 is refused instead of wrapping to 0,
        // which would mean both buttons pressed.
        c.stick_buttons = static_cast<uint8_t>(buttons);
        return c;
    }
    if (verb == "screenshot" || verb == "dump" || verb == "speaker" || verb == "save-state" ||
        verb == "load-state") {
        if (args != 1) {
            return fail(verb + " needs one file name");
        }
        // Only dump and speaker take a lone - as standard output.
        if ((verb == "screenshot" || verb == "save-state" || verb == "load-state") &&
            words[1] == "-") {
            return fail(verb + " needs a file name");
        }
        if (const auto bad = control_byte(words[1])) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X", *bad);
            return fail("the file name " + quoted(words[1]) + " holds the control byte " + hex +
                        "h");
        }
        // The last arm needs no test, since the outer condition leaves only speaker. A verb added
        // to that condition needs its own arm here, or it would become a speaker command.
        c.kind = verb == "screenshot"   ? CommandKind::screenshot
                 : verb == "dump"       ? CommandKind::dump
                 : verb == "save-state" ? CommandKind::save_state
                 : verb == "load-state" ? CommandKind::load_state
                                        : CommandKind::speaker;
        c.path = words[1];
        return c;
    }
    if (verb == "end") {
        if (args != 0) {
            return fail("end takes nothing");
        }
        c.kind = CommandKind::end;
        return c;
    }
    return fail("unknown command " + quoted(verb));
}

// Commands are appended as they are read, so after a failure the vector still holds those of the
// earlier lines.
bool parse_script(std::istream& in, std::vector<Command>& commands, ScriptError& error) {
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        bool ok = true;
        auto command = parse_line(text, line, error, ok);
        if (!ok) {
            return false;
        }
        if (command) {
            commands.push_back(std::move(*command));
        }
    }
    // The end of the input also stops getline, but only a failed read sets badbit. The line it cut
    // was never counted, hence line + 1.
    if (in.bad()) {
        error = ScriptError{line + 1, read_error_problem(errno)};
        return false;
    }
    return true;
}

std::string read_error_problem(int error_number) {
    // strerror(0) would describe a success, so a zero errno gets a plain text instead.
    return std::string("cannot read the script: ") +
           (error_number != 0 ? std::strerror(error_number) : "read error");
}

}  // namespace headless
