// The libraries under SDL keep their messages to themselves: a player sees the game's own lines.
#pragma once

namespace sdl_frontend {

// Before SDL starts: SDL's log only for what is critical, the sound library's complaints about
// sound cards that are not there silenced, and no attempt at a Wayland display where there can
// be none (the attempt prints a line of its own).
void quiet_libraries();

}  // namespace sdl_frontend
