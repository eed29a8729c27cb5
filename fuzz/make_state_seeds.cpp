// The state fuzzer's seed corpus: states saved at a few moments of real flights, on the CGA and
// the EGA, in several missions, each behind the byte that asks for it to be resealed (and the
// first also as it is).
// Usage: make_state_seeds OUT_DIR
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "frontends/common/program_run.hpp"
#include "frontends/headless/pad_player.hpp"
#include "frontends/replay/save_state.hpp"
#include "shell/game.hpp"

namespace {

// Through the questions, the title and the menu to the pad of `mission`, lifted off; then a busy
// player flies, firing, and the state is kept at each frame of `at` (the last switches off).
class SeedHost : public headless::PadPlayer {
  public:
    SeedHost(Game& game, char adapter, char mission, std::vector<uint16_t> at)
        : PadPlayer(adapter, mission), game_(game), at_(std::move(at)) {}

    void pump(pc::Machine& m) override {
        PadPlayer::pump(m);
        if (seconds() > 600) {
            m.power_off(0);  // the flight ended early (a crash): the menu would wait for ever
        }
    }
    void key_step(pc::Machine& m, uint16_t frame) override {
        static constexpr pc::Keystroke keys[] = {{'+', 0x0D}, {0, 0x42}, {' ', 0x39},
                                                 {'+', 0x0D}, {0, 0x48}, {'.', 0x34}};
        m.keyboard().type(keys[frame % 6]);
        if (saved_.size() < at_.size() && frame == at_[saved_.size()]) {
            saved_.push_back(replay::save_state(game_));
            if (saved_.size() == at_.size()) {
                m.power_off(0);
            }
        }
    }
    const std::vector<std::string>& saved() const { return saved_; }

  private:
    Game& game_;
    std::vector<uint16_t> at_;
    std::vector<std::string> saved_;
};

bool write(const std::string& path, char first, const std::string& state) {
    std::ofstream out(path, std::ios::binary);
    out.put(first);
    out.write(state.data(), static_cast<std::streamsize>(state.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_state_seeds OUT_DIR\n";
        return 2;
    }
    const std::string out_dir = argv[1];
    struct Flight {
        char adapter;
        char mission;
    };
    const Flight flights[] = {{'1', '1'}, {'2', '2'}, {'1', '3'}, {'2', '5'}, {'1', '6'}};
    bool first = true;
    for (const Flight& f : flights) {
        auto game = std::make_unique<Game>();
        SeedHost host(*game, f.adapter, f.mission, {2, 120, 400});
        frontend_common::run_to_exit(*game, host);  // switched off once the last state is kept
        if (host.saved().empty()) {
            std::cerr << "make_state_seeds: mission " << f.mission << " never flew\n";
            return 1;
        }
        for (size_t i = 0; i < host.saved().size(); ++i) {
            const std::string name = out_dir + "/adapter" + f.adapter + "_mission" + f.mission +
                                     "_state" + std::to_string(i);
            if (!write(name + ".resealed", 1, host.saved()[i]) ||
                (first && !write(name + ".as_is", 0, host.saved()[i]))) {
                std::cerr << out_dir << ": cannot write " << name << "\n";
                return 1;
            }
            first = false;
        }
    }
    return 0;
}
