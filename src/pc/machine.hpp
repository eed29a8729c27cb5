// The IBM PC as the game sees it: DOS console, BIOS clock and tick hook, speaker, game port, video.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/game_port.hpp"
#include "pc/host.hpp"
#include "pc/keyboard_buffer.hpp"
#include "pc/speaker_port.hpp"
#include "pc/video_memory.hpp"
#include "pc/virtual_host.hpp"

namespace pc {

inline constexpr uint32_t timer_hz = 1193182;       // the 8253's input clock
inline constexpr uint64_t clocks_per_tick = 65536;  // one BIOS tick, about 54.9 ms
inline constexpr uint32_t ticks_per_day = 1573040;  // 1800B0h: the BIOS count at midnight
inline constexpr uint64_t clocks_per_day = uint64_t{ticks_per_day} * clocks_per_tick;

// A busy countdown loop iteration (LOOP on a 4.77 MHz 8088 takes 17 CPU cycles, four CPU cycles
// to a timer clock): the crash noise waits with these.
inline constexpr uint64_t clocks_per_spin_times_4 = 17;

// DOS time of day as INT 21h service 2Ch gives it.
struct DosTime {
    uint8_t hours = 0;
    uint8_t minutes = 0;
    uint8_t seconds = 0;
    uint8_t hundredths = 0;
};

// MS-DOS's conversion of a BIOS tick count into the time of day: centiseconds since midnight are
// ticks x 327680 / 59659, so the hundredths advance by 5 or 6 a tick.
DosTime time_of_day_from_ticks(uint32_t ticks);

// Thrown by the machine when the program ends (DOS termination, or the host switching off);
// the frontends catch it at their edge. The game itself never throws or catches.
struct Terminated {
    int status = 0;
};

class Machine {
  public:
    using TickHook = void (*)(void* context);

    Machine();  // a machine with the null host: a clock that stands still unless idled forward
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    void attach(Host* host);  // nullptr: back to the null host
    // This machine made the same as `other` in everything the program can see or that moves on
    // by itself (the processor's flags, the clock's ticks, the keyboard, the ports, the video
    // memory), keeping its own host. The tick hook is `other`'s, called with `tick_context`:
    // the hook's program is this machine's, not the other's. For a copy of the program that
    // runs beside the real one and is never seen or heard.
    void copy_state_from(const Machine& other, void* tick_context);
    Host& host() { return *host_; }

    // --- processor ---
    void cli() { interrupts_masked_ = true; }
    void sti();
    bool interrupts_masked() const { return interrupts_masked_; }
    // A busy loop of `iterations` empty LOOP passes: time passes, nothing else happens.
    void spin(uint32_t iterations);

    // --- timer tick and clock ---
    void set_tick_hook(TickHook hook, void* context);  // INT 1Ch vector
    void reset_tick_hook();                            // back to the BIOS's bare IRET at F000:FF53
    bool tick_hook_installed() const { return tick_hook_ != nullptr; }
    uint32_t bios_tick_count();  // INT 1Ah service 00h (ticks since midnight)
    DosTime dos_time();          // INT 21h service 2Ch
    // The program waits for the clock to move: the next read after this can differ.
    void wait_for_tick();
    uint64_t now_clocks();

    // --- DOS console ---
    // Service 06h with DL = FFh: one code of the type-ahead, without wait or echo.
    bool dos_direct_input(uint8_t& code);
    bool key_waiting();
    void dos_flush_input();  // service 0Ch: the type-ahead (and a half-read extended key) is gone
    // Nothing to do until a key comes: a window host sleeps, a virtual clock moves a tick on.
    void idle();
    void dos_print(std::string_view text);        // service 09h (the text given without its '$')
    void dos_write_char(uint8_t code);            // service 02h; BEL sounds the beep
    [[noreturn]] void dos_terminate(int status);  // service 4Ch
    KeyboardBuffer& keyboard() { return keyboard_; }

    // --- ports ---
    uint8_t in(uint16_t port);
    // A loop of `in` from `port` until the bits of `mask` all read 0, `limit` reads at most: the
    // number of the read that saw them clear (the first read is 1), or 0 when none did. The
    // game port answers it without stepping through the reads (tens of thousands for a stick
    // far over); a tick falling due meanwhile is delivered before the loop, or at `sti` when
    // interrupts are masked, as during the game's axis reads.
    uint32_t in_until_clear(uint16_t port, uint8_t mask, uint32_t limit);
    void out(uint16_t port, uint8_t value);
    SpeakerPort& speaker() { return speaker_; }
    const SpeakerPort& speaker() const { return speaker_; }
    GamePort& game_port() { return game_port_; }

    // --- video (INT 10h and memory) ---
    void bios_set_mode(uint8_t mode);
    void bios_select_page(uint8_t page);
    void bios_set_cga_palette(uint8_t id, uint8_t value);  // service 0Bh: BH = id, BL = value
    void bios_clear_text(uint8_t attribute);               // scroll the whole window up: blank
    void bios_set_cursor(uint8_t row, uint8_t column);
    VideoMemory& video() { return video_; }
    const VideoMemory& video() const { return video_; }
    // The program has changed the visible screen (a frame copy to video memory).
    void display_written();

    // --- the frontends' side ---
    void key_step(uint16_t frame_count);  // the flight loop is about to read the keyboard
    [[noreturn]] void power_off(int status);
    // The program stopped from outside (the window closed, a signal): it ends as its own exit
    // to DOS leaves the machine, the timer tick handed back and the speaker silent.
    [[noreturn]] void stop_from_outside(int status);

  private:
    void service();  // deliver due timer ticks
    void speaker_written();

    VirtualHost null_host_;
    Host* host_;
    bool interrupts_masked_ = false;
    bool in_tick_ = false;
    TickHook tick_hook_ = nullptr;
    void* tick_context_ = nullptr;
    uint64_t ticks_delivered_ = 0;      // absolute ticks since the first midnight
    uint64_t tick_now_ = 0;             // the tick being delivered, while a hook runs
    uint64_t last_speaker_clocks_ = 0;  // when the speaker last changed
    KeyboardBuffer keyboard_;
    SpeakerPort speaker_;
    GamePort game_port_;
    VideoMemory video_;
};

}  // namespace pc
