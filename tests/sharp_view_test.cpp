// The sharp view against the game's own picture: drawn at 320 x 200 it is the game's picture,
// pixel for pixel; drawn four times finer it agrees at each game pixel's centre but for the
// pixels beside an edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frontends/common/screen_conversion.hpp"
#include "frontends/png/rgb_png.hpp"
#include "shell/game.hpp"
#include "test_support.hpp"
#include "view/sharp_view.hpp"

namespace {

constexpr int game_width = 320;
constexpr int game_height = 200;
constexpr int window_top = 29;
constexpr int window_bottom = 110;
constexpr int fine = 4;

// The post and the window's upper corners: the game's pixels in both views.
bool structure(int x, int y) {
    if (x >= 158 && x <= 162) {
        return true;
    }
    static constexpr std::array<std::array<int, 3>, 14> corners = {{{29, 35, 286},
                                                                    {30, 23, 298},
                                                                    {31, 15, 306},
                                                                    {32, 9, 312},
                                                                    {33, 5, 316},
                                                                    {34, 2, 317},
                                                                    {35, 1, 318}}};
    for (const auto& c : corners) {
        if (c[0] == y && (x <= c[1] || x >= c[2])) {
            return true;
        }
    }
    return false;
}

std::array<uint32_t, 16> colour_numbers() {
    std::array<uint32_t, 16> n{};
    for (uint32_t i = 0; i < n.size(); ++i) {
        n[i] = i;
    }
    return n;
}

// A picture of colour numbers in the adapter's colours, written beside the tests' other output
// for a look at what differs.
void write_picture(const std::string& name, const pc::VideoMemory& video,
                   const std::vector<uint32_t>& numbers, int width, int height) {
    const screen::ScreenFormat format = screen::screen_format(video);
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const uint32_t c = format.palette_rgb[numbers[i] & 15];
        rgb[3 * i] = static_cast<uint8_t>(c >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(c >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(c);
    }
    std::filesystem::create_directories(HOVERLANCE_TEST_OUTPUT_DIR);
    const std::string path = std::string(HOVERLANCE_TEST_OUTPUT_DIR) + "/" + name + ".png";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return;
    }
    std::string error;
    png_file::write_rgb_png(f, width, height, rgb.data(), error);
    std::fclose(f);
}

// What the flights showed of the world, to see that the table reached every case it names.
struct Seen {
    int frames = 0;
    int with_shots = 0;
    int with_marker = 0;
    int with_snow = 0;
    int flashes = 0;
    int worst_fine_per_mille = 1000;
    int most_along = 0;
};

// Every picture of a flight with the world in it, drawn at 1x and at 4x and compared.
class Comparison {
  public:
    explicit Comparison(std::string name) : name_(std::move(name)) {}

    void picture(const Game& g) {
        if (!view::has_world(g)) {
            return;
        }
        view::take_scene(g, scene_);
        const pc::VideoMemory& video = g.pc.video();
        std::vector<uint8_t> classic(game_width * game_height);
        screen::convert_indices(video, classic.data(), game_width);
        ++seen.frames;
        seen.with_shots += g.world_view.shot_count != 0;
        seen.with_marker += g.world_view.marker_drawn != 0;
        seen.with_snow += g.world_view.snow_drawn != 0;
        seen.flashes += g.world_view.sky == g.roles.flash;

        // At the game's own size: the same picture.
        std::vector<uint32_t> same(game_width * game_height);
        view::Target one{same.data(), game_width, game_height, game_width, colour_numbers()};
        view_.draw_picture(scene_, classic.data(), one);
        int differing = 0;
        for (int i = 0; i < game_width * game_height; ++i) {
            if (same[i] != classic[i] && ++differing <= 3) {
                ADD_FAILURE() << name_ << " frame " << g.state.frame_count << " bank "
                              << g.heli.bank << " pitch " << g.heli.cyclic_pitch << ": pixel ("
                              << i % game_width << "," << i / game_width << ") is " << same[i]
                              << ", the game's " << int{classic[i]};
            }
        }
        exact_failures += differing != 0;
        if (differing != 0 && exact_failures == 1) {
            const std::string stem = "sharp_" + name_ + "_" + std::to_string(g.state.frame_count);
            write_picture(stem + "_game", video,
                          std::vector<uint32_t>(classic.begin(), classic.end()), game_width,
                          game_height);
            write_picture(stem + "_1x", video, same, game_width, game_height);
        }

        // Four times finer, taken at each game pixel's centre: every fourth picture, which
        // still meets every attitude of the banked flights (their 45 are prime to 4) and keeps
        // the sanitizers' run of the table short.
        if (++pictures_ % 4 != 1) {
            return;
        }
        std::vector<uint32_t> big(game_width * fine * game_height * fine);
        view::Target four{big.data(), game_width * fine, game_height * fine, game_width * fine,
                          colour_numbers()};
        view_.draw_picture(scene_, classic.data(), four);
        std::vector<uint8_t> sampled(classic);
        for (int y = window_top; y <= window_bottom; ++y) {
            for (int x = 0; x < game_width; ++x) {
                sampled[y * game_width + x] = static_cast<uint8_t>(
                    big[static_cast<std::size_t>(y * fine + fine / 2) * four.pitch + x * fine +
                        fine / 2]);
            }
        }
        int pixels = 0;
        int agreeing = 0;
        int along = 0;
        for (int y = window_top; y <= window_bottom; ++y) {
            for (int x = 0; x < game_width; ++x) {
                if (structure(x, y)) {
                    continue;
                }
                ++pixels;
                const uint8_t got = sampled[y * game_width + x];
                const uint8_t want = classic[y * game_width + x];
                if (got == want) {
                    ++agreeing;
                    continue;
                }
                if (near_change(classic, x, y)) {
                    ++beside;
                    continue;
                }
                // A shallow edge a fraction of a row higher or lower moves its steps along the
                // row: the pixel is then on the sharp picture's edge, a step away from the game's.
                if (near_change(sampled, x, y)) {
                    ++along;
                    continue;
                }
                if (++off_edge <= 3) {
                    ADD_FAILURE() << name_ << " frame " << g.state.frame_count << ": at 4x pixel ("
                                  << x << "," << y << ") is " << int{got} << ", the game's "
                                  << int{want} << ", and no edge in either picture beside it";
                }
            }
        }
        disagreeing += pixels - agreeing;
        along_total += along;
        if (along * 1000 > pixels * 2 && ++along_failures <= 3) {
            ADD_FAILURE() << name_ << " frame " << g.state.frame_count << ": at 4x " << along
                          << " pixels along edges away from the game's";
        }
        seen.most_along = std::max(seen.most_along, along);
        if ((off_edge > 0 || along_failures > 0) && !fine_written) {
            fine_written = true;
            const std::string stem = "sharp_" + name_ + "_" + std::to_string(g.state.frame_count);
            write_picture(stem + "_game", video,
                          std::vector<uint32_t>(classic.begin(), classic.end()), game_width,
                          game_height);
            write_picture(stem + "_4x", video, big, four.width, four.height);
        }
        const int per_mille = agreeing * 1000 / pixels;
        seen.worst_fine_per_mille = std::min(seen.worst_fine_per_mille, per_mille);
    }

    Seen seen;
    int exact_failures = 0;
    int off_edge = 0;
    int along_failures = 0;
    long disagreeing = 0;
    long beside = 0;
    long along_total = 0;
    bool fine_written = false;

  private:
    // Whether a picture changes colour within one pixel of (x, y).
    static bool near_change(const std::vector<uint8_t>& p, int x, int y) {
        constexpr int d = 1;
        const uint8_t here = p[y * game_width + x];
        for (int dy = -d; dy <= d; ++dy) {
            for (int dx = -d; dx <= d; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && nx < game_width && ny >= 0 && ny < game_height &&
                    p[ny * game_width + nx] != here) {
                    return true;
                }
            }
        }
        return false;
    }

    std::string name_;
    view::SharpView view_;
    view::Scene scene_;
    int pictures_ = 0;
};

using test_support::on_adapter;

constexpr std::array<const char*, 15> flights = {
    "combat_land_at_base.txt", "hard_landing_crash.txt", "keys_flight.txt",
    "lost_collision.txt",      "lost_fuel_out.txt",      "lost_hard_landing.txt",
    "lost_shot_down.txt",      "mission1_renegade.txt",  "mission2_rescue.txt",
    "mission2_under_fire.txt", "mission3_ships.txt",     "mission4_explosion.txt",
    "mission4_won.txt",        "mission5_probe.txt",     "mission6_rescue.txt",
};

// Every attitude the flight model can hold: each bank with each horizon whose band stays in
// reach of the window, the nose at both of its limits among them.
std::vector<std::pair<int16_t, int16_t>> attitudes() {
    std::vector<std::pair<int16_t, int16_t>> all;
    for (int bank = -48; bank <= 48; bank += 16) {
        for (int horizon = 40; horizon <= 140; horizon += 10) {
            if (horizon - std::abs(bank) >= 32 && horizon + std::abs(bank) <= 148) {
                all.emplace_back(static_cast<int16_t>(bank), static_cast<int16_t>(horizon));
            }
        }
    }
    return all;
}

// One flight on one adapter: its name and the adapter's key.
struct Flight {
    const char* script;
    char adapter;
};

std::vector<Flight> every_flight() {
    std::vector<Flight> all;
    for (const char adapter : {'1', '2'}) {
        for (const char* flight : flights) {
            all.push_back({flight, adapter});
        }
    }
    return all;
}

std::string name_of(const Flight& f) {
    std::string name = f.script;
    name = name.substr(0, name.size() - 4) + (f.adapter == '1' ? "_cga" : "_ega");
    return name;
}

void expect_agreement(const Comparison& c, const std::string& name) {
    EXPECT_GT(c.seen.frames, 0) << name;
    EXPECT_EQ(c.exact_failures, 0) << name;
    EXPECT_EQ(c.off_edge, 0) << name;
    EXPECT_EQ(c.along_failures, 0) << name;
    EXPECT_GE(c.seen.worst_fine_per_mille, 980) << name;
    std::cout << name << ": " << c.seen.frames << " pictures (shots in " << c.seen.with_shots
              << ", the marker in " << c.seen.with_marker << ", snow in " << c.seen.with_snow
              << ", the flash in " << c.seen.flashes << "); at 4x the worst agreement "
              << c.seen.worst_fine_per_mille / 10.0 << " %, of " << c.disagreeing
              << " pixels differing " << c.beside << " beside the game's edges, " << c.along_total
              << " along the sharp picture's (at most " << c.seen.most_along << " in a picture)\n";
}

class SharpViewFlight : public testing::TestWithParam<Flight> {};
class SharpViewBanked : public testing::TestWithParam<Flight> {};

TEST_P(SharpViewFlight, AgreesWithTheGamesPicture) {
    const Flight& f = GetParam();
    Comparison c(name_of(f));
    test_support::run_watching(
        on_adapter(test_support::file_text(test_support::recorded_script(f.script)), f.adapter),
        [&c](const Game& g) { c.picture(g); });
    expect_agreement(c, name_of(f));
}

// Each frame in the air at the next attitude: the bank and its roll, the horizon and its pitch,
// as the flight model keeps them together, over the camp, the ships, the storm, the snow and
// the fights.
TEST_P(SharpViewBanked, AgreesAtEveryBankAndPitch) {
    const Flight& f = GetParam();
    const std::vector<std::pair<int16_t, int16_t>> all = attitudes();
    std::set<std::pair<int, int>> reached;
    const std::string name = name_of(f) + "_banked";
    Comparison c(name);
    std::size_t next = 0;
    HeliState own;
    HeliState set;
    bool was_set = false;
    test_support::run_watching(
        on_adapter(test_support::file_text(test_support::recorded_script(f.script)), f.adapter),
        [&](const Game& g) {
            if (g.heli.bank != 0 || g.heli.cyclic_pitch != 0) {
                reached.insert({g.heli.bank, g.heli.cyclic_pitch});
            }
            c.picture(g);
        },
        [&](Game& g) {
            // The flight keeps its own attitude: what the keys of the frame before did to the
            // one set for its picture, they do to the flight's.
            HeliState& h = g.heli;
            if (was_set) {
                own.bank = static_cast<int16_t>(own.bank + h.bank - set.bank);
                own.horizon_y = static_cast<int16_t>(own.horizon_y + h.horizon_y - set.horizon_y);
                own.cyclic_pitch = static_cast<int16_t>(100 - own.horizon_y);
                own.view_roll = static_cast<uint16_t>(static_cast<uint8_t>(-own.bank / 4));
                h.bank = own.bank;
                h.horizon_y = own.horizon_y;
                h.cyclic_pitch = own.cyclic_pitch;
                h.view_roll = own.view_roll;
            }
            own = h;
            // Only in the air, well above anything it could land on or hit.
            was_set = h.altitude > 60 && h.climb_rate == 0;
            if (!was_set) {
                return;
            }
            const auto [bank, horizon] = all[next++ % all.size()];
            h.bank = bank;
            h.view_roll = static_cast<uint16_t>(static_cast<uint8_t>(-bank / 4));
            h.horizon_y = horizon;
            h.cyclic_pitch = static_cast<int16_t>(100 - horizon);
            set = h;
        });
    expect_agreement(c, name);
    if (next >= all.size()) {
        const auto reaches = [&reached](auto matches) {
            return std::any_of(reached.begin(), reached.end(), matches);
        };
        for (const int bank : {-48, -32, -16, 16, 32, 48}) {
            EXPECT_TRUE(reaches([bank](const auto& a) { return a.first == bank; }))
                << name << ": bank " << bank;
        }
        for (const int pitch : {-40, 60}) {
            EXPECT_TRUE(reaches([pitch](const auto& a) { return a.second == pitch; }))
                << name << ": pitch " << pitch;
        }
    }
}

// The banked flights: those that fly high for long.
std::vector<Flight> high_flights() {
    std::vector<Flight> all;
    for (const Flight& f : every_flight()) {
        const std::string s = f.script;
        if (s == "mission1_renegade.txt" || s == "mission2_under_fire.txt" ||
            s == "mission3_ships.txt" || s == "mission5_probe.txt" || s == "mission6_rescue.txt") {
            all.push_back(f);
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Recorded, SharpViewFlight, testing::ValuesIn(every_flight()),
                         [](const testing::TestParamInfo<Flight>& info) {
                             return name_of(info.param);
                         });
INSTANTIATE_TEST_SUITE_P(Recorded, SharpViewBanked, testing::ValuesIn(high_flights()),
                         [](const testing::TestParamInfo<Flight>& info) {
                             return name_of(info.param);
                         });

}  // namespace
