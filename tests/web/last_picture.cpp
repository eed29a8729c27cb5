// The pictures the page's test holds the page's canvas to: a replay the page recorded, played
// headless as fast as it goes, and the last picture the page's host was given, as the game drew
// it and (for a picture with a view out of the window) as the sharp view draws it at a given
// size, each written as raw RGB (the page's canvas read back, less its alpha).
//
// Usage: hoverlance_last_picture REPLAY CLASSIC.rgb [SHARP.rgb WIDTH HEIGHT]
//   As the page does, the sharp view's scene is taken only when the game's picture changed: a
//   picture the canvas shows already is not drawn again. Prints the classic picture's size on a
//   line, then the game's whole state where the replay ended, as JSON (the headless `dump`).
#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "frontends/common/picture.hpp"
#include "frontends/common/screen_conversion.hpp"
#include "frontends/headless/state_dump.hpp"
#include "frontends/replay/session.hpp"
#include "shell/game.hpp"
#include "view/sharp_view.hpp"

namespace {

// The page's pixels are bytes R, G, B, A in memory; a file of R, G, B.
bool write_rgb(const std::string& path, const std::vector<uint32_t>& pixels) {
    std::vector<char> rgb(pixels.size() * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(&pixels[i]);
        for (int c = 0; c < 3; ++c) {
            rgb[3 * i + c] = static_cast<char>(p[c]);
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(rgb.data(), static_cast<std::streamsize>(rgb.size()));
    if (!out.flush()) {
        std::cerr << path << ": cannot be written\n";
        return false;
    }
    return true;
}

// What the page keeps of the pictures it is given: the last one that changed, and its scene.
class Watcher : public frontend_common::PresentingHost {
  public:
    explicit Watcher(const Game& game) : PresentingHost(game) {}

    uint64_t now_clocks() override { return 0; }  // the game sees the replay's clock
    void idle_until(uint64_t clocks) override { (void)clocks; }
    void pump(pc::Machine& machine) override { (void)machine; }

    screen::ScreenFormat format{};
    std::vector<uint32_t> rgba;
    std::vector<uint8_t> classic = std::vector<uint8_t>(320 * 200);
    std::array<uint32_t, 16> palette{};
    view::Scene scene;

  protected:
    void present(const frontend_common::Picture& picture) override {
        if (!shown_.take(picture.video)) {
            return;
        }
        format = screen::screen_format(picture.video);
        palette = screen::rgba_byte_pixels(format);
        rgba.assign(static_cast<std::size_t>(format.width) * format.height, 0);
        screen::convert_pixels(picture.video, palette, rgba.data(), format.width * 4);
        view::take_scene(picture.game, scene);
        if (format.width == 320 && format.height == 200) {
            screen::convert_indices(picture.video, classic.data(), 320);
        }
    }

  private:
    screen::ScreenSnapshot shown_;
};

class AsFastAsItGoes : public replay::Pacing {
  public:
    void start(uint64_t recorded_clocks) override { (void)recorded_clocks; }
    void keep_pace(uint64_t recorded_clocks) override { (void)recorded_clocks; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 6) {
        std::cerr << "usage: hoverlance_last_picture REPLAY CLASSIC.rgb [SHARP.rgb WIDTH HEIGHT]\n";
        return 2;
    }
    const int width = argc == 6 ? std::atoi(argv[4]) : 0;
    const int height = argc == 6 ? std::atoi(argv[5]) : 0;
    if (argc == 6 && (width <= 0 || height <= 0 || width > 8192 || height > 8192)) {
        std::cerr << "hoverlance_last_picture: " << argv[4] << " x " << argv[5]
                  << " is no size of a picture\n";
        return 2;
    }
    auto recorded = std::make_unique<replay::Replay>();
    std::vector<std::string> lines;
    bool stopped = false;
    const bool read = replay::open_replay_file(argv[1], *recorded, lines, stopped);
    replay::tell_lines(lines);
    if (!read) {
        return 2;
    }
    auto game = std::make_unique<Game>();
    auto watcher = std::make_unique<Watcher>(*game);
    AsFastAsItGoes pacing;
    replay::Session session(*game, *watcher);
    session.play(*recorded, argv[1], pacing, [] { return false; });
    const replay::Verdict verdict = session.run();
    replay::tell_lines(verdict.problems);
    if (verdict.status != 0) {
        return 1;
    }
    if (watcher->rgba.empty() || !write_rgb(argv[2], watcher->rgba)) {
        return 1;
    }
    std::cout << watcher->format.width << " " << watcher->format.height << "\n"
              << headless::dump_state(*game).dump() << "\n";
    if (argc == 3) {
        return 0;
    }
    if (watcher->format.width != 320 || watcher->format.height != 200 || !watcher->scene.world) {
        std::cerr << argv[1] << ": the last picture holds no view out of the window\n";
        return 1;
    }
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
    view::Target target{pixels.data(), width, height, width, watcher->palette};
    view::SharpView sharp;
    sharp.draw_picture(watcher->scene, watcher->classic.data(), target);
    return write_rgb(argv[3], pixels) ? 0 : 1;
}
