// The window's conventions: where the picture stands, the settings file, screenshots' names and
// folder, and the controller's buttons as keys.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/common/toml_depth.hpp"
#include "frontends/sdl/host_stick.hpp"
#include "frontends/sdl/screenshot_file.hpp"
#include "frontends/sdl/settings.hpp"
#include "frontends/sdl/sharp_scaler.hpp"
#include "frontends/sdl/window.hpp"
#include "test_support.hpp"

namespace {

using sdl_frontend::Aspect;
using sdl_frontend::Scaling;

// SDL_Rect has no equality operator, so the tests compare rectangles as vectors in the order x, y,
// width, height, which gtest also prints element by element on a failure.
std::vector<int> rect(SDL_Rect r) {
    return {r.x, r.y, r.w, r.h};
}

TEST(SdlScaling, WherePictureStands) {
    struct Case {
        int width, height, source_width;
        Scaling scaling;
        Aspect aspect;
        std::vector<int> want;
    };
    const Case cases[] = {
        {1280, 1024, 320, Scaling::sharp, Aspect::four_by_three, {0, 32, 1280, 960}},
        {1280, 1024, 640, Scaling::nearest, Aspect::four_by_three, {0, 32, 1280, 960}},
        {1280, 1024, 320, Scaling::sharp, Aspect::square, {0, 112, 1280, 800}},
        // Whole numbers each way, the largest that fit: across the most at which square pixels
        // fit, down from there to the 4:3 picture's as far as it fits. 4 x 5 for a graphics
        // pixel and 2 x 5 for a text pixel at 1280 x 1024; square pixels 4 x 4.
        {1280, 1024, 320, Scaling::integer, Aspect::four_by_three, {0, 12, 1280, 1000}},
        {1280, 1024, 640, Scaling::integer, Aspect::four_by_three, {0, 12, 1280, 1000}},
        {1280, 1024, 320, Scaling::integer, Aspect::square, {0, 112, 1280, 800}},
        // The default window: 3 x 3 (4 would not fit down), not 2 x 2.
        {960, 720, 320, Scaling::integer, Aspect::four_by_three, {0, 60, 960, 600}},
        {960, 720, 640, Scaling::integer, Aspect::four_by_three, {160, 160, 640, 400}},
        // The whole of a 1920 x 1080 screen: 5 x 5 (6 x 6 is too tall), not 4 x 5.
        {1920, 1080, 320, Scaling::integer, Aspect::four_by_three, {160, 40, 1600, 1000}},
        {1920, 1080, 320, Scaling::integer, Aspect::square, {160, 40, 1600, 1000}},
        // Exactly 4:3 where it fits: 5 x 6.
        {1600, 1200, 320, Scaling::integer, Aspect::four_by_three, {0, 0, 1600, 1200}},
        {1600, 1200, 320, Scaling::integer, Aspect::square, {0, 100, 1600, 1000}},
        {200, 100, 320, Scaling::integer, Aspect::four_by_three, {33, 0, 133, 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rect(sdl_frontend::picture_rect(c.width, c.height, c.source_width, 200, c.scaling,
                                                  c.aspect)),
                  c.want)
            << c.width << "x" << c.height << " from " << c.source_width << " scaling "
            << static_cast<int>(c.scaling) << " aspect " << static_cast<int>(c.aspect);
    }
    // Sharp scaling's whole multiples: just as large as the letterbox or larger, each way.
    const SDL_Point p = sdl_frontend::sharp_size(320, 200, SDL_Rect{0, 0, 960, 720});
    EXPECT_EQ((std::vector<int>{p.x, p.y}), (std::vector<int>{960, 800}));
    const SDL_Point t = sdl_frontend::sharp_size(640, 200, SDL_Rect{0, 0, 1280, 960});
    EXPECT_EQ((std::vector<int>{t.x, t.y}), (std::vector<int>{1280, 1000}));
}

// Sharp scaling as the graphics card does it, literally: the picture made larger by whole
// numbers, nearest neighbour, then sampled with linear filtering at each pixel's centre.
std::vector<uint32_t> two_pass_sharp(const std::vector<uint32_t>& in, int w, int h, int out_w,
                                     int out_h) {
    // Division rounded up, so the enlarged picture is never smaller than the output: 960 from 320
    // gives (960 + 319) / 320 = 3, and 720 from 200 gives 919 / 200 = 4. An output smaller than
    // the source, such as 320 from 640, gets factor 1, and the second pass alone shrinks it.
    const int kx = std::max(1, (out_w + w - 1) / w);
    const int ky = std::max(1, (out_h + h - 1) / h);
    const int big_w = w * kx;
    const int big_h = h * ky;
    std::vector<uint32_t> big(static_cast<size_t>(big_w) * big_h);
    for (int y = 0; y < big_h; ++y) {
        for (int x = 0; x < big_w; ++x) {
            // Integer division repeats each source pixel kx times across and ky times down: with
            // kx = 3, columns 0 to 2 all read source column 0.
            big[static_cast<size_t>(y) * big_w + x] = in[static_cast<size_t>(y / ky) * w + x / kx];
        }
    }
    // One byte of an enlarged pixel as a double, so that the blending below rounds just once, at
    // the end.
    auto channel = [&](int x, int y, int shift) {
        return static_cast<double>((big[static_cast<size_t>(y) * big_w + x] >> shift) & 0xff);
    };
    std::vector<uint32_t> out(static_cast<size_t>(out_w) * out_h);
    for (int y = 0; y < out_h; ++y) {
        // Pixel centres lie at half positions, so the output row's centre is scaled and then moved
        // back by half to count in whole samples. For 800 enlarged rows and 720 output rows, row 0
        // lands at 0.5 * 800 / 720 - 0.5 = 0.056: nearly all of sample 0 and a little of sample 1.
        const double v = std::max(0.0, (y + 0.5) * big_h / out_h - 0.5);
        const int y0 = static_cast<int>(v);
        // At exact multiples the last output row falls right on the last sample, and the row after
        // it does not exist. The clamp keeps the read inside the picture; the second sample's
        // weight is 0 there anyway.
        const int y1 = std::min(y0 + 1, big_h - 1);
        for (int x = 0; x < out_w; ++x) {
            const double u = std::max(0.0, (x + 0.5) * big_w / out_w - 0.5);
            const int x0 = static_cast<int>(u);
            const int x1 = std::min(x0 + 1, big_w - 1);
            uint32_t pixel = 0;
            // The four bytes are blended apart, the top one included. The weights add up to 1, so
            // each result stays within 0 to 255 and cannot spill into its neighbour when shifted
            // back.
            for (int shift = 0; shift < 32; shift += 8) {
                const double top =
                    channel(x0, y0, shift) * (1 - (u - x0)) + channel(x1, y0, shift) * (u - x0);
                const double bottom =
                    channel(x0, y1, shift) * (1 - (u - x0)) + channel(x1, y1, shift) * (u - x0);
                const double c = top * (1 - (v - y0)) + bottom * (v - y0);
                pixel |= static_cast<uint32_t>(std::lround(c)) << shift;
            }
            out[static_cast<size_t>(y) * out_w + x] = pixel;
        }
    }
    return out;
}

// Done on the processor in one pass for a renderer without a graphics card, sharp scaling gives
// the graphics card's two passes within a step of each byte, at the default window, on the whole
// screen, for the text screen, at exact multiples and smaller than the picture itself.
TEST(SdlScaling, SharpOnTheProcessorAsTheGraphicsCardDoesIt) {
    struct Case {
        int w, h, out_w, out_h;
    };
    const Case cases[] = {
        {320, 200, 960, 720}, {640, 200, 960, 720}, {320, 200, 1440, 1080},
        {320, 200, 640, 400}, {640, 200, 320, 240}, {320, 200, 1280, 1000},
    };
    // One scaler serves all the sizes in turn, so whatever it might keep from one size must not
    // spoil the next.
    sdl_frontend::SharpScaler scaler;
    for (const Case& c : cases) {
        // Colour bars, a checkerboard and single pixels: every edge a scaler could smear.
        std::vector<uint32_t> in(static_cast<size_t>(c.w) * c.h);
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                // The byte at bit 16 changes every 7 columns, the one at bit 8 every 5 rows and
                // the lowest at every pixel, so the edges of the three fall in different places.
                const uint32_t bars = 0xff000000u | (x / 7 % 2 ? 0xff0000u : 0) |
                                      (y / 5 % 2 ? 0x00aa00u : 0) | ((x + y) % 2 ? 0x55u : 0);
                // The scattered pixels are inverted whole, top byte included: pixel (0, 0) is
                // 0xff000000 before and 0x00ffffff after. Without them the top byte would be the
                // same everywhere and an error in it could not show.
                in[static_cast<size_t>(y) * c.w + x] = (x * 31 + y * 17) % 97 == 0 ? ~bars : bars;
            }
        }
        const int pitch_pixels = c.out_w + 3;  // rows apart further than they are long
        // The filler marks the pixels past each row's end, so that a write there can be noticed
        // below.
        std::vector<uint32_t> got(static_cast<size_t>(pitch_pixels) * c.out_h, 0x12345678u);
        // The pitch is given in bytes, four to a pixel, while the test's own indexing counts in
        // pixels.
        scaler.scale(in.data(), c.w, c.h, got.data(), c.out_w, c.out_h, pitch_pixels * 4);
        const std::vector<uint32_t> want = two_pass_sharp(in, c.w, c.h, c.out_w, c.out_h);
        int worst = 0;
        for (int y = 0; y < c.out_h; ++y) {
            for (int x = 0; x < c.out_w; ++x) {
                const uint32_t g = got[static_cast<size_t>(y) * pitch_pixels + x];
                const uint32_t v = want[static_cast<size_t>(y) * c.out_w + x];
                for (int shift = 0; shift < 32; shift += 8) {
                    // Both bytes become signed before the subtraction; unsigned, a difference of
                    // -1 would wrap to a huge number.
                    worst = std::max(worst, std::abs(static_cast<int>((g >> shift) & 0xff) -
                                                     static_cast<int>((v >> shift) & 0xff)));
                }
            }
            // The first pixel after each row must still hold the filler: the scaler may write
            // out_w pixels and then has to step by the pitch.
            EXPECT_EQ(got[static_cast<size_t>(y) * pitch_pixels + c.out_w], 0x12345678u);
        }
        EXPECT_LE(worst, 1) << c.w << "x" << c.h << " to " << c.out_w << "x" << c.out_h;
    }
}

// Replaces what the file held. The stream is a temporary, closed at the end of its statement, so
// the text is on disk before the path is returned.
std::string write_file(const std::string& dir, const std::string& text) {
    const std::string path = dir + "/hoverlance.toml";
    std::ofstream(path) << text;
    return path;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SdlSettings, BadEntriesKeepTheirDefaultsAndSayWhere) {
    const std::string path = write_file(test_support::temp_dir(),
                                        "# mine\n"
                                        "scaling = \"integer\"\n"
                                        "volume = 250\n"
                                        "aspect = \"wide\"\n"
                                        "fullscreen = yes please\n"
                                        "window_width = 1280\n"
                                        "colour = 3\n"
                                        "mute = 1\n"
                                        "[keys]\n"
                                        "KeyQ = \"F8\"\n"
                                        "KeyW = \"Fire\"\n"
                                        "F12 = \"Space\"\n"
                                        "[gamepad]\n"
                                        "x = \"Space\"\n"
                                        "z = \"Tab\"\n");
    sdl_frontend::SettingsFile file(path);
    sdl_frontend::Settings s;
    std::vector<std::string> problems;
    file.load(s, problems);
    const std::vector<std::string> lines = {
        path + ":5: ",  // the line TOML cannot read comes first
        path + ":3: volume must be 0 to 100",
        path + ":4: aspect is one of 4:3, square, not 'wide'",
        path + ":7: unknown setting 'colour'",
        path + ":8: mute takes true or false",
        path + ":11: no key is named 'Fire'",
        path + ":12: F12 is the window's key for screenshot and cannot be bound",
        path + ":15: no controller button is named 'z'",
    };
    ASSERT_EQ(problems.size(), lines.size()) << ::testing::PrintToString(problems);
    for (const std::string& want : lines) {
        bool found = false;
        for (const std::string& p : problems) {
            found = found || p.rfind(want, 0) == 0;
        }
        EXPECT_TRUE(found) << want << " in " << ::testing::PrintToString(problems);
    }
    // The good entries count; the bad ones keep their defaults.
    EXPECT_EQ(s.window.scaling, Scaling::integer);
    EXPECT_EQ(s.window.width, 1280);
    EXPECT_EQ(s.volume, 40);
    EXPECT_EQ(s.window.aspect, Aspect::four_by_three);
    EXPECT_FALSE(s.window.fullscreen);
    EXPECT_FALSE(s.mute);
    EXPECT_EQ(s.keys.find("KeyQ"), frontend_common::find_dos_key("F8"));
    EXPECT_EQ(s.keys.find("KeyW"), frontend_common::find_dos_key("KeyW"));
    EXPECT_EQ(s.gamepad.binding(sdl_frontend::PadButton::x).key,
              frontend_common::find_dos_key("Space"));

    // Written back, each refused entry of a setting says the value in force, and so does the
    // line TOML could not read once the player set it; the other lines, good and bad, are left
    // as the player wrote them.
    std::string want = read_file(path);
    for (const auto& [from, to] : {std::pair{"volume = 250", "volume = 40"},
                                   {"aspect = \"wide\"", "aspect = '4:3'"},
                                   {"fullscreen = yes please", "fullscreen = true"},
                                   {"mute = 1", "mute = false"}}) {
        want.replace(want.find(from), std::string(from).size(), to);
    }
    sdl_frontend::Settings after = s;
    after.window.fullscreen = true;
    std::string error;
    EXPECT_TRUE(file.store(s, after, error)) << error;
    EXPECT_EQ(read_file(path), want);
}

// The player's own file is edited, not made again: only the changed entries' values change,
// where they stand, and a new entry joins the others before the first table; the comments,
// the order, the spacing, the quoting and the file's mode stay, and a file that is a symbolic
// link (into a dotfiles folder) is written where it points, the link kept.
TEST(SdlSettings, WrittenBackAsEditsOfThePlayersOwnFile) {
    const std::string dir = test_support::temp_dir();
    std::filesystem::create_directories(dir + "/dotfiles");
    std::filesystem::create_directories(dir + "/config");
    const std::string real = dir + "/dotfiles/hoverlance.toml";
    const std::string mine =
        "# my settings\n"
        "scaling = 'integer'   # single quotes\n"
        "fullscreen = false # off for now\n"
        "window_width=1280\n"
        "screenshot_dir = \"/srv/shots\"\n"
        "\n"
        "# the keys I like\n"
        "[keys]\n"
        "KeyQ = \"F8\"\n";
    std::ofstream(real) << mine;
    ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    const std::string path = dir + "/config/hoverlance.toml";
    std::filesystem::create_symlink("../dotfiles/hoverlance.toml", path);

    sdl_frontend::SettingsFile file(path);
    sdl_frontend::Settings s;
    std::vector<std::string> problems;
    file.load(s, problems);
    ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    sdl_frontend::Settings after = s;
    after.window.fullscreen = true;
    after.window.width = 1000;
    after.window.height = 750;
    std::string error;
    ASSERT_TRUE(file.store(s, after, error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(read_file(real),
              "# my settings\n"
              "scaling = 'integer'   # single quotes\n"
              "fullscreen = true # off for now\n"
              "window_width=1000\n"
              "screenshot_dir = \"/srv/shots\"\n"
              "window_height = 750\n"
              "\n"
              "# the keys I like\n"
              "[keys]\n"
              "KeyQ = \"F8\"\n");
    struct stat st {};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir + "/dotfiles"),
                            std::filesystem::directory_iterator()),
              1)
        << "a temporary file is left beside it";

    // Read again, it gives what was written; back to a window, only that line changes again.
    sdl_frontend::Settings again;
    sdl_frontend::SettingsFile reread(path);
    reread.load(again, problems);
    ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    EXPECT_EQ(again.window.width, 1000);
    EXPECT_EQ(again.window.height, 750);
    EXPECT_EQ(again.window.scaling, Scaling::integer);
    after = again;
    after.window.fullscreen = false;
    ASSERT_TRUE(reread.store(again, after, error)) << error;
    std::string want = mine;
    want.replace(want.find("window_width=1280"), 17, "window_width=1000");
    want.replace(want.find("\n\n# the keys"), 1, "\nwindow_height = 750\n");
    EXPECT_EQ(read_file(real), want);
}

// A settings file the game does not read at all (too deep for the TOML library's recursion, too
// large, not a regular file, unreadable) is named in one line at once, never hangs or crashes
// the start, leaves every setting at its default and is never written over.
TEST(SdlSettings, FilesNotReadAreSaidAndTheDefaultsUsed) {
    std::string deep_header = "[";
    for (int i = 0; i < 40000; ++i) {
        deep_header += i == 0 ? "a" : ".a";
    }
    deep_header += "]\nvolume = 70\n";
    std::string dotted;
    for (int i = 0; i < 100000; ++i) {
        dotted += i == 0 ? "a" : ".a";
    }
    dotted += " = 1\n";
    const struct {
        const char* what;
        std::string text;  // the file's text, when it is a file
        const char* kind;  // else: "fifo", "folder", "through a file", "device"
        std::string message;
    } cases[] = {
        {"a table 40,000 deep", "volume = 70\n" + deep_header, "",
         ":2: nested deeper than 32 levels; the file is not read, the default settings are used"},
        {"a key of 100,000 parts", "volume = 70\n" + dotted, "",
         ":2: nested deeper than 32 levels"},
        {"arrays 50,000 deep", "volume = 70\nx = " + std::string(50000, '[') + "\n", "",
         ":2: nested deeper than 32 levels"},
        {"inline tables 30,000 deep",
         "volume = 70\n" +
             [] {
                 std::string t = "x = ";
                 for (int i = 0; i < 30000; ++i) {
                     t += "{a = ";
                 }
                 return t + "\n";
             }(),
         "", ":2: nested deeper than 32 levels"},
        {"2 MB", "volume = 70\n# " + std::string(2 << 20, 'x') + "\n", "",
         ": is larger than a settings file may be (1024 KiB); the default settings are used"},
        {"a pipe", "", "fifo", ": is not a regular file (a pipe or a device): it is not read"},
        {"a device", "", "device", ": is not a regular file (a pipe or a device)"},
        {"a folder", "", "folder", ": is a folder, not a settings file"},
        {"through a file", "", "through a file", ": cannot be read: Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = test_support::temp_dir();
        std::string path = dir + "/hoverlance.toml";
        const std::string kind = c.kind;
        if (kind == "fifo") {
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        } else if (kind == "device") {
            std::filesystem::create_symlink("/dev/zero", path);
        } else if (kind == "folder") {
            std::filesystem::create_directory(path);
        } else if (kind == "through a file") {
            std::ofstream(dir + "/config") << "volume = 70\n";
            path = dir + "/config/hoverlance.toml";
        } else {
            std::ofstream(path) << c.text;
        }
        sdl_frontend::SettingsFile file(path);
        sdl_frontend::Settings s;
        std::vector<std::string> problems;
        file.load(s, problems);
        ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
        EXPECT_EQ(problems[0].substr(0, path.size() + c.message.size()), path + c.message)
            << problems[0].substr(0, 300);
        EXPECT_EQ(s.volume, 40) << "not the default";

        sdl_frontend::Settings after = s;
        after.window.fullscreen = true;
        std::string error;
        EXPECT_FALSE(file.store(s, after, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        if (!c.text.empty()) {
            EXPECT_TRUE(read_file(path) == c.text) << "written over";
        }
    }

    // As deep as a settings file goes, and deeper than it needs, is read.
    const std::string dir = test_support::temp_dir();
    sdl_frontend::SettingsFile file(
        write_file(dir, "volume = 70\n[a.b.c.d.e.f.g.h]\nx = [[1], {y = [2]}]\n"));
    sdl_frontend::Settings s;
    std::vector<std::string> problems;
    file.load(s, problems);
    EXPECT_EQ(s.volume, 70);
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find(":2: unknown setting 'a'"), std::string::npos) << problems[0];
}

// The depth check counts what nests (a table's name, a dotted key, arrays, inline tables) and
// reads past what only looks like it: dots and brackets in strings, comments, values.
TEST(SdlSettings, DepthCountsKeysNotStringsOrComments) {
    const struct {
        const char* text;
        bool within;  // of 4 levels
        size_t line;
    } cases[] = {
        {"a.b.c.d = 1\n", true, 0},
        {"a.b.c.d.e = 1\n", false, 1},
        {"[a.b]\nc.d = 1\n", true, 0},
        {"[a.b]\nc.d.e = 1\n", false, 2},
        {"[a.b.c.d]\n[e]\nf.g.h = 1\n", true, 0},
        {"x = [[[1]]]\n", true, 0},
        {"x = [[[[1]]]]\n", false, 1},
        {"x = {a = {b = 1}}\n", true, 0},
        {"x = {a = {b = {c = 1}}}\n", true, 0},
        {"x = {a = {b = {c = {d = 1}}}}\n", false, 1},
        {"x = [{a = [{b = 1}]}]\n", false, 1},
        {"x = [\n  [\n    [[1]]\n  ]\n]\n", false, 3},
        {"x = {}\ny = {}\nz = {}\nw = {}\nv = {a = 1}\n", true, 0},
        {"\"a.b.c.d.e\" = 'f.g.h[[[[' # i.j.k.l.m [[[[\n", true, 0},
        {"x = \"\"\"\n[[[[[\na.b.c.d.e\n\"\"\"\ny = 1.5\n", true, 0},
        {"x = '''[[[[[\n'''\ny = \"\\\"[[[[[\"\nz.a.b.c.d = 1\n", false, 4},
        {"x = 1.2.3.4.5.6\n", true, 0},
    };
    for (const auto& c : cases) {
        size_t line = 0;
        EXPECT_EQ(frontend_common::toml_depth_within(c.text, 4, line), c.within) << c.text;
        if (!c.within) {
            EXPECT_EQ(line, c.line) << c.text;
        }
    }
}

// What the settings' messages quote of the file: 32 bytes at most of a bad word, its control
// bytes written out, and a file of junk told in a few lines, not one a line.
TEST(SdlSettings, MessagesQuoteLittleAndOnce) {
    const std::string dir = test_support::temp_dir();
    std::string junk;
    uint32_t x = 12345;
    for (int i = 0; i < 4096; ++i) {
        x = x * 1103515245u + 12345u;
        junk += static_cast<char>(x >> 24);
    }
    const struct {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"a long value", "aspect = \"" + std::string(100000, 'w') + "\"\n",
         ":1: aspect is one of 4:3, square, not 'wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww' (the first 32 "
         "of 100000 bytes)"},
        {"control bytes in a name", "\"\\u001b[2J\\u0007\" = 1\n",
         ":1: unknown setting '\\x1B[2J\\x07'"},
        {"a long key name", "[keys]\n" + std::string(5000, 'K') + " = \"F8\"\n",
         ":2: no key is named 'KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK' (the first 32 of 5000 bytes)"},
        {"4 KB of junk", junk, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = write_file(dir, c.text);
        sdl_frontend::SettingsFile file(path);
        sdl_frontend::Settings s;
        std::vector<std::string> problems;
        file.load(s, problems);
        ASSERT_FALSE(problems.empty());
        EXPECT_LE(problems.size(), 11u) << ::testing::PrintToString(problems);
        std::set<std::string> whats;
        for (const std::string& p : problems) {
            EXPECT_LT(p.size(), path.size() + 200) << p.substr(0, 300);
            for (const char ch : p) {
                EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << "a byte of the file reaches the terminal";
            }
            const std::string what = p.substr(p.find(": ", path.size()) + 2);
            EXPECT_TRUE(whats.insert(what).second) << "told twice: " << p;
        }
        if (!c.message.empty()) {
            EXPECT_EQ(problems[0], path + c.message);
        }
    }
}

// An entry the game refuses (out of range, or of the wrong kind) is named, and at the end
// written over with the value the game went by, so that the file is never stuck with it; the
// player's other entries, and a binding it refused, stay as they are.
TEST(SdlSettings, RefusedEntriesAreWrittenOverWithTheValueInForce) {
    const std::string path = write_file(test_support::temp_dir(),
                                        "window_width = 60\n"
                                        "window_height = 40\n"
                                        "mute = 1\n"
                                        "scaling = \"integer\"\n"
                                        "[keys]\n"
                                        "F11 = \"KeyA\"\n");
    sdl_frontend::SettingsFile file(path);
    sdl_frontend::Settings s;
    std::vector<std::string> problems;
    file.load(s, problems);
    ASSERT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
    for (const std::string& want :
         {path + ":1: window_width must be 320 to 16384",
          path + ":6: F11 is the window's key for whole screen and back and cannot be bound"}) {
        EXPECT_NE(std::find(problems.begin(), problems.end(), want), problems.end()) << want;
    }
    std::string error;
    sdl_frontend::Settings after = s;
    after.window.height = 700;  // the player resized the window
    ASSERT_TRUE(file.store(s, after, error)) << error;
    sdl_frontend::Settings again;
    problems.clear();
    sdl_frontend::SettingsFile(path).load(again, problems);
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);  // only the binding
    EXPECT_EQ(again.window.width, 960);
    EXPECT_EQ(again.window.height, 700);
    EXPECT_FALSE(again.mute);
    EXPECT_EQ(again.window.scaling, Scaling::integer);
    EXPECT_NE(read_file(path).find("F11 = "), std::string::npos);
}

TEST(SdlSettings, WritesBackOnlyWhatThePlayerChanged) {
    const std::string dir = test_support::temp_dir();
    // Neither new nor hoverlance exists yet under the temporary folder, so the first real store
    // has to create both.
    const std::string path = dir + "/new/hoverlance/hoverlance.toml";
    sdl_frontend::SettingsFile file(path);
    sdl_frontend::Settings s;
    std::vector<std::string> problems;
    file.load(s, problems);  // not there yet: no problem
    EXPECT_TRUE(problems.empty());
    std::string error;
    ASSERT_TRUE(file.store(s, s, error)) << error;
    EXPECT_EQ(read_file(path), "") << "nothing changed, nothing written";

    sdl_frontend::Settings after = s;
    after.window.fullscreen = true;
    ASSERT_TRUE(file.store(s, after, error)) << error;
    // Plays the part of the player editing the file by hand. The volume has to stand before the
    // [keys] header, as TOML counts every entry after a header as part of that table.
    std::ofstream(path, std::ios::app) << "volume = 70\n[keys]\nKeyQ = \"F8\"\n";

    sdl_frontend::Settings again;
    sdl_frontend::SettingsFile reread(path);
    reread.load(again, problems);
    ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    EXPECT_TRUE(again.window.fullscreen);
    after = again;
    after.window.width = 1000;
    after.window.height = 750;
    // The file now ends inside [keys], so the new width and height must go in above that header.
    // Simply appended, they would be read as keys by the third load.
    ASSERT_TRUE(reread.store(again, after, error)) << error;

    sdl_frontend::Settings third;
    // A fresh object reads the file from disk, so the checks below see what was written and not
    // what an earlier object remembers.
    sdl_frontend::SettingsFile(path).load(third, problems);
    ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    EXPECT_TRUE(third.window.fullscreen);
    EXPECT_EQ(third.window.width, 1000);
    EXPECT_EQ(third.window.height, 750);
    EXPECT_EQ(third.volume, 70) << "the player's own entries are kept";
    EXPECT_EQ(third.keys.find("KeyQ"), frontend_common::find_dos_key("F8"));
}

TEST(SdlScreenshots, NamesAndPicturesFolder) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 21;
    t.tm_hour = 4;
    t.tm_min = 5;
    t.tm_sec = 6;
    EXPECT_EQ(sdl_frontend::screenshot_name(t, 1), "hoverlance-20261221-040506.png");
    EXPECT_EQ(sdl_frontend::screenshot_name(t, 2), "hoverlance-20261221-040506-2.png");

    struct Case {
        const char* user_dirs;
        const char* want;
    };
    const Case cases[] = {
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/p/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/p"},
        {"XDG_PICTURES_DIR=\"relative\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdl_frontend::pictures_dir_from(c.user_dirs, "/home/p"), c.want) << c.user_dirs;
    }

    // Two in the same second get different names; a folder that is not there yet is made; one
    // that cannot be made is an error that names it.
    const std::string dir = test_support::temp_dir();
    sdl_frontend::RgbPicture picture{2, 1, {255, 0, 0, 0, 0, 255}};
    std::string first, second, error;
    ASSERT_TRUE(sdl_frontend::save_screenshot(dir, picture, first, error)) << error;
    ASSERT_TRUE(sdl_frontend::save_screenshot(dir, picture, second, error)) << error;
    EXPECT_NE(first, second);
    ASSERT_TRUE(sdl_frontend::save_screenshot(dir + "/new/shots", picture, first, error)) << error;
    EXPECT_EQ(first.rfind(dir + "/new/shots/hoverlance-", 0), 0u) << first;
    EXPECT_TRUE(std::ifstream(first).good());
    EXPECT_FALSE(sdl_frontend::save_screenshot(second + "/under_a_file", picture, first, error));
    EXPECT_NE(error.find(second + "/under_a_file"), std::string::npos) << error;
}

// The controller's buttons as the player presses them on a virtual controller.
TEST(SdlGamepad, ButtonsTypeTheirKeysAndRepeatWhileHeld) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        // The inner block destroys the stick before SDL_Quit shuts the library down.
        sdl_frontend::HostStick stick;
        ASSERT_TRUE(stick.available()) << SDL_GetError();
        sdl_frontend::GamepadMap map;
        std::string error;
        ASSERT_TRUE(map.bind("back", "F8", error)) << error;
        stick.set_map(map);
        // Six axes, fifteen buttons and no hat, so axis 5 and button 14 used below are the last of
        // their kind.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* device = nullptr;
        pc::KeyboardBuffer keyboard;
        // One turn of the window's loop. Setting a virtual button only records its state; polling
        // turns it into an event, which the stick must handle before it types. The time is passed
        // in, so the test plays through seconds without waiting.
        auto pump = [&](uint32_t ms) {
            SDL_Event e;
            while (SDL_PollEvent(&e) == 1) {
                stick.handle(e);
            }
            stick.type_keys(keyboard, ms);
        };
        // Reading the codes also empties the buffer, so each check below sees only what was typed
        // since the one before.
        auto codes = [&] { return test_support::codes_waiting(keyboard); };
        pump(0);
        // SDL finds a joystick by its instance only once it is open. The pump before this delivers
        // the controller's arrival, on which the stick opens it.
        device = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(device, nullptr);
        // The virtual controller's buttons: 2 X, 4 Back, 11..14 the d-pad (up, down, left,
        // right); axis 5 the right trigger.
        SDL_JoystickSetVirtualButton(device, 2, SDL_PRESSED);
        pump(1000);
        SDL_JoystickSetVirtualButton(device, 2, SDL_RELEASED);
        SDL_JoystickSetVirtualButton(device, 4, SDL_PRESSED);
        // X goes up and Back goes down within one turn; both changes are handled before any key is
        // typed.
        pump(1010);
        SDL_JoystickSetVirtualButton(device, 4, SDL_RELEASED);
        SDL_JoystickSetVirtualAxis(device, 5, 32767);
        pump(1020);
        SDL_JoystickSetVirtualAxis(device, 5, 0);
        pump(1030);
        // X types the slash, a single code. Back types F8 as bound above, a 0 and then 0x42, and
        // the right trigger types F8 without being bound here. The releases add nothing.
        EXPECT_EQ(codes(), (std::vector<int>{'/', 0, 0x42, 0, 0x42}));

        // Up held, then right: up, then PgUp's code; held, right repeats as PgUp.
        SDL_JoystickSetVirtualButton(device, 11, SDL_PRESSED);
        pump(2000);
        SDL_JoystickSetVirtualButton(device, 14, SDL_PRESSED);
        pump(2100);
        pump(2400);  // not yet half a second
        pump(2600);  // repeats, as a keyboard does the key pressed last
        // Right went down at 2100, so its repeat is due at 2600, while 2400 is only 300 ms on. Up,
        // held since 2000, does not repeat beside it, or another pair of codes would follow.
        EXPECT_EQ(codes(), (std::vector<int>{0, 0x48, 0, 0x49, 0, 0x49}));

        // A is the stick's first button, not a key.
        SDL_JoystickSetVirtualButton(device, 11, SDL_RELEASED);
        SDL_JoystickSetVirtualButton(device, 14, SDL_RELEASED);
        SDL_JoystickSetVirtualButton(device, 0, SDL_PRESSED);
        pump(3000);
        // The stick's first button is bit 0 of the state, hence 1.
        EXPECT_EQ(stick.state().buttons, 1);
        EXPECT_TRUE(codes().empty());
        ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    }
    SDL_Quit();
}

}  // namespace
