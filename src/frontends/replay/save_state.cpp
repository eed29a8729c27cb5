// Save states: the whole program's memory and the machine's visible state as a small versioned
// binary with a checksum, and its loader, which checks every field before the game sees any.
#include "frontends/replay/save_state.hpp"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <memory>
#include <type_traits>

#include "frontends/replay/input_file.hpp"

#include "controls/speaker.hpp"
#include "data/base_table.hpp"
#include "frontends/replay/game_fields.hpp"
#include "shell/game.hpp"

namespace replay {

namespace {

constexpr std::string_view magic = "HLSTATE\n";
// 20 bytes in all. load_state slices the file by this size and resealed_state counts back from it,
// so a new header field must be carried through both as well as save_state.
constexpr size_t header_bytes = 8 + 4 + 4 + 4;  // magic, version, payload size, CRC-32

// CRC-32 (the polynomial of zip and PNG, reflected), a byte at a time from a table of the 256
// bytes' remainders: the tests take a state at every frame of long flights.
constexpr std::array<uint32_t, 256> crc_table = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t crc = n;
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction makes a mask of all ones when the low bit is set and of zeros when
            // it is not, so the polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        table[n] = crc;
    }
    return table;
}();

// The register starts as all ones and is inverted at the end, as the standard CRC-32 does; an
// empty input gives 0.
uint32_t crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc = (crc >> 8) ^ crc_table[(crc ^ static_cast<uint8_t>(c)) & 0xFFu];
    }
    return ~crc;
}

// Lowest byte first whatever the host's byte order: 0x12345678 in 4 bytes is written 78 56 34 12.
// Bits above `width` bytes are dropped, which also cuts the sign extension of a negative field
// back to its own size.
void put(std::string& out, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
}

// A visitor called with one field at a time. The width in the file is the field's sizeof, so
// changing a field's type changes the format.
struct Writer {
    std::string& out;
    template <class T>
    void operator()(const T& value) {
        if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            put(out, static_cast<uint64_t>(static_cast<U>(value)), sizeof(U));
        } else {
            put(out, static_cast<uint64_t>(value), sizeof(T));
        }
    }
};

// Reads fields from the payload; running past its end sets `short_` and reads zeros.
struct Reader {
    std::string_view in;
    size_t at = 0;
    bool short_ = false;

    uint64_t get(int width) {
        // `at` never passes the size, so this subtraction cannot wrap. A short read moves `at` to
        // the end, so the fields after it read as zero too.
        if (in.size() - at < static_cast<size_t>(width)) {
            short_ = true;
            at = in.size();
            return 0;
        }
        uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            // The byte is made unsigned before it is widened; a signed char of 80h or more would
            // otherwise fill the higher bits with ones.
            value |= uint64_t{static_cast<uint8_t>(in[at + i])} << (8 * i);
        }
        at += width;
        return value;
    }
    template <class T>
    void operator()(T& value) {
        if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            // Whatever number the file holds is accepted here, even one that names no enumerator;
            // ranges are left to field_out_of_range.
            value = static_cast<T>(static_cast<U>(get(sizeof(U))));
        } else {
            value = static_cast<T>(get(sizeof(T)));
        }
    }
};

// What of the machine a state holds besides the program's memory.
struct MachinePart {
    uint8_t mode = 0;
    uint8_t page = 0;
    uint8_t cga_palette = 0;
    uint8_t cga_background = 0;
    uint8_t cursor_row = 0;
    uint8_t cursor_column = 0;
    uint8_t port61 = 0;
    uint8_t channel2_mode = 0;
    // Wider than 16 bits because the full count, 65536, is stored as itself.
    uint32_t channel2_count = 0;
    uint8_t tick_hook = 0;
    uint8_t interrupts_masked = 0;
};

// Saving and loading both walk this one list, so their order cannot drift apart. The order is the
// file's layout: changing it needs a new save_state_version, or older states would be misread.
template <class M, class V>
void visit_machine(M& m, V& v) {
    v(m.mode);
    v(m.page);
    v(m.cga_palette);
    v(m.cga_background);
    v(m.cursor_row);
    v(m.cursor_column);
    v(m.port61);
    v(m.channel2_mode);
    v(m.channel2_count);
    v(m.tick_hook);
    v(m.interrupts_masked);
}

// The video memory of every mode, in a fixed order.
template <class Video, class V>
void visit_video(Video& video, V& v) {
    for (auto& byte : video.cga()) {
        v(byte);
    }
    for (auto& plane : video.ega()) {
        for (auto& byte : plane) {
            v(byte);
        }
    }
    for (int row = 0; row < pc::text_rows; ++row) {
        for (int column = 0; column < pc::text_columns; ++column) {
            auto& cell = video.text_cell(row, column);
            v(cell.code);
            v(cell.attribute);
        }
    }
}

// The records, copied from a checked state into the running game: each whole, but for the
// object pass, of which only what it keeps between frames.
struct CopyRecord {
    template <class Record>
    void operator()(Record& to, const Record& from) const {
        to = from;
    }
    // Being no template, this overload is chosen over the general one for the object pass. A field
    // of that record that comes to matter across frames must be added here, or a load will leave
    // the running game's value.
    void operator()(ObjectPassState& to, const ObjectPassState& from) const {
        to.draw_count = from.draw_count;
        to.objects_seen = from.objects_seen;
    }
};

void copy_records(Game& to, const Game& from) {
    CopyRecord copy;
    game_fields::visit_records(to, from, copy);
}

// The whole run of words must fit: with two words left, a run of 3 is refused. The first test
// keeps the subtraction from going below zero.
bool in_world(uint16_t offset, uint16_t words) {
    return offset <= world_data_words && words <= world_data_words - offset;
}

// The first field of the loaded records that would index past its table, or nullptr.
const char* field_out_of_range(const Game& g, const MachinePart& m) {
    if (g.state.video_mode != 4 && g.state.video_mode != 0x0D) {
        return "video_mode is neither the CGA's 4 nor the EGA's 0Dh";
    }
    // The mode is stored twice, in the game's records and in the machine's part, and load_state
    // sets the screen from the latter, so the two must agree.
    if (m.mode != g.state.video_mode) {
        return "the screen's mode is not the game's adapter";
    }
    if (m.page > 7) {
        return "the display page is past the EGA's memory";
    }
    if (m.cursor_row >= pc::text_rows || m.cursor_column >= pc::text_columns) {
        return "the cursor is off the text screen";
    }
    // The count runs from 1 to 65536; 0 is refused because the full count is saved as 65536, not
    // in the timer's own spelling of it as 0.
    if (m.channel2_mode > 5 || m.channel2_count == 0 || m.channel2_count > 65536) {
        return "timer channel 2's mode or count is out of range";
    }
    if (m.tick_hook > 1 || m.interrupts_masked > 1) {
        return "a machine flag is neither 0 nor 1";
    }
    if (g.mission.renegade_route > base_table.size()) {
        return "renegade_route is past the base table";
    }
    if (g.mission.bases_left > base_table.size()) {
        return "bases_left is more than the bases";
    }
    for (const uint16_t list :
         {g.mission.object_list, g.mission.ground_list, g.mission.shooter_list}) {
        if (!in_world(list, 1)) {
            return "a mission list lies outside the world data";
        }
    }
    // Both may equal the table's size, which is one past the last entry; only more is refused.
    if (g.targets.target_count > target_table_size || g.targets.target_index > target_table_size) {
        return "target_count or target_index is past the target table";
    }
    // Each slot is checked, not just the first `target_count`, so leftover values in unused slots
    // must be valid offsets too.
    for (const uint16_t at : g.targets.target_table) {
        if (!in_world(at, 3)) {
            return "a target lies outside the world data";
        }
    }
    if (g.shots.player_shot_count > player_shot_capacity ||
        g.shots.enemy_shot_count > enemy_shot_capacity) {
        return "a shot count is past its table";
    }
    for (const PlayerShot& s : g.shots.player_shots) {
        // Compared as unsigned, so that one test refuses a negative model along with one that is
        // too large.
        if (static_cast<uint16_t>(s.model) >= projectile_model_count) {
            return "a player shot's model is past the model table";
        }
        // `no_target` is a marker and not an offset, so it is exempt from the bounds.
        if (s.target != no_target && !in_world(s.target, 3)) {
            return "a player shot's target lies outside the world data";
        }
    }
    for (const EnemyShot& s : g.shots.enemy_shots) {
        if (static_cast<uint16_t>(s.model) >= projectile_model_count) {
            return "an enemy shot's model is past the model table";
        }
    }
    if (g.objects.draw_count > draw_list_capacity) {
        return "draw_count is past the draw list";
    }
    const ViewState& v = g.view;
    // A top below the bottom means no span rows, and such an empty range passes whatever its
    // numbers.
    if (v.span_top <= v.span_bottom &&
        (v.span_top < view_window_top || v.span_bottom > view_window_bottom)) {
        return "the span rows lie outside the window";
    }
    return nullptr;
}

}  // namespace

// The payload is built first, because the header before it holds its length and checksum. Game,
// machine and video go in that order, and load_state must read them in the same one.
std::string save_state(const Game& game) {
    std::string payload;
    Writer w{payload};
    game_fields::visit_game(game, w);
    const pc::Machine& pc = game.pc;
    const pc::VideoMemory& video = pc.video();
    MachinePart m;
    m.mode = video.mode();
    m.page = video.page();
    m.cga_palette = video.cga_palette();
    m.cga_background = video.cga_background();
    m.cursor_row = video.cursor_row();
    m.cursor_column = video.cursor_column();
    m.port61 = pc.speaker().read_port61();
    m.channel2_mode = pc.speaker().mode();
    m.channel2_count = pc.speaker().count();
    // Only whether a hook is installed is saved, not which function it is; load_state installs it
    // anew.
    m.tick_hook = pc.tick_hook_installed() ? 1 : 0;
    m.interrupts_masked = pc.interrupts_masked() ? 1 : 0;
    visit_machine(m, w);
    visit_video(video, w);

    std::string out(magic);
    put(out, save_state_version, 4);
    put(out, payload.size(), 4);
    put(out, crc32(payload), 4);
    return out + payload;
}

// Works from the outside in: header, version, length, checksum, fields, ranges. Each refusal
// returns before copy_records, so a false result leaves `game` as it was.
bool load_state(Game& game, std::string_view bytes, std::string& problem) {
    // The length is tested first so that the header reads below always have their 12 bytes after
    // the magic.
    if (bytes.size() < header_bytes || bytes.substr(0, magic.size()) != magic) {
        problem = "not a saved state of hoverlance";
        return false;
    }
    Reader header{bytes.substr(magic.size(), header_bytes - magic.size())};
    const uint64_t version = header.get(4);
    const uint64_t size = header.get(4);
    const uint64_t crc = header.get(4);
    // Tested before length and checksum, so that a state of another version is named as such
    // instead of being called damaged.
    if (version != save_state_version) {
        problem = "a saved state of version " + std::to_string(version) + " (this program reads " +
                  std::to_string(save_state_version) + ")";
        return false;
    }
    const std::string_view payload = bytes.substr(header_bytes);
    if (payload.size() != size) {
        problem = "the saved state is " + std::to_string(payload.size()) + " bytes where it says " +
                  std::to_string(size) + ": cut short or padded";
        return false;
    }
    if (crc32(payload) != crc) {
        problem = "the saved state's checksum does not match: it is damaged";
        return false;
    }
    // Everything is read into a fresh program first; the running game is touched only once all
    // of it is checked.
    auto loaded = std::make_unique<Game>();
    Reader r{payload};
    game_fields::visit_game(*loaded, r);
    MachinePart m;
    visit_machine(m, r);
    pc::VideoMemory& video = loaded->pc.video();
    visit_video(video, r);
    // Both directions are tested: fields that ran out of bytes, and bytes left over after the last
    // field. A matching checksum does not rule out either, since it says nothing of the layout.
    if (r.short_ || r.at != payload.size()) {
        problem = "the saved state's fields do not fill it";
        return false;
    }
    if (const char* field = field_out_of_range(*loaded, m)) {
        problem = std::string("the saved state is refused: ") + field;
        return false;
    }

    copy_records(game, *loaded);
    pc::Machine& pc = game.pc;
    pc::VideoMemory& screen = pc.video();
    // Mode and page are set before the memory is copied, so whatever the mode change does to the
    // screen is overwritten by the saved picture.
    screen.set_mode(m.mode);
    screen.select_page(m.page);
    // The first argument selects what is set, as in the BIOS call: 0 the background, 1 the
    // palette.
    screen.set_cga_palette(0, m.cga_background);
    screen.set_cga_palette(1, m.cga_palette);
    screen.cga() = video.cga();
    screen.ega() = video.ega();
    for (int row = 0; row < pc::text_rows; ++row) {
        for (int column = 0; column < pc::text_columns; ++column) {
            screen.text_cell(row, column) = video.text_cell(row, column);
        }
    }
    screen.set_cursor(m.cursor_row, m.cursor_column);
    // The machine's part of a state holds no typed-ahead keys, so those waiting from before the
    // load are dropped.
    pc.dos_flush_input();
    // The speaker as the state left it, through the ports, so that the host hears the change.
    pc.out(0x43, static_cast<uint8_t>(0xB0 | (m.channel2_mode << 1)));
    // The control word 0xB0 picks channel 2, low byte then high byte, with the mode in bits 1 to 3
    // (mode 3 gives 0xB6). A count of 1193 goes out as A9h, 04h; 65536 goes out as two zeros,
    // which the timer takes as its full count.
    pc.out(0x42, static_cast<uint8_t>(m.channel2_count & 0xFF));
    pc.out(0x42, static_cast<uint8_t>((m.channel2_count >> 8) & 0xFF));
    // Only the timer gate and speaker bits come from the state; the port's other bits stay as they
    // are now. With 30h in the port and 3 saved, 33h is written.
    pc.out(0x61, static_cast<uint8_t>((pc.in(0x61) & 0xFC) | (m.port61 & 3)));
    if (m.tick_hook != 0) {
        controls::install_tick_hook(game);
    } else {
        pc.reset_tick_hook();
    }
    // Comes after the hook is settled, so interrupts are not enabled here before the loaded game's
    // hook is in place.
    if (m.interrupts_masked != 0) {
        pc.cli();
    } else {
        pc.sti();
    }
    // The picture was assigned straight into the video memory, so the machine is told of the
    // change once it is complete.
    pc.display_written();
    return true;
}

// Keeps the first 12 bytes, magic and version, and computes length and checksum afresh for the
// payload as it stands. An altered payload then gets past those two tests in load_state and meets
// the field checks. Input shorter than a header comes back unchanged.
std::string resealed_state(std::string_view bytes) {
    if (bytes.size() < header_bytes) {
        return std::string(bytes);
    }
    const std::string_view payload = bytes.substr(header_bytes);
    std::string out(bytes.substr(0, header_bytes - 8));
    put(out, payload.size(), 4);
    put(out, crc32(payload), 4);
    out += payload;
    return out;
}

StateFile read_state_file(const std::string& path, std::string& bytes, std::string& problem) {
    struct stat status {};
    // Only a path that does not exist is `missing`, with `bytes` and `problem` left alone. Any
    // other stat failure falls through to read_whole_file, whose result decides.
    if (::stat(path.c_str(), &status) != 0 && errno == ENOENT) {
        return StateFile::missing;
    }
    switch (read_whole_file(path, max_state_file_bytes, bytes, problem)) {
        case WholeFile::read:
            return StateFile::read;
        case WholeFile::stopped:
            return StateFile::stopped;
        case WholeFile::refused:
            break;
    }
    return StateFile::refused;
}

// Gives load_state the shape of a callback that carries a context pointer, which it has no use
// for.
bool load_state_into(void* context, Game& game, const std::string& bytes, std::string& problem) {
    (void)context;
    return load_state(game, bytes, problem);
}

}  // namespace replay
