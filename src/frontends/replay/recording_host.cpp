// The recorder: a host wrapped around another host, writing to a replay file what passes from it
// to the game (the clock, the keys, stick A), with the game's checksums every 64 frames.
#include "frontends/replay/recording_host.hpp"

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <string_view>

#include "frontends/common/output_file.hpp"
#include "frontends/replay/replay_file.hpp"
#include "shell/game.hpp"

namespace replay {

namespace {

// Lines gather in this 64 KB buffer until display_changed flushes them after a frame, or the
// buffer fills up.
constexpr size_t buffer_bytes = 1 << 16;

// Two unconnected sticks are equal whatever counts they still hold, so leftover values cause no
// line in the file.
bool same_stick(const pc::StickState& a, const pc::StickState& b) {
    return a.connected == b.connected &&
           (!a.connected || (a.x == b.x && a.y == b.y && a.buttons == b.buttons));
}

}  // namespace

std::unique_ptr<RecordingHost> RecordingHost::open(const std::string& path, Game& game,
                                                   pc::Host& inner, std::string& error) {
    // Written as PATH.part while the session goes, and put in place once finished: an old
    // recording is never lost to a new one cut short, which stays there to be found.
    auto out = std::make_unique<frontend_common::OutputFile>();
    std::string why;
    if (!out->open(path, why, true)) {
        error = "cannot write " + path + ": " + why;
        return nullptr;
    }
    std::unique_ptr<RecordingHost> host(new RecordingHost(game, inner, std::move(out), path));
    const std::string header = header_lines(host->clocks_);
    std::FILE* file = host->file_;
    errno = 0;
    std::fputs(header.c_str(), file);
    if (std::fflush(file) != 0 || std::ferror(file) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno != 0 ? errno : EIO);
        host->finished_ = true;  // nothing of it kept
        return nullptr;
    }
    return host;
}

RecordingHost::RecordingHost(Game& game, pc::Host& inner,
                             std::unique_ptr<frontend_common::OutputFile> out, std::string path)
    : game_(game),
      inner_(inner),
      out_(std::move(out)),
      file_(out_->stream()),
      buffer_(new char[buffer_bytes]),
      path_(std::move(path)) {
    std::setvbuf(file_, buffer_.get(), _IOFBF, buffer_bytes);
    clocks_ = inner_.now_clocks();
    stick_before_ = game_.pc.game_port().stick(0);
}

RecordingHost::~RecordingHost() {
    if (!finished_) {
        out_->keep_part();  // not finished: what was written stays as PATH.part
    }
}

// Notes the key count and the stick before the inner host runs; end_call writes down only what
// changed since.
void RecordingHost::begin_call() {
    ++call_;
    in_call_ = true;
    keys_before_ = game_.pc.keyboard().keys_taken();
    stick_before_ = game_.pc.game_port().stick(0);
}

void RecordingHost::end_call() {
    in_call_ = false;
    const uint64_t now = inner_.now_clocks();
    // A clock that stood still writes nothing, as the reader refuses a step of 0. With clocks_ at
    // 1000 and the inner clock at 1250, call 7 writes "7 t 250".
    if (now > clocks_) {
        std::fprintf(file_, "%" PRIu64 " t %" PRIu64 "\n", call_, now - clocks_);
        clocks_ = now;
    }
    const pc::KeyboardBuffer& keys = game_.pc.keyboard();
    // Nothing reads the type-ahead during a host call: what it took is its newest keys.
    const uint64_t taken = keys.keys_taken() - keys_before_;
    const int typed = static_cast<int>(
        taken < static_cast<uint64_t>(keys.keys_waiting()) ? taken : keys.keys_waiting());
    // Counts down so that the oldest new key is written first: with two typed, back is 1, then 0.
    // The replay types them in file order.
    for (int back = typed - 1; back >= 0; --back) {
        const pc::Keystroke key = keys.waiting_from_newest(back);
        std::fprintf(file_, "%" PRIu64 " k %02x %02x\n", call_, key.ascii, key.scan);
    }
    const pc::StickState& stick = game_.pc.game_port().stick(0);
    if (!same_stick(stick, stick_before_)) {
        if (stick.connected) {
            std::fprintf(file_, "%" PRIu64 " s %u %u %u\n", call_, unsigned{stick.x},
                         unsigned{stick.y}, unsigned{stick.buttons});
        } else {
            std::fprintf(file_, "%" PRIu64 " s none\n", call_);
        }
    }
}

template <typename Call>
void RecordingHost::recorded_call(Call call) {
    begin_call();
    // The inner host may end the session by throwing. The clock and keys of that last call are
    // still written before the exception goes on.
    try {
        call();
    } catch (...) {
        end_call();  // the host's last call, during which it ended the session
        throw;
    }
    end_call();
}

void RecordingHost::idle_until(uint64_t clocks) {
    recorded_call([&] { inner_.idle_until(clocks); });
}

void RecordingHost::pump(pc::Machine& machine) {
    recorded_call([&] { inner_.pump(machine); });
}

void RecordingHost::key_step(pc::Machine& machine, uint16_t frame_count) {
    recorded_call([&] { inner_.key_step(machine, frame_count); });
}

void RecordingHost::write_check(const char* kind) {
    const Checksum sum = checksum_v2(game_, clocks_, std::string_view(kind) == "end");
    std::fprintf(file_, "%" PRIu64 " %s %" PRIu64 " %08" PRIx32 " %08" PRIx32 "\n", call_, kind,
                 frame_, sum.screen, sum.state);
}

void RecordingHost::display_changed(pc::Machine& machine) {
    inner_.display_changed(machine);
    ++frame_;
    if (frame_ % frames_per_check == 0) {
        write_check("c");
    }
    flush();  // a session killed now still leaves its replay up to this frame
}

void RecordingHost::flush() {
    if (!write_error_.empty()) {
        return;
    }
    errno = 0;
    if (std::fflush(file_) != 0 || std::ferror(file_) != 0) {
        write_error_ = std::strerror(errno != 0 ? errno : EIO);
        // The session goes on; what follows is no longer written, and no use: the file
        // already lacks what it could not hold.
        const std::string line = path_ + ": the replay is no longer written (" + write_error_ +
                                 "); the recording is incomplete";
        if (tell_ != nullptr) {
            tell_(tell_context_, line);
        }
    }
}

void RecordingHost::note_load(const std::string& state) {
    std::fprintf(file_, "%" PRIu64 " l ", call_);
    for (const char c : state) {
        // Going through uint8_t keeps a negative char from widening to eight digits: the byte ff
        // is written as "ff".
        std::fprintf(file_, "%02x", static_cast<unsigned>(static_cast<uint8_t>(c)));
    }
    std::fputc('\n', file_);
}

bool RecordingHost::finish(std::string& error) {
    if (finished_) {
        return true;
    }
    finished_ = true;
    if (!write_error_.empty()) {
        // Nothing of it is put in place, nor left beside: the old file stays whole.
        std::string why;
        out_->commit(why);
        file_ = nullptr;
        error = "the replay could not be written whole (" + write_error_ +
                "); the recording is incomplete";
        return false;
    }
    write_check("end");
    file_ = nullptr;
    std::string why;
    if (!out_->commit(why)) {
        error = "the replay could not be written whole (" + why + "); the recording is incomplete";
        return false;
    }
    return true;
}

}  // namespace replay
