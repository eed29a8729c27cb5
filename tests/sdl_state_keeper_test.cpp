// The window's quick save and load (Ctrl+F5, Ctrl+F9): a load that is refused says why in one
// line for the window (its title, its message) and one on standard error, and the flight goes
// on as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "frontends/replay/checksum.hpp"
#include "frontends/sdl/state_keeper.hpp"
#include "shell/game.hpp"

namespace {

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(StateKeeper, ARefusedLoadSaysWhyInOneLineAndTheFlightGoesOn) {
    const std::filesystem::path dir =
        testing::TempDir() + "hoverlance_states_" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    const std::string quick = (dir / "hoverlance" / "quick.state").string();
    auto g = std::make_unique<Game>();
    g->pc.video().set_mode(4);  // a program on the CGA, as a flight's is
    g->heli.fuel = 1234;
    sdl_frontend::StateKeeper keeper(*g, nullptr, quick);
    ASSERT_EQ(keeper.save(0), "state saved");
    const std::string good = file_bytes(quick);
    ASSERT_FALSE(good.empty());

    struct Case {
        const char* what;
        std::function<void()> spoil;  // the file as the load finds it
        const char* says;             // in the window's line
        bool on_standard_error;       // one line there too
    } cases[] = {
        {"no file", [&] { std::filesystem::remove(quick); }, "no state saved yet", false},
        {"a byte flipped",
         [&] {
             std::string bad = good;
             bad[bad.size() / 2] ^= 0x10;
             write_bytes(quick, bad);
         },
         "checksum", true},
        {"cut short", [&] { write_bytes(quick, good.substr(0, good.size() / 2)); }, "", true},
        {"a folder in its place",
         [&] {
             std::filesystem::remove(quick);
             std::filesystem::create_directories(quick);
         },
         "the saved state", true},
    };
    auto image = std::make_unique<pc::IndexedImage>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(quick);
        write_bytes(quick, good);
        c.spoil();
        g->heli.fuel = 777;  // the flight has gone on since the save
        const replay::Checksum before = replay::checksum_of(*g, *image);
        testing::internal::CaptureStderr();
        const std::string line = keeper.load(0);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(line, "state loaded");
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), c.on_standard_error ? 1 : 0) << told;
        EXPECT_EQ(replay::checksum_of(*g, *image), before) << "the refused load changed the game";
        EXPECT_EQ(g->heli.fuel, 777);
    }

    // The file whole again: the load gives back the flight as it was saved.
    std::filesystem::remove_all(quick);
    write_bytes(quick, good);
    EXPECT_EQ(keeper.load(0), "state loaded");
    EXPECT_EQ(g->heli.fuel, 1234);
    std::filesystem::remove_all(dir);
}

// Ten slots: slot 0 is quick.state, the others slot-N.state beside it, each its own flight.
TEST(StateKeeper, TenSlotsEachItsOwnFileBesideTheQuickOne) {
    const std::filesystem::path dir =
        testing::TempDir() + "hoverlance_slots_" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    const std::string quick = (dir / "hoverlance" / "quick.state").string();
    EXPECT_EQ(sdl_frontend::slot_file_path(quick, 0), quick);
    EXPECT_EQ(sdl_frontend::slot_file_path(quick, 3),
              (dir / "hoverlance" / "slot-3.state").string());
    auto g = std::make_unique<Game>();
    g->pc.video().set_mode(4);
    sdl_frontend::StateKeeper keeper(*g, nullptr, quick);
    EXPECT_FALSE(keeper.holds(3));
    EXPECT_EQ(keeper.load(3), "no state saved yet in slot 3");
    g->heli.fuel = 300;
    EXPECT_EQ(keeper.save(3), "state saved in slot 3");
    g->heli.fuel = 900;
    EXPECT_EQ(keeper.save(9), "state saved in slot 9");
    EXPECT_TRUE(keeper.holds(3));
    EXPECT_TRUE(keeper.holds(9));
    EXPECT_FALSE(keeper.holds(0)) << "the quick slot is not written by another's save";
    g->heli.fuel = 1;
    EXPECT_EQ(keeper.load(3), "state loaded from slot 3");
    EXPECT_EQ(g->heli.fuel, 300);
    EXPECT_EQ(keeper.load(9), "state loaded from slot 9");
    EXPECT_EQ(g->heli.fuel, 900);
    std::filesystem::remove_all(dir);
}

}  // namespace
