// The pages of the display window and the status screens.
#include "missions/display_pages.hpp"

#include "shell/game.hpp"

namespace missions {

void show_bases_page(Game& g) {
    // TODO(#7): "OK" / "XX" for each base
    (void)g;
}

void show_fire_report_page(Game& g) {
    // TODO(#7): the fire position
    (void)g;
}

void show_fuel_page(Game& g) {
    // TODO(#7): the fuel page
    (void)g;
}

void show_position_page(Game& g) {
    // TODO(#7): the helicopter's position
    (void)g;
}

void show_navigation_page(Game& g) {
    // TODO(#7): the tuned beacon
    (void)g;
}

void status_screen(Game& g) {
    // TODO(#7): the mission's status page
    (void)g;
}

void show_fire_scope_page(Game& g) {
    // TODO(#7): the fire scope
    (void)g;
}

void show_at_base_page(Game& g) {
    // TODO(#7): "AT" "BASE"
    (void)g;
}

void show_allied_hit_page(Game& g) {
    // TODO(#7): "HIT" "ALLIED" "SHIP"
    (void)g;
}

void refresh_fire_scope(Game& g) {
    // TODO(#7): the live fire scope
    (void)g;
}

void show_all_clear_page(Game& g) {
    // TODO(#7): "ALL" "CLEAR" while mission_finished
    (void)g;
}

}  // namespace missions
