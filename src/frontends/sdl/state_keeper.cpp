// The window's save state: one file in $XDG_STATE_HOME/hoverlance/, written by Ctrl+F5 and read
// back by Ctrl+F9; a load made while recording goes into the replay.
#include "frontends/sdl/state_keeper.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

std::string StateKeeper::save() {
    const std::string bytes = replay::save_state(game_);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
    // A whole file or the old one: a save cut short never leaves half a state behind.
    std::string why;
    if (!frontend_common::write_whole_file(path_, bytes, why)) {
        std::fprintf(stderr, "hoverlance: cannot write the saved state %s: %s\n", path_.c_str(),
                     why.c_str());
        return "the state could not be saved";
    }
    return "state saved";
}

std::string StateKeeper::load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        return "no state saved yet";
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string problem;
    if (!replay::load_state(game_, bytes.str(), problem)) {
        std::fprintf(stderr, "hoverlance: %s: %s\n", path_.c_str(), problem.c_str());
        return "the saved state is refused";
    }
    if (recorder_ != nullptr) {
        recorder_->note_load(bytes.str());
    }
    return "state loaded";
}

}  // namespace sdl_frontend
