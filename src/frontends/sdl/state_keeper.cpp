// The window's saved states: ten slots, each a file in $XDG_STATE_HOME/hoverlance/, written by
// Ctrl+F5 and read back by Ctrl+F9; a load made while recording goes into the replay.
#include "frontends/sdl/state_keeper.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "frontends/common/output_file.hpp"
#include "frontends/replay/recording_host.hpp"
#include "frontends/replay/save_state.hpp"
#include "shell/game.hpp"

namespace sdl_frontend {

std::string state_file_path() {
    const char* state_home = std::getenv("XDG_STATE_HOME");
    std::string folder;
    if (state_home != nullptr && state_home[0] == '/') {
        folder = state_home;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home != nullptr ? home : ".") + "/.local/state";
    }
    return folder + "/hoverlance/quick.state";
}

std::string slot_file_path(const std::string& quick, int slot) {
    if (slot == 0) {
        return quick;
    }
    const std::filesystem::path folder = std::filesystem::path(quick).parent_path();
    return (folder / ("slot-" + std::to_string(slot) + ".state")).string();
}

namespace {

// What a message calls the slot after "in" or "of": nothing for the quick slot, which the
// player who never picks a slot only ever uses.
std::string in_slot(const char* word, int slot) {
    return slot == 0 ? "" : std::string(" ") + word + " slot " + std::to_string(slot);
}

}  // namespace

bool StateKeeper::holds(int slot) const {
    std::error_code error;
    return std::filesystem::is_regular_file(slot_file_path(quick_, slot), error);
}

std::string StateKeeper::save(int slot) {
    const std::string path = slot_file_path(quick_, slot);
    const std::string bytes = replay::save_state(game_);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // A whole file or the old one: a save cut short never leaves half a state behind.
    std::string why;
    if (!frontend_common::write_whole_file(path, bytes, why)) {
        std::fprintf(stderr, "hoverlance: cannot write the saved state %s: %s\n", path.c_str(),
                     why.c_str());
        return "the state could not be saved" + in_slot("in", slot);
    }
    return "state saved" + in_slot("in", slot);
}

std::string StateKeeper::load(int slot) {
    const std::string path = slot_file_path(quick_, slot);
    std::string bytes;
    std::string problem;
    switch (replay::read_state_file(path, bytes, problem)) {
        case replay::StateFile::missing:
            return "no state saved yet" + in_slot("in", slot);
        case replay::StateFile::stopped:
            return "";  // the game is ending
        case replay::StateFile::refused:
            // The file itself is wrong (a folder in its place, too large, unreadable): said as
            // it is, not as a damaged state.
            std::fprintf(stderr, "hoverlance: %s %s\n", path.c_str(), problem.c_str());
            return "the saved state" + in_slot("of", slot) + " " + problem;
        case replay::StateFile::read:
            break;
    }
    if (!replay::load_state(game_, bytes, problem)) {
        std::fprintf(stderr, "hoverlance: %s: %s\n", path.c_str(), problem.c_str());
        return problem + (slot == 0 ? "" : " (slot " + std::to_string(slot) + ")");
    }
    if (recorder_ != nullptr) {
        recorder_->note_load(bytes);
    }
    return "state loaded" + in_slot("from", slot);
}

}  // namespace sdl_frontend
