// The start-up questions on the DOS text screen.
#pragma once

struct Game;

namespace shell {

// The whole text screen light grey on black, the cursor at row 1, column 0.
void clear_text_screen(Game& g);
// " DO YOU HAVE A JOYSTICK? ": Y calibrates the stick and uses it.
void ask_joystick(Game& g);
// " SELECT GRAPHICS ADAPTER": '1', '2' or '3', then the graphics mode is set.
void ask_adapter(Game& g);

}  // namespace shell
