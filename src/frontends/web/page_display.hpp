// What the page says over the game's picture: its messages, a watched replay's line of where it
// stands, the mark while recording. The page's script draws them on a canvas of its own over
// the game's (web/display.js), in the PC's font as the window draws them; never into the game's
// screen memory, and never into a screenshot.
#pragma once

#include <string>

namespace web_frontend::display {

// `message` over the picture for about two seconds; with `until_next`, until the next one.
void tell(const std::string& message, bool until_next = false);
// A watched replay's line ("" for none), until it is changed.
void status(const std::string& line);

}  // namespace web_frontend::display
