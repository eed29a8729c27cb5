// The recorder: a host wrapped around another host, writing to a replay file what passes from it
// to the game (the clock, the keys, stick A), with the game's checksums every 64 frames.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "frontends/replay/checksum.hpp"
#include "pc/host.hpp"
#include "pc/machine.hpp"

struct Game;

namespace frontend_common {
class OutputFile;
}

namespace replay {

class RecordingHost : public pc::Host {
  public:
    // Opens `path` and writes the header; nullptr with the reason when it cannot. The file is
    // PATH.part until `finish` puts it in place of any old one; a session that ends without it
    // (killed) leaves its recording there. The game sees
    // the inner host's clock as it stood at the inner host's last call (a real clock moves on
    // between calls; the game only looks again after it has waited or polled), so that every
    // value it sees is in the file.
    static std::unique_ptr<RecordingHost> open(const std::string& path, Game& game, pc::Host& inner,
                                               std::string& error);
    ~RecordingHost() override;

    // During a call the inner host's own clock (what its script reads is what it would read
    // without the recorder); between calls the clock as the last call left it.
    uint64_t now_clocks() override { return in_call_ ? inner_.now_clocks() : clocks_; }
    void idle_until(uint64_t clocks) override;
    void pump(pc::Machine& machine) override;
    void key_step(pc::Machine& machine, uint16_t frame_count) override;
    void display_changed(pc::Machine& machine) override;
    void speaker_changed(const pc::SpeakerEvent& event) override { inner_.speaker_changed(event); }

    // A saved state was loaded into the game during the current host call: the replay loads the
    // same bytes at the same moment.
    void note_load(const std::string& state);

    // Called once, at the moment the replay stops being written (a full disk, a lost drive),
    // with the line that says so and why; the session goes on without its recording.
    using WriteFailed = void (*)(void* context, const std::string& line);
    void on_write_failed(WriteFailed tell, void* context) {
        tell_ = tell;
        tell_context_ = context;
    }
    bool write_failed() const { return !write_error_.empty(); }

    // The session is over: the last checksums and the end line. False (with the reason) when
    // the file could not be written whole; the old file then stays as it was.
    bool finish(std::string& error);

    uint64_t frames() const { return frame_; }

  private:
    RecordingHost(Game& game, pc::Host& inner, std::unique_ptr<frontend_common::OutputFile> out,
                  std::string path);
    // One call to the inner host, recorded when it returns or when it ends the session.
    template <typename Call>
    void recorded_call(Call call);
    void begin_call();
    void end_call();
    void write_check(const char* kind);
    // Flushes the file; on its first failure says so, with the system's reason.
    void flush();

    Game& game_;
    pc::Host& inner_;
    std::unique_ptr<frontend_common::OutputFile> out_;
    std::FILE* file_;
    std::unique_ptr<char[]> buffer_;
    std::string path_;
    std::string write_error_;  // why the file stopped being written
    WriteFailed tell_ = nullptr;
    void* tell_context_ = nullptr;
    uint64_t clocks_ = 0;
    uint64_t call_ = 0;
    uint64_t frame_ = 0;
    uint64_t keys_before_ = 0;
    pc::StickState stick_before_{};
    bool finished_ = false;
    bool in_call_ = false;
};

}  // namespace replay
