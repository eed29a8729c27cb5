// Which of SDL's renderers draws the window: the GPU's where there is one, else our own pixels.
#pragma once

namespace sdl_frontend {

// Without a GPU, OpenGL is Mesa's software rasteriser: it takes some 80 ms to start (it loads
// LLVM) and more CPU for each picture than SDL's own software renderer, which scales the picture
// and hands it to the X server as it is. So where the machine has no GPU render node the
// software renderer is chosen, with its window surface in plain memory. A player's own
// SDL_RENDER_DRIVER or SDL_FRAMEBUFFER_ACCELERATION still decides. Call before SDL_Init.
void choose_renderer();

}  // namespace sdl_frontend
