// The IBM PC as the game sees it: DOS console, BIOS clock and tick hook, speaker, game port, video.
#include "pc/machine.hpp"

#include <algorithm>

namespace pc {

namespace {

// Ticks a window host may owe the tick hook after a stall (a dragged window, a debugger); the
// rest are dropped, as a PC with interrupts masked too long drops them.
constexpr uint64_t max_catch_up_ticks = 18;

// The system beep of the BIOS: timer count 1331 (about 896 Hz) for 31/64 of a second.
constexpr uint8_t beep_count_low = 0x33;
constexpr uint8_t beep_count_high = 0x05;
// The product comes before the division, giving 577947 clocks; 31 / 64 taken by itself would be 0
// in integers.
constexpr uint64_t beep_clocks = uint64_t{timer_hz} * 31 / 64;

}  // namespace

// Splits the centiseconds into fields by division and remainder. The last tick of a day, 1573039,
// gives 8639994 centiseconds, which is 23:59:59.94. The product needs 64 bits: it passes 32 bits
// from tick 13108 on, about twelve minutes after midnight.
DosTime time_of_day_from_ticks(uint32_t ticks) {
    const uint32_t centiseconds = static_cast<uint32_t>(uint64_t{ticks} * 327680 / 59659);
    DosTime t;
    t.hours = static_cast<uint8_t>(centiseconds / 360000);
    t.minutes = static_cast<uint8_t>(centiseconds / 6000 % 60);
    t.seconds = static_cast<uint8_t>(centiseconds / 100 % 60);
    t.hundredths = static_cast<uint8_t>(centiseconds % 100);
    return t;
}

Machine::Machine() : host_(&null_host_) {
    ticks_delivered_ = host_->now_clocks() / clocks_per_tick;
}

void Machine::attach(Host* host) {
    host_ = host != nullptr ? host : &null_host_;
    // The count restarts from the new host's clock. Kept from the old one, it would bring a burst
    // of ticks if the new clock were ahead, or hold ticks back until a slower clock caught up.
    ticks_delivered_ = host_->now_clocks() / clocks_per_tick;
    last_speaker_clocks_ = 0;
}

void Machine::copy_state_from(const Machine& other, void* tick_context) {
    interrupts_masked_ = other.interrupts_masked_;
    in_tick_ = other.in_tick_;
    tick_hook_ = other.tick_hook_;
    // A context is kept only together with a hook, so the pair stays both set or both null.
    tick_context_ = other.tick_hook_ != nullptr ? tick_context : nullptr;
    ticks_delivered_ = other.ticks_delivered_;
    tick_now_ = other.tick_now_;
    last_speaker_clocks_ = other.last_speaker_clocks_;
    keyboard_ = other.keyboard_;
    speaker_ = other.speaker_;
    game_port_ = other.game_port_;
    video_ = other.video_;
}

void Machine::sti() {
    // Unmasking comes first: service returns early while the mask is set, and the held ticks would
    // go on waiting.
    interrupts_masked_ = false;
    service();
}

uint64_t Machine::now_clocks() {
    return host_->now_clocks();
}

// Brings the hook up to date with the host's clock. Nearly every entry point calls it first, so
// ticks arrive only when the program calls the machine.
void Machine::service() {
    // The hook itself calls back into the machine; without this guard those calls would start a
    // nested delivery.
    if (in_tick_) {
        return;
    }
    const uint64_t current = host_->now_clocks() / clocks_per_tick;
    if (current <= ticks_delivered_) {
        return;
    }
    // With no hook the ticks count as delivered, masked or not, so a hook installed later is not
    // handed old ones.
    if (tick_hook_ == nullptr) {
        ticks_delivered_ = current;
        return;
    }
    if (interrupts_masked_) {
        return;  // the ticks wait for the program to unmask
    }
    if (current - ticks_delivered_ > max_catch_up_ticks) {
        // With 100 delivered and the clock at 150, this moves the count to 132, and the loop
        // delivers 133 to 150.
        ticks_delivered_ = current - max_catch_up_ticks;
    }
    in_tick_ = true;
    // The hook is looked at again on each pass because it may remove itself; the ticks left over
    // are then dropped by the assignment after the loop.
    while (ticks_delivered_ < current && tick_hook_ != nullptr) {
        ++ticks_delivered_;
        tick_now_ = ticks_delivered_;
        tick_hook_(tick_context_);
    }
    in_tick_ = false;
    ticks_delivered_ = current;
}

void Machine::spin(uint32_t iterations) {
    // Multiplying before dividing keeps the quarter clocks: 1000 iterations take 4250 clocks.
    const uint64_t target =
        host_->now_clocks() + uint64_t{iterations} * clocks_per_spin_times_4 / 4;
    // The host may return early, so the clock decides when the wait is over.
    while (host_->now_clocks() < target) {
        host_->idle_until(target);
    }
    service();
}

void Machine::set_tick_hook(TickHook hook, void* context) {
    // Ticks already due go to the old hook before the change, unless interrupts are masked; those
    // stay owed and reach the new hook.
    service();
    tick_hook_ = hook;
    tick_context_ = context;
}

void Machine::reset_tick_hook() {
    tick_hook_ = nullptr;
    tick_context_ = nullptr;
}

uint32_t Machine::bios_tick_count() {
    service();
    // Inside the hook the count is that of the tick being delivered, not the present time, so in a
    // catch-up run each call sees its own number.
    const uint64_t ticks = in_tick_ ? tick_now_ : host_->now_clocks() / clocks_per_tick;
    return static_cast<uint32_t>(ticks % ticks_per_day);
}

DosTime Machine::dos_time() {
    return time_of_day_from_ticks(bios_tick_count());
}

void Machine::wait_for_tick() {
    service();
    // The next boundary is strictly later: called exactly on a tick, this waits a whole one.
    const uint64_t next = (host_->now_clocks() / clocks_per_tick + 1) * clocks_per_tick;
    while (host_->now_clocks() < next) {
        host_->idle_until(next);
    }
    service();
}

bool Machine::dos_direct_input(uint8_t& code) {
    service();
    // Pumping before the read lets a key that has just arrived be returned by this same call.
    host_->pump(*this);
    return keyboard_.read_code(code);
}

bool Machine::key_waiting() {
    service();
    host_->pump(*this);
    return keyboard_.code_waiting();
}

void Machine::dos_flush_input() {
    service();
    keyboard_.flush();
}

void Machine::idle() {
    service();
    host_->pump(*this);
    if (keyboard_.code_waiting()) {
        return;
    }
    const uint64_t next = (host_->now_clocks() / clocks_per_tick + 1) * clocks_per_tick;
    // One call without a loop: an early return for input must reach the program instead of being
    // slept through.
    host_->idle_until(next);
    host_->pump(*this);
    service();
}

void Machine::dos_print(std::string_view text) {
    service();
    for (const char c : text) {
        video_.write_teletype(static_cast<uint8_t>(c));
    }
    host_->display_changed(*this);
}

void Machine::dos_write_char(uint8_t code) {
    service();
    if (code != 0x07) {
        video_.write_teletype(code);
        host_->display_changed(*this);
        return;
    }
    // The BIOS beep: channel 2 at count 1331 through the speaker, then silence. The BIOS waits
    // for it to end before the program goes on.
    out(0x43, 0xB6);
    out(0x42, beep_count_low);
    // The bytes go low then high, 0533h making 1331.
    out(0x42, beep_count_high);
    const uint8_t before = in(0x61);
    out(0x61, before | 0x03);
    const uint64_t end = host_->now_clocks() + beep_clocks;
    while (host_->now_clocks() < end) {
        host_->idle_until(end);
    }
    // Both speaker bits are cleared instead of being put back from the saved value, so a tone that
    // was on before the beep is silent too.
    out(0x61, before & 0xFC);
}

void Machine::dos_terminate(int status) {
    throw Terminated{status};
}

void Machine::power_off(int status) {
    throw Terminated{status};
}

void Machine::stop_from_outside(int status) {
    // The hook goes first because the port calls below run service, which could otherwise enter it
    // again.
    reset_tick_hook();
    out(0x61, in(0x61) & 0xFC);
    throw Terminated{status};
}

uint8_t Machine::in(uint16_t port) {
    service();
    switch (port) {
        case 0x61:
            return speaker_.read_port61();
        case 0x201:
            return game_port_.read();
        default:
            return 0xFF;  // nothing answers
    }
}

uint32_t Machine::in_until_clear(uint16_t port, uint8_t mask, uint32_t limit) {
    service();
    if (port == 0x201) {
        return game_port_.read_until_clear(mask, limit);
    }
    for (uint32_t reads = 1; reads <= limit; ++reads) {
        // Each pass goes through in, so ticks can be delivered between these reads, unlike in the
        // game port's branch.
        if ((in(port)&mask) == 0) {
            return reads;
        }
    }
    return 0;
}

void Machine::out(uint16_t port, uint8_t value) {
    service();
    bool changed = false;
    switch (port) {
        case 0x42:
            changed = speaker_.write_counter(value);
            break;
        case 0x43:
            changed = speaker_.write_control(value);
            break;
        case 0x61:
            changed = speaker_.write_port61(value);
            break;
        case 0x201:
            game_port_.fire();
            break;
        default:
            break;  // the EGA's graphics controller and others: their effect is in the pixels
    }
    // The host hears only of writes that the speaker reports as a change.
    if (changed) {
        speaker_written();
    }
}

void Machine::speaker_written() {
    SpeakerEvent event;
    event.clocks = host_->now_clocks();
    if (in_tick_) {
        // The tick handler drives the speaker at its tick, however late the program let it in
        // (but never before a change already made).
        event.clocks = std::max(tick_now_ * clocks_per_tick, last_speaker_clocks_);
    }
    // Kept as the lower bound for the next event stamped from a tick, so stamps do not run
    // backwards when a late tick follows a direct write.
    last_speaker_clocks_ = event.clocks;
    event.port61 = speaker_.read_port61() & 3;
    event.channel2_mode = speaker_.mode();
    event.channel2_count = speaker_.count();
    host_->speaker_changed(event);
}

void Machine::bios_set_mode(uint8_t mode) {
    service();
    video_.set_mode(mode);
    host_->display_changed(*this);
}

void Machine::bios_select_page(uint8_t page) {
    service();
    video_.select_page(page);
    host_->display_changed(*this);
}

void Machine::bios_set_cga_palette(uint8_t id, uint8_t value) {
    service();
    video_.set_cga_palette(id, value);
    host_->display_changed(*this);
}

void Machine::bios_clear_text(uint8_t attribute) {
    service();
    video_.clear_text(attribute);
    host_->display_changed(*this);
}

void Machine::bios_set_cursor(uint8_t row, uint8_t column) {
    service();
    video_.set_cursor(row, column);
}

void Machine::display_written() {
    service();
    host_->display_changed(*this);
}

void Machine::key_step(uint16_t frame_count) {
    service();
    host_->key_step(*this, frame_count);
}

}  // namespace pc
