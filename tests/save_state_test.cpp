// Save states: a state saved in flight and loaded into another flight gives back the same
// program, and a damaged or out-of-range state is refused with the game unchanged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "frontends/common/program_run.hpp"
#include "frontends/headless/pad_player.hpp"
#include "frontends/headless/state_dump.hpp"
#include "frontends/replay/checksum.hpp"
#include "frontends/replay/save_state.hpp"
#include "shell/game.hpp"
#include "test_support.hpp"

namespace {

// To the pad of `mission` on the EGA, the flight started, then `at_frame` runs at every key
// step (it may type keys, save, load) until it switches the machine off.
class FlightHost : public headless::PadPlayer {
  public:
    FlightHost(char mission, std::function<void(pc::Machine&, uint16_t)> at_frame)
        : PadPlayer('2', mission), at_frame_(std::move(at_frame)) {}

    void key_step(pc::Machine& m, uint16_t frame) override { at_frame_(m, frame); }

  private:
    std::function<void(pc::Machine&, uint16_t)> at_frame_;
};

// The dump without the machine's clock, which a state does not carry (time is the host's).
nlohmann::json records_of(Game& g) {
    nlohmann::json j = headless::dump_state(g);
    j.erase("machine");
    return j;
}

TEST(SaveState, ALoadedStateIsTheSavedProgram) {
    // Flight A: mission 2, the engine run up and a climb; the state saved at frame 60.
    auto a = std::make_unique<Game>();
    std::string saved;
    nlohmann::json at_save;
    replay::Checksum sum_at_save;
    auto image = std::make_unique<pc::IndexedImage>();
    FlightHost host_a('2', [&](pc::Machine& m, uint16_t frame) {
        m.keyboard().type(frame % 3 == 0 ? pc::Keystroke{0, 0x42} : pc::Keystroke{'+', 0x0D});
        if (frame == 60) {
            saved = replay::save_state(*a);
            at_save = records_of(*a);
            sum_at_save = replay::checksum_of(*a, *image);
            m.power_off(0);
        }
    });
    frontend_common::run_to_exit(*a, host_a);
    ASSERT_FALSE(saved.empty());

    // Flight B: mission 5, other keys; A's state loaded at frame 90 is A's program at frame 60.
    auto b = std::make_unique<Game>();
    std::string problem;
    bool loaded = false;
    FlightHost host_b('5', [&](pc::Machine& m, uint16_t frame) {
        m.keyboard().type(pc::Keystroke{',', 0x33});
        if (frame == 90) {
            loaded = replay::load_state(*b, saved, problem);
            m.power_off(0);
        }
    });
    frontend_common::run_to_exit(*b, host_b);
    ASSERT_TRUE(loaded) << problem;
    EXPECT_EQ(records_of(*b), at_save);
    EXPECT_EQ(replay::checksum_of(*b, *image), sum_at_save);
    EXPECT_EQ(b->pc.keyboard().keys_waiting(), 0);
}

// A state of a fresh program on the CGA, with `spoil` applied to it before it is saved.
std::string state_with(const std::function<void(Game&)>& spoil) {
    auto g = std::make_unique<Game>();
    g->pc.video().set_mode(4);
    spoil(*g);
    return replay::save_state(*g);
}

TEST(SaveState, FieldsThatIndexAreCheckedBeforeTheGameSeesThem) {
    struct Case {
        const char* what;
        std::function<void(Game&)> spoil;
        const char* says;  // nullptr: the state loads
    };
    const Case cases[] = {
        {"a sound state", [](Game&) {}, nullptr},
        {"target_count", [](Game& g) { g.targets.target_count = 5; }, "target_count"},
        {"target_index", [](Game& g) { g.targets.target_index = 200; }, "target_index"},
        {"a target", [](Game& g) { g.targets.target_table[2] = 998; }, "a target"},
        {"object_list", [](Game& g) { g.mission.object_list = 1000; }, "mission list"},
        {"shooter_list", [](Game& g) { g.mission.shooter_list = 0xFFFF; }, "mission list"},
        {"player_shot_count", [](Game& g) { g.shots.player_shot_count = 20; }, "shot count"},
        {"enemy_shot_count", [](Game& g) { g.shots.enemy_shot_count = 21; }, "shot count"},
        {"a shot's model",
         [](Game& g) { g.shots.enemy_shots[3].model = static_cast<ProjectileModelId>(14); },
         "model"},
        {"a shot's target", [](Game& g) { g.shots.player_shots[0].target = 999; }, "target"},
        {"renegade_route", [](Game& g) { g.mission.renegade_route = 6; }, "renegade_route"},
        {"draw_count", [](Game& g) { g.objects.draw_count = 100; }, "draw_count"},
        {"span rows",
         [](Game& g) {
             g.view.span_top = 20;
             g.view.span_bottom = 40;
         },
         "span rows"},
        {"video_mode", [](Game& g) { g.state.video_mode = 3; }, "video_mode"},
        {"the screen's mode", [](Game& g) { g.pc.video().set_mode(0x0D); }, "screen's mode"},
    };
    auto target = std::make_unique<Game>();
    auto image = std::make_unique<pc::IndexedImage>();
    target->heli.altitude = 321;
    const replay::Checksum before = replay::checksum_of(*target, *image);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        auto g = std::make_unique<Game>();
        const bool loaded = replay::load_state(*g, state_with(c.spoil), problem);
        if (c.says == nullptr) {
            EXPECT_TRUE(loaded) << problem;
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        EXPECT_FALSE(replay::load_state(*target, state_with(c.spoil), problem));
        EXPECT_EQ(replay::checksum_of(*target, *image), before);
    }
}

// Random truncations and byte flips: every one is refused (the size, the header or the
// checksum), and the game goes on unchanged.
TEST(SaveState, DamagedStatesAreRefusedAndTheGameGoesOn) {
    const std::string good = state_with([](Game& g) { g.heli.fuel = 1234; });
    auto g = std::make_unique<Game>();
    auto image = std::make_unique<pc::IndexedImage>();
    const replay::Checksum before = replay::checksum_of(*g, *image);
    std::mt19937 random(9);
    for (int i = 0; i < 200; ++i) {
        const std::string bad = test_support::damaged(good, random, i % 2 == 0, 1 + i % 3);
        std::string problem;
        EXPECT_FALSE(replay::load_state(*g, bad, problem)) << i;
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(problem.find('\n'), std::string::npos);
    }
    EXPECT_EQ(replay::checksum_of(*g, *image), before);
    // Resealed (the state fuzzer's way past the checksum), an intact state is itself, and a
    // flipped one gets past the checksum to the field checks.
    EXPECT_EQ(replay::resealed_state(good), good);
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    std::string problem;
    EXPECT_FALSE(replay::load_state(*g, flipped, problem));
    problem.clear();
    auto h = std::make_unique<Game>();
    const std::string resealed = replay::resealed_state(flipped);
    const bool loaded = replay::load_state(*h, resealed, problem);
    EXPECT_EQ(problem.find("checksum"), std::string::npos) << problem;
    // Refused by a field check, which says which, or loaded as it is: saved again, the same
    // bytes.
    if (loaded) {
        EXPECT_EQ(replay::save_state(*h), resealed);
    } else {
        EXPECT_FALSE(problem.empty());
    }
    std::string other_version = good;
    other_version[8] = 2;
    EXPECT_FALSE(replay::load_state(*g, other_version, problem));
    EXPECT_NE(problem.find("version 2"), std::string::npos) << problem;
}

}  // namespace

namespace {

// A state file is read only when it is a regular file within its size; anything else in its
// place is named for what it is, never taken for a damaged state.
TEST(SaveState, OnlyARegularStateFileWithinItsSizeIsRead) {
    const std::string dir = test_support::temp_dir();
    ASSERT_EQ(::mkfifo((dir + "/pipe.state").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((dir + "/folder.state").c_str(), 0700), 0);
    {
        std::ofstream big(dir + "/big.state", std::ios::binary);
        big.seekp(static_cast<std::streamoff>(replay::max_state_file_bytes));
        big.put('x');  // one byte past the largest
    }
    {
        std::ofstream fine(dir + "/fine.state", std::ios::binary);
        fine << "HLSTATE";
    }
    const struct {
        std::string path;
        replay::StateFile result;
        std::string problem;
    } cases[] = {
        {dir + "/none.state", replay::StateFile::missing, ""},
        {dir + "/folder.state", replay::StateFile::refused, "is a folder, not a file"},
        {dir + "/pipe.state", replay::StateFile::refused, "is a pipe, not a file"},
        {"/dev/zero", replay::StateFile::refused, "is a device, not a file"},
        {dir + "/big.state", replay::StateFile::refused,
         "is larger than 8 MiB, the most that is read"},
        {"/proc/self/mem", replay::StateFile::refused, "cannot be read: Input/output error"},
        {dir + "/fine.state", replay::StateFile::read, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes, problem;
        EXPECT_EQ(replay::read_state_file(c.path, bytes, problem), c.result);
        EXPECT_EQ(problem, c.problem);
    }
}

}  // namespace
