// A host with a virtual clock and no input: time moves only when the program waits.
#pragma once

#include "pc/host.hpp"

namespace pc {

class VirtualHost : public Host {
  public:
    // The clock starts at `start_clocks` (timer clocks since midnight); noon by default.
    explicit VirtualHost(uint64_t start_clocks = noon_clocks) : now_(start_clocks) {}

    uint64_t now_clocks() override { return now_; }
    void idle_until(uint64_t clocks) override {
        if (clocks > now_) {
            now_ = clocks;
        }
    }
    void pump(Machine& machine) override { (void)machine; }

    void advance(uint64_t clocks) { now_ += clocks; }

    // The first tick of the afternoon: the clock reads 12:00:00.05.
    static constexpr uint64_t noon_clocks = uint64_t{786521} * 65536;

  protected:
    uint64_t now_;
};

}  // namespace pc
