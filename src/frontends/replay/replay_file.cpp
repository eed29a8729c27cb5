// A replay file: what the host gave the game over a session, as readable lines, and its reader.
#include "frontends/replay/replay_file.hpp"

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

#ifndef HOVERLANCE_VERSION
#define HOVERLANCE_VERSION "unknown"
#endif

namespace replay {

namespace {

// A clock past this is no clock the machine can reach (thousands of years of play).
constexpr uint64_t max_clocks = uint64_t{1} << 56;
// A saved state in a replay is at most this big (the state of the whole program is far less).
constexpr size_t max_state_bytes = size_t{8} << 20;

std::vector<std::string_view> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            fields.push_back(line.substr(start, i - start));
        }
    }
    return fields;
}

bool number(std::string_view text, uint64_t& value, int base = 10) {
    if (text.empty() || text.size() > 20) {
        return false;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && end == text.data() + text.size();
}

bool hex_bytes(std::string_view text, std::string& bytes) {
    if (text.size() % 2 != 0 || text.size() / 2 > max_state_bytes) {
        return false;
    }
    bytes.clear();
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        uint64_t byte = 0;
        if (!number(text.substr(i, 2), byte, 16)) {
            return false;
        }
        bytes.push_back(static_cast<char>(byte));
    }
    return true;
}

struct Reader {
    Replay& replay;
    ReadError& error;
    int line = 0;
    uint64_t clocks = 0;
    uint64_t last_call = 0;
    uint64_t last_frame = 0;

    bool fail(std::string problem) {
        error.line = line;
        error.problem = std::move(problem);
        return false;
    }

    bool event_line(const std::vector<std::string_view>& f) {
        uint64_t call = 0;
        if (!number(f[0], call) || call == 0) {
            return fail("'" + std::string(f[0]) + "' is not a host call number (1 or more)");
        }
        if (call < last_call) {
            return fail("host call " + std::to_string(call) + " comes after call " +
                        std::to_string(last_call));
        }
        if (f.size() < 2) {
            return fail("a host call number needs what happened at it");
        }
        last_call = call;
        Event e;
        e.call = call;
        const std::string_view kind = f[1];
        if (kind == "t") {
            uint64_t step = 0;
            if (f.size() != 3 || !number(f[2], step) || step == 0 || step > max_clocks) {
                return fail("t needs the clock's step, 1 to 2^56 timer clocks");
            }
            clocks += step;
            if (clocks > max_clocks) {
                return fail("the clock runs past 2^56 timer clocks");
            }
            e.kind = EventKind::clock;
            e.clocks = clocks;
        } else if (kind == "k") {
            uint64_t ascii = 0, scan = 0;
            if (f.size() != 4 || f[2].size() != 2 || f[3].size() != 2 || !number(f[2], ascii, 16) ||
                !number(f[3], scan, 16)) {
                return fail("k needs the key's character and scan codes, two hex digits each");
            }
            e.kind = EventKind::key;
            e.key = {static_cast<uint8_t>(ascii), static_cast<uint8_t>(scan)};
        } else if (kind == "s") {
            e.kind = EventKind::stick;
            if (f.size() == 3 && f[2] == "none") {
                e.stick = pc::StickState{};
            } else {
                uint64_t x = 0, y = 0, buttons = 0;
                if (f.size() != 5 || !number(f[2], x) || !number(f[3], y) ||
                    !number(f[4], buttons) || x > 65535 || y > 65535 || buttons > 3) {
                    return fail("s needs X Y BUTTONS (counts 0..65535, buttons 0..3) or none");
                }
                e.stick = {true, static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                           static_cast<uint8_t>(buttons)};
            }
        } else if (kind == "l") {
            std::string bytes;
            if (f.size() != 3 || !hex_bytes(f[2], bytes)) {
                return fail("l needs the loaded state as hex digits (at most 8 MB)");
            }
            e.kind = EventKind::load;
            e.state = static_cast<uint32_t>(replay.states.size());
            replay.states.push_back(std::move(bytes));
        } else if (kind == "c" || kind == "end") {
            uint64_t frame = 0;
            if (f.size() < 3 || !number(f[2], frame)) {
                return fail(std::string(kind) + " needs a frame number");
            }
            const bool repeated = kind == "c" && !replay.checks.empty() && frame == last_frame;
            if (frame < last_frame || repeated) {
                return fail("frame " + std::to_string(frame) + " comes after frame " +
                            std::to_string(last_frame));
            }
            last_frame = frame;
            uint64_t screen = 0, state = 0;
            if (f.size() != 5 || f[3].size() != 8 || f[4].size() != 8 ||
                !number(f[3], screen, 16) || !number(f[4], state, 16)) {
                return fail(std::string(kind) +
                            " needs the frame and two checksums of eight hex digits");
            }
            const Check check{
                call, frame, {static_cast<uint32_t>(screen), static_cast<uint32_t>(state)}};
            if (kind == "end") {
                replay.ended = true;
                replay.end = check;
            } else {
                replay.checks.push_back(check);
            }
            return true;
        } else {
            return fail("'" + std::string(kind) + "' is not something a host does (t k s l c end)");
        }
        replay.events.push_back(e);
        return true;
    }
};

}  // namespace

std::string program_version() {
    return std::string("hoverlance ") + HOVERLANCE_VERSION;
}

std::string header_lines(uint64_t start_clocks) {
    return std::string(format_magic) + " " + std::to_string(format_version) + "\nprogram " +
           program_version() + "\nstart " + std::to_string(start_clocks) + "\n";
}

bool read_replay(std::string_view text, Replay& replay, ReadError& error) {
    replay = Replay{};
    error = ReadError{};
    Reader r{replay, error};
    size_t at = 0;
    int header = 0;  // lines of the header read so far
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            // A session killed while it wrote leaves its last line cut off: the replay stops
            // before it.
            replay.cut_short = true;
            break;
        }
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++r.line;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const auto f = split_fields(line);
        if (f.empty() || f[0].front() == '#') {
            continue;
        }
        if (replay.ended) {
            return r.fail("nothing may follow the end line");
        }
        if (header == 0) {
            uint64_t version = 0;
            if (f.size() != 2 || f[0] != format_magic || !number(f[1], version)) {
                return r.fail("not a replay: it must begin 'hoverlance-replay " +
                              std::to_string(format_version) + "'");
            }
            if (version != static_cast<uint64_t>(format_version)) {
                return r.fail("replay format " + std::string(f[1]) +
                              " is not understood (this program reads format " +
                              std::to_string(format_version) + ")");
            }
            ++header;
        } else if (header == 1) {
            if (f[0] != "program" || f.size() < 2) {
                return r.fail("the second line must name the program: program NAME VERSION");
            }
            const size_t first = line.find("program") + 8;
            replay.program = std::string(line.substr(first));
            while (!replay.program.empty() && replay.program.front() == ' ') {
                replay.program.erase(0, 1);
            }
            ++header;
        } else if (header == 2) {
            uint64_t start = 0;
            if (f.size() != 2 || f[0] != "start" || !number(f[1], start) || start > max_clocks) {
                return r.fail("the third line must be the clock at start: start CLOCKS");
            }
            replay.start_clocks = start;
            r.clocks = start;
            ++header;
        } else if (!r.event_line(f)) {
            return false;
        }
    }
    if (header < 3) {
        error.line = r.line;
        error.problem = "the replay ends before its header (hoverlance-replay, program, start)";
        return false;
    }
    return true;
}

std::string refusal(const std::string& name, const ReadError& error) {
    return name + ":" + std::to_string(error.line) + ": " + error.problem;
}

bool read_replay_file(const std::string& path, Replay& replay, std::string& refused,
                      std::vector<std::string>& warnings) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        refused = path + ": cannot read the replay";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    ReadError error;
    if (!read_replay(text.str(), replay, error)) {
        refused = refusal(path, error);
        return false;
    }
    if (replay.program != program_version()) {
        warnings.push_back(path + ": recorded by " + replay.program + ", played by " +
                           program_version());
    }
    if (replay.cut_short) {
        warnings.push_back(path + ": the last line is cut off; the replay stops before it");
    }
    return true;
}

}  // namespace replay
