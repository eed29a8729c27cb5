// The BIOS keyboard type-ahead buffer and the DOS console's view of it.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// One keystroke as the BIOS stores it: the character code (0 for an extended key) and the scan
// code. DOS hands an extended key to the program as 0, then the scan code on the next read.
struct Keystroke {
    uint8_t ascii = 0;
    uint8_t scan = 0;
};

class KeyboardBuffer {
  public:
    // The BIOS buffer has 16 slots and keeps one free: 15 keys wait at most; a key typed into a
    // full buffer is lost.
    static constexpr int capacity = 15;

    bool type(Keystroke key);       // false: the buffer was full and the key is lost
    bool code_waiting() const;      // a code is ready for the console (a key or a half-read one)
    bool read_code(uint8_t& code);  // one console code; false when none is waiting
    void flush();                   // the buffer and any half-read extended key
    int keys_waiting() const { return count_; }
    // Keys the buffer has taken since the machine started, and the waiting key typed `back`
    // keys before the newest (0: the newest): what a recorder sees pass into the type-ahead.
    uint64_t keys_taken() const { return taken_; }
    Keystroke waiting_from_newest(int back) const {
        return keys_[(head_ + count_ - 1 - back + capacity) % capacity];
    }

  private:
    std::array<Keystroke, capacity> keys_{};
    int head_ = 0;
    int count_ = 0;
    bool scan_pending_ = false;  // the 0 of an extended key was read; its scan code comes next
    uint8_t pending_scan_ = 0;
    uint64_t taken_ = 0;
};

}  // namespace pc
