// The missions' set-up: the catalogue row and the placements of the chosen mission.
#pragma once

#include <cstdint>

struct Game;

namespace missions {

// Which lowest bit of the random number puts a ring coordinate on the plus side of the centre.
enum class RingSide : uint8_t { plus_when_odd, plus_when_even };

// One coordinate 4096..5119 units out from the world's centre, to one side or the other: one
// draw of the generator.
uint16_t ring_position(Game& g, RingSide side);
// The renegade's speed from a clock reading (0..99): 80..139.
uint16_t renegade_speed(uint16_t hundredths);
// One coordinate of the oil fire from a clock reading (0..99).
uint16_t fire_coordinate(uint16_t hundredths);

// Makes the lists of mission_number (1..6) the active ones; any other number changes nothing.
void select_mission_lists(Game& g);
// Runs the set-up of mission_number: its lists, its catalogue row and its random placements, the
// random numbers and clock readings taken in the mission's own order; any other number changes
// nothing.
void mission_setup(Game& g);

}  // namespace missions
