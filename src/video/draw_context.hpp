// The drawing state every primitive reads, and the colour of each screen role.
#pragma once

#include <cstdint>

struct DrawContext {
    uint16_t pen_colour = 0;
    uint16_t pen_x = 0;
    uint16_t pen_y = 0;
    uint16_t x1 = 0;
    uint16_t y1 = 0;
    uint16_t x2 = 0;
    uint16_t y2 = 0;
    // The line routine's own work fields.
    int16_t line_error = 0;
    int16_t line_straight = 0;
    int16_t line_diagonal = 0;
    int16_t line_row_step = 0;
    uint8_t line_y_major = 0;

    // The corners a rectangle, a cell or a line leaves behind.
    void set_corners(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom) {
        x1 = left;
        y1 = top;
        x2 = right;
        y2 = bottom;
    }
};

// One colour index per screen role: the EGA's at load, the CGA's stored by the adapter set-up.
struct ColourRoles {
    uint16_t frame_black = 0;
    uint16_t sky = 11;
    uint16_t ground = 2;
    uint16_t label = 2;
    uint16_t lamp_on = 15;
    uint16_t lamp_frame = 1;
    uint16_t readout = 4;
    uint16_t message = 7;
    uint16_t radar_screen = 12;
    uint16_t radar_marker = 13;
    uint16_t grid_colour = 2;
    uint16_t gauge_frame = 14;
    uint16_t alarm = 4;
    uint16_t caution = 14;
    uint16_t normal = 2;
    uint16_t crash_dark = 0;
    uint16_t crash_bright = 15;
    uint16_t crash_fire = 4;
    uint16_t crash_glow = 14;
    uint16_t panel = 7;
    uint16_t instrument_black = 0;
    uint16_t box_face = 3;
    uint16_t flash = 14;
};

// The CGA's values of every role, in the order of the record.
inline constexpr ColourRoles cga_colour_roles = {.frame_black = 0,
                                                 .sky = 1,
                                                 .ground = 2,
                                                 .label = 3,
                                                 .lamp_on = 3,
                                                 .lamp_frame = 3,
                                                 .readout = 1,
                                                 .message = 3,
                                                 .radar_screen = 2,
                                                 .radar_marker = 1,
                                                 .grid_colour = 2,
                                                 .gauge_frame = 2,
                                                 .alarm = 2,
                                                 .caution = 3,
                                                 .normal = 1,
                                                 .crash_dark = 0,
                                                 .crash_bright = 3,
                                                 .crash_fire = 2,
                                                 .crash_glow = 3,
                                                 .panel = 3,
                                                 .instrument_black = 0,
                                                 .box_face = 1,
                                                 .flash = 3};
