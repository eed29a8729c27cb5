// Whether a window manager puts windows on the whole screen here: without one (a bare X server)
// a window asked to fill the screen stays as it was, and the window must fill it by itself.
#include "frontends/sdl/window_manager.hpp"

#include <SDL_syswm.h>

#include <cstring>

#if HOVERLANCE_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace sdl_frontend {

#if HOVERLANCE_HAVE_X11
namespace {

// The root window's property `name`: its items as atoms or windows; empty when not set.
template <typename Use>
void read_root_property(Display* display, const char* name, Atom type, Use use) {
    const Atom property = XInternAtom(display, name, True);
    if (property == None) {
        return;
    }
    Atom actual = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 4096, False, type,
                           &actual, &format, &items, &left, &data) == Success &&
        data != nullptr) {
        if (actual == type && format == 32) {
            use(reinterpret_cast<const unsigned long*>(data), items);
        }
        XFree(data);
    }
}

}  // namespace
#endif

bool window_manager_fills_screen(SDL_Window* window) {
#if HOVERLANCE_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return true;  // another kind of display: its own ways are trusted
    }
    Display* display = info.info.x11.display;
    // A window manager that follows the desktops' conventions says so on the root window, and
    // lists whether it takes windows to the whole screen.
    bool present = false;
    read_root_property(display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW,
                       [&](const unsigned long*, unsigned long items) { present = items > 0; });
    if (!present) {
        return false;
    }
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    bool supported = false;
    read_root_property(display, "_NET_SUPPORTED", XA_ATOM,
                       [&](const unsigned long* atoms, unsigned long items) {
                           for (unsigned long i = 0; i < items; ++i) {
                               supported = supported || atoms[i] == fullscreen;
                           }
                       });
    return supported;
#else
    (void)window;
    return true;
#endif
}

}  // namespace sdl_frontend
