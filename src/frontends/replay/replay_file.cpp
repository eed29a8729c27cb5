// A replay file: what the host gave the game over a session, as readable lines, and its reader.
#include "frontends/replay/replay_file.hpp"

#include <array>
#include <charconv>
#include <limits>

#include "frontends/common/quoted.hpp"

#ifndef HOVERLANCE_VERSION
// A build that names no version writes "hoverlance unknown" into its recordings and compares
// played ones against the same words, since program_version() serves both.
#define HOVERLANCE_VERSION "unknown"
#endif

namespace replay {

using frontend_common::quoted;

namespace {

// A clock past this is no clock the machine can reach (thousands of years of play).
constexpr uint64_t max_clocks = uint64_t{1} << 56;
// An editor's UTF-8 byte-order mark before the first line is no part of it.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The words of a line, without an allocation: a line holds at most six; a seventh word stands
// for all that follow, which makes the line as wrong as it is.
class Fields {
  public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::string_view operator[](size_t i) const { return words_[i]; }
    // Words past the seventh are dropped, yet size() then says 7, which matches none of the exact
    // counts that the events and checks ask for, so an overlong line is still refused. The program
    // line may hold more words, which is why its name is cut from the line itself.
    void push_back(std::string_view word) {
        if (count_ < words_.size()) {
            words_[count_++] = word;
        }
    }

  private:
    std::array<std::string_view, 7> words_{};
    size_t count_ = 0;
};

// Words are separated by runs of spaces or tabs and are views into `line`, not copies: they hold
// only as long as the line source's buffer does, that is until its next read. A word is never
// empty, so f[0].front() may be used once the line is known to have a word.
Fields split_fields(std::string_view line) {
    Fields fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        // Trailing blanks leave `i` at the end with nothing taken, which must not count as a word.
        if (i > start) {
            fields.push_back(line.substr(start, i - start));
        }
    }
    return fields;
}

// The whole text must be the number: "12x" stops at the x and fails, as does "0x1f" in base 16.
// Signs are refused too. The largest 64-bit value has 20 decimal digits, and what overflows within
// 20 is caught by from_chars. `value` may have been changed even when this returns false.
bool number(std::string_view text, uint64_t& value, int base = 10) {
    if (text.empty() || text.size() > 20) {
        return false;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && end == text.data() + text.size();
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool hex_bytes(std::string_view text, std::string& bytes) {
    // The size is judged before anything is reserved, so a huge line costs no second buffer. Two
    // digits make one byte, hence the even length.
    if (text.size() % 2 != 0 || text.size() / 2 > max_state_bytes) {
        return false;
    }
    bytes.clear();
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = hex_digit(text[i]);
        const int low = hex_digit(text[i + 1]);
        if (high < 0 || low < 0) {
            // `bytes` then holds what came before the bad digit; it is of use only after true.
            return false;
        }
        // "4a" gives 4 * 16 + 10 = 74.
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

// A replay held in memory. The lines it gives are views into its own text, which does not change,
// so moving about is only a matter of setting `at_`.
class TextLines : public LineSource {
  public:
    explicit TextLines(std::string text) : text_(std::move(text)) {}
    Next next(std::string_view& line, size_t limit, std::string& /*problem*/) override {
        if (at_ >= text_.size()) {
            return Next::end;
        }
        const size_t end = text_.find('\n', at_);
        const size_t length = (end == std::string::npos ? text_.size() : end) - at_;
        if (length > limit) {
            return Next::too_long;
        }
        // Text without a closing newline is a line cut off while it was written: it is reported
        // but not handed out, and the call after it gives the plain end.
        if (end == std::string::npos) {
            at_ = text_.size();
            return Next::cut;
        }
        line = std::string_view(text_).substr(at_, length);
        at_ = end + 1;
        return Next::line;
    }
    bool rewind(std::string&) override {
        at_ = 0;
        return true;
    }
    uint64_t offset() const override { return at_; }
    bool seek(uint64_t offset, std::string& problem) override {
        if (offset > text_.size()) {
            problem = "past the end of the text";
            return false;
        }
        at_ = static_cast<size_t>(offset);
        return true;
    }

  private:
    std::string text_;
    size_t at_ = 0;
};

// Reads a file in pieces through one buffer. The line handed out is a view into that buffer, so it
// must be used or copied before the next call of next() or seek(), either of which may move or
// clear the bytes.
class FileLines : public LineSource {
  public:
    bool open(const std::string& path, std::string& problem) { return file_.open(path, problem); }
    Next next(std::string_view& line, size_t limit, std::string& problem) override {
        for (;;) {
            const size_t end = buffer_.find('\n', scanned_);
            if (end != std::string::npos) {
                if (end - start_ > limit) {
                    return Next::too_long;
                }
                line = std::string_view(buffer_).substr(start_, end - start_);
                start_ = end + 1;
                // The search goes on from the new line's start; bytes already read in may hold
                // many more lines, which are given without touching the file.
                scanned_ = start_;
                return Next::line;
            }
            // Before more is read, the line begun moves to the front of the buffer, which so
            // grows only as far as the longest line: a replay of any length takes the same
            // memory.
            buffer_.erase(0, start_);
            // Moves with the erase, so that offset() stays the same file position: 100 bytes
            // dropped from the front add 100 here and take 100 off `start_`.
            buffer_offset_ += start_;
            start_ = 0;
            // What is left holds no newline, so the next search begins at the bytes about to be
            // read instead of going over a long load line again for each piece.
            scanned_ = buffer_.size();
            // An unfinished line already over the limit is refused now, before more of it is read
            // into memory.
            if (buffer_.size() > limit) {
                return Next::too_long;
            }
            if (at_end_) {
                return buffer_.empty() ? Next::end : Next::cut;
            }
            constexpr size_t piece = 1 << 16;
            const size_t had = buffer_.size();
            // The buffer is made larger for the read to write into, then cut back to what really
            // came; on a failed read it returns to the size it had.
            buffer_.resize(had + piece);
            const long got = file_.read(buffer_.data() + had, piece, problem);
            buffer_.resize(had + (got > 0 ? static_cast<size_t>(got) : 0));
            if (got < 0) {
                problem = "cannot be read: " + problem;
                return Next::failed;
            }
            at_end_ = got == 0;
            if (at_end_ && !buffer_.empty()) {
                // The position moves past the dropped bytes, so offset() stands at the end of the
                // file and the next call finds an empty buffer and gives the plain end.
                buffer_offset_ += buffer_.size();
                buffer_.clear();  // the cut line is not read
                return Next::cut;
            }
        }
    }
    bool rewind(std::string& problem) override { return seek(0, problem); }
    uint64_t offset() const override { return buffer_offset_ + start_; }
    bool seek(uint64_t offset, std::string& problem) override {
        // The buffer keeps its size: going back reads into the memory it had.
        buffer_.clear();
        start_ = scanned_ = 0;
        at_end_ = false;
        // The next read brings in the byte at `offset`, so the empty buffer is taken to begin
        // there. The end must be forgotten as well, or going back after a full read would give no
        // lines.
        buffer_offset_ = offset;
        return file_.seek(offset, problem);
    }
    bool stopped() const override { return file_.stopped(); }

  private:
    InputFile file_;
    std::string buffer_;
    uint64_t buffer_offset_ = 0;  // where the buffer's first byte stands in the file
    size_t start_ = 0;            // where the next line begins in the buffer
    size_t scanned_ = 0;          // searched for a newline up to here
    bool at_end_ = false;
};

}  // namespace

// The checks a line must pass in its place: what has been read before it.
struct Replay::Reader {
    int version = 0;
    // Number of the last line taken, with comments and blank lines counted, so that messages name
    // the line an editor shows.
    int line = 0;
    // The clock itself, not a step: it begins at the header's start value and each t line adds to
    // it.
    uint64_t clocks = 0;
    uint64_t last_call = 0;
    uint64_t last_frame = 0;
    uint64_t next_check_frame = frames_per_check;
    bool ended = false;
    std::string problem;

    bool fail(std::string what) {
        problem = std::move(what);
        return false;
    }

    // The line as an item (a load's bytes into `state`).
    bool item(const Fields& f, Item& out, std::string& state) {
        // Comments and blank lines are skipped before they come here, so they may still follow the
        // end line.
        if (ended) {
            return fail("nothing may follow the end line");
        }
        uint64_t call = 0;
        if (!number(f[0], call) || call == 0) {
            return fail(quoted(f[0]) + " is not a host call number (1 or more)");
        }
        // An equal number is right: one host call may move the clock, type several keys and move
        // the stick, each on its own line.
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
            // Both terms are at most 2^56, so the sum is at most 2^57 and cannot wrap before it is
            // compared with the limit.
            clocks += step;
            if (clocks > max_clocks) {
                return fail("the clock runs past 2^56 timer clocks");
            }
            e.kind = EventKind::clock;
            // The file holds steps but the event carries the clock reached: from start 1000, steps
            // of 50 and 30 give events at 1050 and 1080.
            e.clocks = clocks;
        } else if (kind == "k") {
            uint64_t ascii = 0, scan = 0;
            // Exactly two digits keep each code within 0 to 255, so the narrowing below loses
            // nothing.
            if (f.size() != 4 || f[2].size() != 2 || f[3].size() != 2 || !number(f[2], ascii, 16) ||
                !number(f[3], scan, 16)) {
                return fail("k needs the key's character and scan codes, two hex digits each");
            }
            e.kind = EventKind::key;
            e.key = {static_cast<uint8_t>(ascii), static_cast<uint8_t>(scan)};
        } else if (kind == "s") {
            e.kind = EventKind::stick;
            // The recorder writes "none" when the stick is no longer connected; a connected one
            // has its two counts and its buttons.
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
            // The bytes go to `state`, not into the item, and the next load line overwrites them.
            // Whoever reads ahead must use a load before reading past it.
            if (f.size() != 3 || !hex_bytes(f[2], state)) {
                return fail("l needs the loaded state as hex digits (at most " +
                            size_words(max_state_bytes) + ")");
            }
            e.kind = EventKind::load;
        } else if (kind == "c" || kind == "end") {
            uint64_t frame = 0;
            if (f.size() < 3 || !number(f[2], frame)) {
                return fail(std::string(kind) + " needs a frame number");
            }
            // Only c lines keep to the 64-frame step; a session may end at any frame, so the end
            // line is free of it.
            if (kind == "c" && frame != next_check_frame) {
                // The recorder checks every 64th frame: any other is no check it wrote.
                return fail("c at frame " + std::to_string(frame) + " where the check of frame " +
                            std::to_string(next_check_frame) + " is due (one every " +
                            std::to_string(frames_per_check) + " frames)");
            }
            // A c line has just been held to the next due frame, so this concerns the end line:
            // after a check at frame 128, an end at 128 passes and an end at 100 is refused.
            if (frame < last_frame) {
                return fail("frame " + std::to_string(frame) + " comes after frame " +
                            std::to_string(last_frame));
            }
            last_frame = frame;
            uint64_t screen = 0, sum = 0;
            if (f.size() != 5 || f[3].size() != 8 || f[4].size() != 8 ||
                !number(f[3], screen, 16) || !number(f[4], sum, 16)) {
                return fail(std::string(kind) +
                            " needs the frame and two checksums of eight hex digits");
            }
            out.check = {call, frame, {static_cast<uint32_t>(screen), static_cast<uint32_t>(sum)}};
            if (kind == "end") {
                ended = true;
                out.kind = Item::Kind::end;
            } else {
                next_check_frame += frames_per_check;
                out.kind = Item::Kind::check;
            }
            // Leaves before the event is filled in below: a check is carried in `out.check`, and
            // `out.event` keeps whatever it held.
            return true;
        } else {
            return fail(quoted(kind) + " is not something a host does (t k s l c end)");
        }
        out.kind = Item::Kind::event;
        out.event = e;
        return true;
    }
};

std::string program_version() {
    return std::string("hoverlance ") + HOVERLANCE_VERSION;
}

std::string header_lines(uint64_t start_clocks) {
    return std::string(format_magic) + " " + std::to_string(format_version) + "\nprogram " +
           program_version() + "\nstart " + std::to_string(start_clocks) + "\n";
}

std::string cut_short_line(const std::string& name, uint64_t frame) {
    return name + ": the recording was cut short at frame " + std::to_string(frame) +
           " (it has no end line); it played to its last whole line";
}

std::string refusal(const std::string& name, const ReadError& error) {
    if (error.line == 0) {
        return name + ": " + error.problem;
    }
    return name + ":" + std::to_string(error.line) + ": " + error.problem;
}

std::unique_ptr<LineSource> text_lines(std::string text) {
    return std::make_unique<TextLines>(std::move(text));
}

std::unique_ptr<LineSource> file_lines(const std::string& path, std::string& problem) {
    auto lines = std::make_unique<FileLines>();
    if (!lines->open(path, problem)) {
        return nullptr;
    }
    return lines;
}

Replay::Replay() = default;
Replay::~Replay() = default;

// Goes through the replay twice: first every line is checked and let go, so that a faulty file is
// refused before any of it is played, then the source is taken back to the line after the header
// for next(). Only the header's values, the end check and the last frame are kept from the first
// pass.
bool Replay::open(std::unique_ptr<LineSource> lines, ReadError& error) {
    lines_ = std::move(lines);
    reader_ = std::make_unique<Reader>();
    Reader& r = *reader_;
    error = ReadError{};
    auto fail = [&](std::string problem) {
        error.line = r.line;
        error.problem = std::move(problem);
        return false;
    };
    // The header: its three lines, with comments and blank lines before and between them, in
    // at most max_header_bytes.
    size_t header_bytes = 0;
    int header = 0;
    int header_end = 0;  // the line number of its last line
    bool cut = false;
    bool at_end = false;
    std::string problem;
    while (header < 3) {
        std::string_view line;
        const LineSource::Next got = lines_->next(line, max_header_bytes - header_bytes, problem);
        if (got == LineSource::Next::failed) {
            // The line that failed was not counted yet, and fail() reports `r.line`.
            ++r.line;
            return fail(problem);
        }
        if (got == LineSource::Next::too_long) {
            ++r.line;
            return fail("the header is longer than " + size_words(max_header_bytes) +
                        ", the most it may hold");
        }
        if (got != LineSource::Next::line) {
            return fail(r.line == 0 && got == LineSource::Next::end
                            ? "the file is empty, not a replay"
                            : "the replay ends before its header (hoverlance-replay, program, "
                              "start)");
        }
        ++r.line;
        header_bytes += line.size() + 1;
        // Needed in this pass only: the second one skips the header lines without looking into
        // them.
        if (r.line == 1 && line.substr(0, byte_order_mark.size()) == byte_order_mark) {
            line.remove_prefix(byte_order_mark.size());
        }
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const auto f = split_fields(line);
        if (f.empty() || f[0].front() == '#') {
            continue;
        }
        if (header == 0) {
            uint64_t version = 0;
            if (f.size() != 2 || f[0] != format_magic || !number(f[1], version)) {
                return fail("not a replay: it must begin 'hoverlance-replay " +
                            std::to_string(format_version) + "'");
            }
            if (version < oldest_format_version || version > format_version) {
                return fail("replay format " + quoted(f[1]) +
                            " is not understood (this program reads formats " +
                            std::to_string(oldest_format_version) + " to " +
                            std::to_string(format_version) + ")");
            }
            version_ = static_cast<int>(version);
        } else if (header == 1) {
            if (f[0] != "program" || f.size() < 2) {
                return fail("the second line must name the program: program NAME VERSION");
            }
            // Seven letters and the blank after them make 8. The two words found above ensure that
            // this is within the line, and blanks inside the name are kept.
            std::string_view name = line.substr(line.find("program") + 8);
            while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) {
                name.remove_prefix(1);
            }
            program_ = std::string(name);
        } else {
            uint64_t start = 0;
            if (f.size() != 2 || f[0] != "start" || !number(f[1], start) || start > max_clocks) {
                return fail("the third line must be the clock at start: start CLOCKS");
            }
            start_clocks_ = start;
        }
        ++header;
        header_end = r.line;
    }
    r.version = version_;
    r.clocks = start_clocks_;
    // Every line after it, checked in its place and let go.
    Item item;
    while (!at_end) {
        std::string_view line;
        const LineSource::Next got = lines_->next(line, max_line_bytes, problem);
        switch (got) {
            case LineSource::Next::failed:
                ++r.line;
                return fail(problem);
            case LineSource::Next::too_long:
                ++r.line;
                return fail("the line is longer than " + size_words(max_line_bytes) +
                            ", the most a line may hold");
            case LineSource::Next::cut:
                // No refusal: a killed session leaves such a file, and its whole lines can still
                // be played.
                cut = true;
                at_end = true;
                // Goes to the while loop, not the switch, and `at_end` then ends it.
                continue;
            case LineSource::Next::end:
                at_end = true;
                continue;
            case LineSource::Next::line:
                break;
        }
        ++r.line;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const auto f = split_fields(line);
        if (f.empty() || f[0].front() == '#') {
            continue;
        }
        if (!r.item(f, item, state_)) {
            return fail(r.problem);
        }
        if (item.kind == Item::Kind::end) {
            ended_ = true;
            end_ = item.check;
        }
    }
    cut_short_ = cut;
    last_frame_ = r.last_frame;
    // A loaded state can be large; its memory is given back until next() comes to a load again.
    state_.clear();
    state_.shrink_to_fit();
    // Back to the first line after the header, for the playback.
    if (!lines_->rewind(problem)) {
        error.line = 0;
        error.problem = "cannot be read again: " + problem;
        return false;
    }
    // `header_end` counts lines of the file, not header entries: two comments among the three
    // entries make it 5.
    for (int i = 0; i < header_end; ++i) {
        std::string_view line;
        lines_->next(line, max_line_bytes, problem);
    }
    *reader_ = Reader{};
    // The body is checked again as it is played, so the reader starts from the same version, clock
    // and line number as in the first pass.
    reader_->version = version_;
    reader_->clocks = start_clocks_;
    reader_->line = header_end;
    return true;
}

bool Replay::next(Item& item, std::string& problem) {
    Reader& r = *reader_;
    for (;;) {
        std::string_view line;
        const LineSource::Next got = lines_->next(line, max_line_bytes, problem);
        if (got == LineSource::Next::failed || got == LineSource::Next::too_long) {
            problem = "line " + std::to_string(r.line + 1) + ": " +
                      (got == LineSource::Next::failed ? problem : "the line grew too long");
            return false;
        }
        if (got != LineSource::Next::line) {
            // An empty problem tells the caller that this is the end and not a failure. A cut-off
            // line ends the replay in the same way; open() has already noted it in `cut_short_`.
            problem.clear();
            return false;
        }
        ++r.line;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const auto f = split_fields(line);
        if (f.empty() || f[0].front() == '#') {
            continue;
        }
        if (!r.item(f, item, state_)) {
            // The file changed since it was checked.
            problem = "line " + std::to_string(r.line) + ": " + r.problem;
            return false;
        }
        return true;
    }
}

// Holds the reader's running values beside the offset, as the lines that follow are judged by
// them: clock steps add up, and calls and checks must come in order. A load's bytes are not part
// of it.
Replay::Place Replay::place() const {
    const Reader& r = *reader_;
    return Place{lines_->offset(),   r.line, r.clocks, r.last_call, r.last_frame,
                 r.next_check_frame, r.ended};
}

bool Replay::go_to(const Place& place, std::string& problem) {
    // The source moves first; if it cannot, the reader's values are left as they were.
    if (!lines_->seek(place.offset, problem)) {
        return false;
    }
    Reader& r = *reader_;
    r.line = place.line;
    r.clocks = place.clocks;
    r.last_call = place.last_call;
    r.last_frame = place.last_frame;
    r.next_check_frame = place.next_check_frame;
    r.ended = place.ended;
    return true;
}

namespace {

// What a replay that was read tells its player: another program's recording, a line cut off
// after its end.
void tell_what_was_read(const Replay& replay, const std::string& name,
                        std::vector<std::string>& warnings) {
    if (replay.program() != program_version()) {
        warnings.push_back(name + ": recorded by " +
                           frontend_common::escaped(replay.program(), 64) + ", played by " +
                           program_version());
    }
    // Whole lines after the end line are refused by the reader, but a cut-off one is never parsed,
    // so it earns only a warning.
    if (replay.cut_short() && replay.ended()) {
        warnings.push_back(name + ": a cut-off line after the end line is not read");
    }
}

}  // namespace

bool read_replay_text(std::string text, const std::string& name, Replay& replay,
                      std::string& refused, std::vector<std::string>& warnings) {
    ReadError error;
    if (!replay.open(text_lines(std::move(text)), error)) {
        refused = refusal(name, error);
        return false;
    }
    tell_what_was_read(replay, name, warnings);
    return true;
}

bool read_replay_file(const std::string& path, Replay& replay, std::string& refused,
                      std::vector<std::string>& warnings, bool& stopped) {
    stopped = false;
    std::string problem;
    std::unique_ptr<LineSource> lines = file_lines(path, problem);
    if (lines == nullptr) {
        refused = path + ": cannot read the replay: " + problem;
        return false;
    }
    // open() takes the pointer over, but the source stays where it is in memory and the replay
    // keeps it after a refusal, so it can still be asked below whether it was stopped.
    LineSource& source = *lines;
    ReadError error;
    if (!replay.open(std::move(lines), error)) {
        stopped = source.stopped();
        refused = refusal(path, error);
        return false;
    }
    tell_what_was_read(replay, path, warnings);
    return true;
}

}  // namespace replay
