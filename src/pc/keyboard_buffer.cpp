// The BIOS keyboard type-ahead buffer and the DOS console's view of it.
#include "pc/keyboard_buffer.hpp"

namespace pc {

bool KeyboardBuffer::type(Keystroke key) {
    if (count_ == capacity) {
        return false;
    }
    // The ring wraps: with head_ at 13 and 4 keys waiting, the new one lands in slot 2.
    keys_[(head_ + count_) % capacity] = key;
    ++count_;
    ++taken_;
    return true;
}

bool KeyboardBuffer::code_waiting() const {
    return scan_pending_ || count_ > 0;
}

bool KeyboardBuffer::read_code(uint8_t& code) {
    if (scan_pending_) {
        scan_pending_ = false;
        code = pending_scan_;
        return true;
    }
    if (count_ == 0) {
        code = 0;
        return false;
    }
    const Keystroke key = keys_[head_];
    head_ = (head_ + 1) % capacity;
    --count_;
    // The key has already left the ring, so its scan code is held aside and goes out before any
    // later key.
    if (key.ascii == 0) {
        scan_pending_ = true;
        pending_scan_ = key.scan;
    }
    code = key.ascii;
    return true;
}

// Leaves taken_ alone, so the running total still includes the discarded keys.
void KeyboardBuffer::flush() {
    head_ = 0;
    count_ = 0;
    scan_pending_ = false;
}

}  // namespace pc
