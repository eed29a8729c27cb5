// The speaker's changes on their way from the game to the sound: from the game's thread to the
// window's audio thread, or kept on the page's one thread until the sound has passed them.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "pc/host.hpp"

namespace frontend_common {

// A fixed ring with one writer (the game's thread) and one reader (SDL's audio thread, or the
// page's sound on the same thread): no lock, no allocation and no waiting on either side. A
// change that finds the ring full is dropped and counted; the sound then misses it, the game
// does not wait.
class SpeakerQueue {
  public:
    static constexpr size_t capacity = 4096;  // minutes of the rotor, seconds of anything

    // Game thread. False when the ring is full.
    bool push(const pc::SpeakerEvent& event) {
        const uint64_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == capacity) {
            dropped_.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        slots_[tail % capacity] = event;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Audio thread: the oldest change, left in the ring until pop.
    bool peek(pc::SpeakerEvent& event) const {
        const uint64_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) {
            return false;
        }
        event = slots_[head % capacity];
        return true;
    }
    // Audio thread: the change peek gave is taken.
    void pop() {
        head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }

    // Either thread: changes waiting (a moment's view), and changes dropped so far.
    size_t waiting() const {
        return static_cast<size_t>(tail_.load(std::memory_order_acquire) -
                                   head_.load(std::memory_order_acquire));
    }
    uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

  private:
    static_assert(std::atomic<uint64_t>::is_always_lock_free);

    // Counts of changes ever written and read; the slot is the count modulo the capacity.
    alignas(64) std::atomic<uint64_t> head_{0};
    alignas(64) std::atomic<uint64_t> tail_{0};
    std::atomic<uint64_t> dropped_{0};
    std::array<pc::SpeakerEvent, capacity> slots_{};
};

}  // namespace frontend_common
