// A flight in the smooth view, 60 pictures a second: a recorded flight played headless, each of
// its frames given to the smooth view with the prediction of the next, and the view drawn at
// every sixtieth of a second of the game's clock, the world between the frames, the panel the
// game's own. Each picture is written as a PNG for an animation (tools/smooth_capture.sh).
//
// Usage: smooth_capture SCRIPT FIRST_FRAME SECONDS WIDTH HEIGHT OUT_DIR
//   writes OUT_DIR/NNNN.png, the pictures from the flight's frame FIRST_FRAME on.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/common/program_run.hpp"
#include "frontends/common/screen_conversion.hpp"
#include "frontends/headless/headless_host.hpp"
#include "frontends/headless/script.hpp"
#include "frontends/png/rgb_png.hpp"
#include "shell/game.hpp"
#include "view/prediction.hpp"
#include "view/sharp_view.hpp"
#include "view/smooth_view.hpp"

namespace {

constexpr int game_width = 320;
constexpr int game_height = 200;
constexpr uint64_t clocks_per_second = 1193182;

// Stops the run once the pictures are all written.
struct Done {};

class CaptureHost : public headless::HeadlessHost {
  public:
    CaptureHost(Game& game, std::vector<headless::Command> commands, int first_frame, int pictures,
                int width, int height, std::string out)
        : HeadlessHost(game, "script", std::move(commands), pc::VirtualHost::noon_clocks),
          game_(game),
          first_frame_(first_frame),
          pictures_(pictures),
          out_(std::move(out)),
          pixels_(static_cast<std::size_t>(width) * height),
          rgb_(pixels_.size() * 3),
          classic_(game_width * game_height) {
        target_ = {pixels_.data(), width, height, width, {}};
    }

    void key_step(pc::Machine& machine, uint16_t frame_count) override {
        key_step_ = true;
        HeadlessHost::key_step(machine, frame_count);
    }

    void display_changed(pc::Machine& machine) override {
        HeadlessHost::display_changed(machine);
        const uint64_t now = now_clocks();
        const pc::VideoMemory& video = game_.pc.video();
        const bool world = view::has_world(game_);
        const bool frame_end = world && key_step_;
        if (frame_end) {
            key_step_ = false;
        }
        if (screen::screen_format(video).width != game_width || (world && !frame_end)) {
            return;  // the text screen, or a picture within a pass: the view goes on
        }
        if (started_) {
            // Every presentation up to this picture shows what was known before it.
            while (next_picture_ < now) {
                present(next_picture_);
            }
        }
        screen::convert_indices(video, classic_.data(), game_width);
        const screen::ScreenFormat format = screen::screen_format(video);
        for (int i = 0; i < 16; ++i) {
            target_.colour_of[i] = format.palette_rgb[i];
        }
        if (!world) {
            smooth_.stop();
            return;
        }
        if (!started_ && game_.state.frame_count >= first_frame_) {
            started_ = true;
            start_ = now;
            next_picture_ = now;
        }
        view::take_scene(game_, scene_);
        prediction_.predict(game_, now);
        smooth_.frame(scene_, &prediction_, now);
    }

  private:
    void present(uint64_t at) {
        smooth_.draw_picture(at, classic_.data(), target_);
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            rgb_[3 * i] = static_cast<uint8_t>(pixels_[i] >> 16);
            rgb_[3 * i + 1] = static_cast<uint8_t>(pixels_[i] >> 8);
            rgb_[3 * i + 2] = static_cast<uint8_t>(pixels_[i]);
        }
        char name[32];
        std::snprintf(name, sizeof name, "/%04d.png", written_);
        const std::string path = out_ + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::string error;
        if (f == nullptr ||
            !png_file::write_rgb_png(f, target_.width, target_.height, rgb_.data(), error)) {
            std::cerr << "smooth_capture: cannot write " << path << " " << error << "\n";
            std::exit(1);
        }
        std::fclose(f);
        ++written_;
        next_picture_ = start_ + (written_ * clocks_per_second + 59) / 60;
        if (written_ >= pictures_) {
            throw Done{};
        }
    }

    Game& game_;
    int first_frame_;
    int pictures_;
    std::string out_;
    std::vector<uint32_t> pixels_;
    std::vector<uint8_t> rgb_;
    std::vector<uint8_t> classic_;
    view::Target target_;
    view::Scene scene_;
    view::Prediction prediction_;
    view::SmoothView smooth_;
    bool key_step_ = false;
    bool started_ = false;
    uint64_t start_ = 0;
    uint64_t next_picture_ = 0;
    int written_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::cerr << "usage: smooth_capture SCRIPT FIRST_FRAME SECONDS WIDTH HEIGHT OUT_DIR\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::vector<headless::Command> commands;
    headless::ScriptError error;
    if (!in || !headless::parse_script(in, commands, error)) {
        std::cerr << argv[1] << ":" << error.line << ": " << error.problem << "\n";
        return 2;
    }
    std::erase_if(commands, [](const headless::Command& c) {
        return c.kind == headless::CommandKind::dump ||
               c.kind == headless::CommandKind::screenshot ||
               c.kind == headless::CommandKind::speaker;
    });
    auto game = std::make_unique<Game>();
    CaptureHost host(*game, std::move(commands), std::stoi(argv[2]),
                     static_cast<int>(std::stod(argv[3]) * 60), std::stoi(argv[4]),
                     std::stoi(argv[5]), argv[6]);
    try {
        frontend_common::run_to_exit(*game, host);
    } catch (const Done&) {
        return 0;
    }
    std::cerr << "smooth_capture: the flight ended before the pictures were all taken\n";
    return 1;
}
