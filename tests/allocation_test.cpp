// Nothing is allocated on the heap while a mission runs: every record is fixed in size.
#include <gtest/gtest.h>

// The replaced operators below pair malloc with free on purpose; the optimiser, seeing the
// library's new and this delete inlined together, would warn of a mismatch that is not one.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>
#include <vector>

#include "frontends/common/program_run.hpp"
#include "frontends/headless/pad_player.hpp"
#include "frontends/headless/speaker_files.hpp"
#include "frontends/headless/speaker_recorder.hpp"
#include "frontends/replay/recording_host.hpp"
#include "frontends/replay/saved_points.hpp"
#include "frontends/replay/session.hpp"
#include "pc/virtual_host.hpp"
#include "shell/game.hpp"
#include "test_support.hpp"
#include "view/prediction.hpp"
#include "view/sharp_view.hpp"
#include "view/smooth_view.hpp"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    if (counting.load()) {
        ++allocations;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
// The library's temporary buffers (a stable sort's) take the nothrow form: it must come from the
// same malloc that the replaced delete frees.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting.load()) {
        ++allocations;
    }
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Plays a player who reaches the pad of mission 1, takes off and flies a few hundred frames
// while typing keys; counts allocations from the third frame on.
class FlyingHost : public headless::PadPlayer {
  public:
    FlyingHost() : PadPlayer('2', '1') {}

    void key_step(pc::Machine& m, uint16_t frame) override {
        if (frame == 3) {
            counting = true;
        }
        // Keys typed in flight: engine, collective, pedals, cyclic, pages.
        static constexpr pc::Keystroke flight_keys[] = {
            {'+', 0x0D}, {0, 0x42}, {',', 0x33}, {0, 0x48}, {'n', 0x31}, {'p', 0x19}, {0, 0x4B}};
        m.keyboard().type(flight_keys[frame % 7]);
        if (frame == 300) {
            counting = false;
            m.power_off(0);
        }
    }
};

// Runs the program on `host` from the start, the allocations counted from zero once the host
// says so; the program's exit status.
int run_counted(Game& g, pc::Host& host) {
    allocations = 0;
    const int status = frontend_common::run_to_exit(g, host);
    counting = false;
    return status;
}

TEST(Allocation, NoneWhileTheFrameLoopRuns) {
    auto g = std::make_unique<Game>();
    FlyingHost host;
    const int status = run_counted(*g, host);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(g->state.frame_count, 300);  // the flight really ran
    EXPECT_EQ(allocations.load(), 0);
}

// The smooth view beside the flight: its prediction a frame ahead at each frame's end (its copy
// of the program is made before the run), the frame and the prediction matched, and the world
// drawn four times between the frames at one size (its tables made at the first frame, before
// the count starts).
class PredictingHost : public FlyingHost {
  public:
    explicit PredictingHost(const Game& g)
        : game_(g), pixels_(640 * 400), target_{pixels_.data(), 640, 400, 640, {}} {}
    void key_step(pc::Machine& m, uint16_t frame) override {
        stepped_ = true;
        FlyingHost::key_step(m, frame);
    }
    void display_changed(pc::Machine& m) override {
        FlyingHost::display_changed(m);
        if (stepped_ && view::has_world(game_)) {
            stepped_ = false;
            const uint64_t now = now_clocks();
            foreseen += prediction_.predict(game_, now) ? 1 : 0;
            view::take_scene(game_, scene_);
            smooth_.frame(scene_, &prediction_, now);
            for (uint64_t at = now; at < now + 4 * 50000; at += 50000) {
                moving += smooth_.moving(at) ? 1 : 0;
                smooth_.draw_over(at, target_);
            }
        }
    }
    int foreseen = 0;
    int moving = 0;

  private:
    const Game& game_;
    view::Prediction prediction_;
    view::SmoothView smooth_;
    view::Scene scene_;
    std::vector<uint32_t> pixels_;
    view::Target target_;
    bool stepped_ = false;
};

TEST(Allocation, NoneWhileTheNextFrameIsPredicted) {
    auto g = std::make_unique<Game>();
    PredictingHost host(*g);
    const int status = run_counted(*g, host);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(g->state.frame_count, 300);
    EXPECT_GT(host.foreseen, 250);
    EXPECT_GT(host.moving, 250);
    EXPECT_EQ(allocations.load(), 0);
}

// Recording the flight into a replay file: the recorder's buffers are taken before the run.
TEST(Allocation, NoneWhileTheFlightIsRecorded) {
    auto g = std::make_unique<Game>();
    FlyingHost host;
    std::string error;
    const std::string path = test_support::temp_dir() + "/allocation_flight.replay";
    auto recorder = replay::RecordingHost::open(path, *g, host, error);
    ASSERT_NE(recorder, nullptr) << error;
    const int status = run_counted(*g, *recorder);
    EXPECT_TRUE(recorder->finish(error)) << error;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(g->state.frame_count, 300);
    EXPECT_GT(recorder->frames(), 300u);
    EXPECT_EQ(allocations.load(), 0);
}

// A watched replay keeping its saved points and going back to one: the points' copies of the
// game are made when the replay starts, and neither keeping a point nor going back allocates.
// (The replay is read from memory here: a file's reader grows its buffer to its longest line.)
TEST(Allocation, NoneWhileAWatchedReplayKeepsAndGoesBackToItsPoints) {
    struct AsFastAsItGoes : replay::Pacing {
        void start(uint64_t) override {}
        void keep_pace(uint64_t) override {}
    };
    struct Watcher : pc::VirtualHost {
        replay::SavedPoints* points = nullptr;
        bool went_back = false;
        long by_last_key_step = -1;  // the replay's verdict, after it, is no frame's
        void key_step(pc::Machine&, uint16_t frame) override {
            if (counting) {
                by_last_key_step = allocations.load();
            }
            counting = counting || frame >= 100;  // from when the first points are kept
            if (frame == 1500 && !went_back) {
                went_back = true;
                points->go_back_to(700);
            }
        }
    };
    auto g = std::make_unique<Game>();
    replay::Replay recorded;
    std::string refused;
    std::vector<std::string> warnings;
    ASSERT_TRUE(replay::read_replay_text(
        test_support::file_text(test_support::recorded_replay("mission1_renegade.replay")),
        "mission1_renegade.replay", recorded, refused, warnings))
        << refused;
    replay::SavedPoints points;
    Watcher watcher;
    watcher.points = &points;
    AsFastAsItGoes pacing;
    replay::Session session(*g, watcher);
    session.play(recorded, "mission1_renegade.replay", pacing, {}, false, &points);
    allocations = 0;
    const replay::Verdict verdict = session.run();
    counting = false;
    EXPECT_EQ(verdict.ending, replay::Verdict::Ending::replay_ended) << verdict.summary;
    EXPECT_TRUE(watcher.went_back);
    EXPECT_GE(points.size(), 5u);
    EXPECT_EQ(watcher.by_last_key_step, 0);
}

// The headless run's record of the speaker takes all its room before the run: recording never
// allocates, and a full record drops later changes and says how many.
TEST(Allocation, NoneWhileTheSpeakerIsRecorded) {
    headless::SpeakerRecorder record(1000);
    allocations = 0;
    counting = true;
    for (uint64_t i = 0; i < 1500; ++i) {
        pc::SpeakerEvent e;
        e.clocks = i * 100;
        e.port61 = static_cast<uint8_t>(i & 3);
        record.record(e);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(record.events().size(), 1000u);
    EXPECT_EQ(record.events().back().clocks, 99900u);
    EXPECT_EQ(record.dropped(), 500u);
    std::ostringstream text;
    headless::write_speaker_timeline(text, record, 0, 150000);
    EXPECT_NE(text.str().find("# the record is full: 500 later changes are not in it\n"),
              std::string::npos);
}

}  // namespace
