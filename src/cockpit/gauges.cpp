// The bar gauges, the small vertical gauges and the indicator columns, each redrawn whole.
#include "cockpit/gauges.hpp"

#include <array>

#include "cockpit/lamps.hpp"
#include "cockpit/readout_text.hpp"
#include "shell/game.hpp"
#include "video/spans.hpp"

namespace cockpit {

namespace {

// One bar gauge: its digits, a lamp for each end of its range and a two-row bar.
struct BarGauge {
    ReadoutText InstrumentState::*text;
    uint8_t low_lamp;
    uint16_t low_limit;  // the low lamp lights below it
    uint8_t high_lamp;
    uint16_t high_limit;  // the high lamp lights above it
    uint8_t shift;        // bar pixels are the bar value shifted right by this
    uint16_t x0;
    uint16_t top_row;  // the bar's two rows are this and the next
    uint16_t end;      // the last column of the gauge
};

constexpr BarGauge engine_gauge{
    &InstrumentState::engine_rpm_text, 30, 1000, 31, 5700, 7, 58, 123, 111};
constexpr BarGauge rotor_gauge{
    &InstrumentState::rotor_rpm_text, 32, 1000, 33, 5700, 7, 58, 154, 111};
constexpr BarGauge altitude_gauge{
    &InstrumentState::altitude_text, 38, 400, 39, 3000, 6, 210, 123, 263};
constexpr BarGauge airspeed_gauge{
    &InstrumentState::airspeed_text, 40, 40, 41, 180, 2, 210, 154, 264};

void set_lamp(Game& g, uint8_t lamp, bool lit) {
    const uint8_t flag = lit ? 1 : 0;
    g.failures.lamp_flags[lamp] = flag;
    draw_lamp(g, lamp, flag);
}

void show_bar_gauge(Game& g, const BarGauge& gauge, uint16_t shown, uint16_t bar) {
    ReadoutText& text = g.instruments.*gauge.text;
    write_digits(text.field(0, 4), shown);
    set_lamp(g, gauge.low_lamp, shown < gauge.low_limit);
    set_lamp(g, gauge.high_lamp, shown > gauge.high_limit);
    draw_readout(g, text);

    // The black part starts on the last pixel of the lit part, so exactly `lit` pixels stay lit.
    // The fastest airspeeds light a pixel or two past the gauge's end; the black part then runs
    // backwards and draws nothing, and those pixels stay lit until a slower bar covers them.
    const auto lit = static_cast<uint16_t>(bar >> gauge.shift);
    const auto edge = static_cast<uint16_t>(gauge.x0 + lit);
    const auto bottom_row = static_cast<uint16_t>(gauge.top_row + 1);
    video::fill_rect(g, gauge.x0, gauge.top_row, edge, bottom_row, g.roles.panel);
    video::fill_rect(g, edge, gauge.top_row, gauge.end, bottom_row, 0);
}

// The magnitude of a signed word, -32768 included.
uint16_t magnitude(int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    return value < 0 ? static_cast<uint16_t>(0u - bits) : bits;
}

// One small vertical gauge: a column of up to eight rows with its lamp below.
struct SmallGauge {
    uint8_t shift;
    uint16_t x1;
    uint16_t x2;
    uint16_t bottom;
    uint8_t lamp;
};

constexpr std::array<SmallGauge, 6> small_gauges{{
    {5, 4, 8, 136, 24},
    {5, 20, 24, 136, 25},
    {12, 36, 40, 136, 26},  // the fuel
    {5, 4, 8, 152, 27},
    {5, 20, 24, 152, 28},
    {5, 36, 40, 152, 29},
}};

constexpr int fuel_gauge = 3;

// Each indicator column is five pixels wide, rows 134..150.
constexpr uint16_t column_top = 134;
constexpr uint16_t column_bottom = 150;
constexpr uint16_t collective_column = 169;
constexpr uint16_t pedal_column = 177;
constexpr uint16_t engine_load_column = 185;
constexpr uint16_t pedal_centre_row = 142;

void clear_column(Game& g, uint16_t x) {
    video::fill_rect(g, x, column_top, static_cast<uint16_t>(x + 4), column_bottom, g.roles.panel);
}

// The two black rows that mark a column's value from the bottom.
void draw_notch(Game& g, uint16_t x, uint8_t value) {
    const auto top = static_cast<uint16_t>(column_bottom - value);
    video::fill_rect(g, x, top, static_cast<uint16_t>(x + 4), static_cast<uint16_t>(top + 1),
                     g.roles.instrument_black);
}

}  // namespace

void show_engine_rpm(Game& g) {
    show_bar_gauge(g, engine_gauge, g.heli.engine_rpm, g.heli.engine_rpm);
}

void show_rotor_rpm(Game& g) {
    const auto rpm = static_cast<uint16_t>(g.heli.rotor_rpm);
    show_bar_gauge(g, rotor_gauge, rpm, rpm);
}

void show_altitude(Game& g) {
    const auto altitude = static_cast<uint16_t>(g.heli.altitude);
    show_bar_gauge(g, altitude_gauge, altitude, altitude);
}

void show_airspeed(Game& g) {
    // Backwards or forwards alike: the digits and lamps read half the speed, the bar the whole.
    const uint16_t speed = magnitude(g.heli.airspeed);
    show_bar_gauge(g, airspeed_gauge, static_cast<uint16_t>(speed / 2), speed);
}

void show_small_gauge(Game& g, int gauge) {
    if (gauge < 1 || gauge > static_cast<int>(small_gauges.size())) {
        return;
    }
    const SmallGauge& s = small_gauges[static_cast<std::size_t>(gauge - 1)];
    uint16_t value = 0;
    bool warn = false;
    if (gauge == fuel_gauge) {
        value = g.heli.fuel;
        warn = value < 8192;  // a quarter tank
    } else {
        // Gauges 1, 2, 4, 5 and 6 read the five levels in order.
        const int level = gauge < fuel_gauge ? gauge - 1 : gauge - 2;
        value = g.failures.gauge_levels[static_cast<std::size_t>(level)];
        warn = value > 224 || value < 32;
    }
    // Black above the lit part, which starts at the bottom: even an empty gauge keeps its bottom
    // row lit. The lit part's fill leaves the whole context, so the black is only drawn where it
    // stays, and not at all under a gauge lit to the top.
    const auto height = static_cast<uint16_t>(value >> s.shift);
    if (height < 7) {
        video::fill_rect(g, s.x1, static_cast<uint16_t>(s.bottom - 7), s.x2,
                         static_cast<uint16_t>(s.bottom - height - 1), g.roles.frame_black);
    }
    video::fill_rect(g, s.x1, static_cast<uint16_t>(s.bottom - height), s.x2, s.bottom,
                     g.roles.panel);
    set_lamp(g, s.lamp, warn);
}

void show_collective(Game& g) {
    clear_column(g, collective_column);
    draw_notch(g, collective_column, g.heli.collective);
}

void show_pedal(Game& g) {
    clear_column(g, pedal_column);
    // A bar up from the bottom; centred pedals put its top on the centre mark.
    video::fill_rect(g, pedal_column, static_cast<uint16_t>(column_bottom - g.heli.pedal),
                     static_cast<uint16_t>(pedal_column + 4), column_bottom, g.roles.gauge_frame);
    video::fill_rect(g, pedal_column, pedal_centre_row, static_cast<uint16_t>(pedal_column + 4),
                     pedal_centre_row, g.roles.instrument_black);
}

void show_engine_load(Game& g) {
    clear_column(g, engine_load_column);
    draw_notch(g, engine_load_column, g.failures.engine_load);
    set_lamp(g, lamp_engine_load, g.failures.engine_load > 13);
}

}  // namespace cockpit
