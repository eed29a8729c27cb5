// The machine: the DOS clock, the type-ahead buffer, the speaker and the game port.
#include <gtest/gtest.h>

#include <vector>

#include "pc/machine.hpp"

namespace {

TEST(DosClock, TimeOfDayFromTicks) {
    struct Case {
        uint32_t ticks;
        pc::DosTime time;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}},  {1, {0, 0, 0, 5}},           {18, {0, 0, 0, 98}},
        {19, {0, 0, 1, 4}}, {1573039, {23, 59, 59, 94}},
    };
    for (const Case& c : cases) {
        const pc::DosTime t = pc::time_of_day_from_ticks(c.ticks);
        EXPECT_EQ(t.hours, c.time.hours) << c.ticks;
        EXPECT_EQ(t.minutes, c.time.minutes) << c.ticks;
        EXPECT_EQ(t.seconds, c.time.seconds) << c.ticks;
        EXPECT_EQ(t.hundredths, c.time.hundredths) << c.ticks;
    }
}

}  // namespace

namespace {

TEST(TypeAhead, ExtendedKeysComeAsZeroThenScan) {
    pc::KeyboardBuffer b;
    EXPECT_TRUE(b.type({'a', 0x1E}));
    EXPECT_TRUE(b.type({0, 0x48}));
    uint8_t code = 99;
    ASSERT_TRUE(b.read_code(code));
    EXPECT_EQ(code, 'a');
    ASSERT_TRUE(b.read_code(code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(b.code_waiting());
    ASSERT_TRUE(b.read_code(code));
    EXPECT_EQ(code, 0x48);
    EXPECT_FALSE(b.read_code(code));
    EXPECT_EQ(code, 0);
}

TEST(TypeAhead, HoldsFifteenAndFlushLosesAHalfReadKey) {
    pc::KeyboardBuffer b;
    for (int i = 0; i < 15; ++i) {
        EXPECT_TRUE(b.type({static_cast<uint8_t>('a' + i), 0}));
    }
    EXPECT_FALSE(b.type({'z', 0}));  // the sixteenth is lost
    uint8_t code = 0;
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(b.read_code(code));
        EXPECT_EQ(code, 'a' + i);
    }
    b.type({0, 0x3B});
    ASSERT_TRUE(b.read_code(code));
    b.flush();
    EXPECT_FALSE(b.code_waiting());
}

TEST(GamePort, CountsAndButtons) {
    pc::GamePort port;
    port.set_stick(0, {true, 3, 1, 0b01});
    port.fire();
    // X falls on the third read, Y on the first; stick B is not connected and never falls.
    EXPECT_EQ(port.read() & 0x0F, 0b1101);
    EXPECT_EQ(port.read() & 0x0F, 0b1101);
    EXPECT_EQ(port.read() & 0x0F, 0b1100);
    EXPECT_EQ(port.read() >> 4, 0b1110);  // button 1 of stick A pressed: its bit reads 0
}

// The loop answered at once must leave every count, bit and timer as the reads one by one do:
// both ports go through the same starts and loops, over counts from 0 to 65535 on both sticks
// (one unplugged at times), with every mask and limits on both sides of each count.
TEST(GamePort, LoopAnsweredAtOnceReadsAsReadByRead) {
    auto stepwise = [](pc::GamePort& port, uint8_t mask, uint32_t limit) -> uint32_t {
        for (uint32_t reads = 1; reads <= limit; ++reads) {
            if ((port.read() & mask) == 0) {
                return reads;
            }
        }
        return 0;
    };
    const uint16_t edges[] = {0, 1, 2, 3, 100, 9999, 10000, 10001, 65534, 65535};
    uint32_t seed = 1;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    auto a_count = [&](int i) {
        return i < 10 ? edges[i] : static_cast<uint16_t>(next(i % 3 == 0 ? 65536 : 3000));
    };
    for (int i = 0; i < 400; ++i) {
        const pc::StickState a{true, a_count(i), a_count(9 - i % 10), static_cast<uint8_t>(i & 3)};
        const pc::StickState b{i % 5 != 0, static_cast<uint16_t>(next(4000)),
                               static_cast<uint16_t>(next(70000)),
                               static_cast<uint8_t>(i >> 2 & 3)};
        pc::GamePort at_once, one_by_one;
        for (pc::GamePort* port : {&at_once, &one_by_one}) {
            port->set_stick(0, a);
            port->set_stick(1, b);
        }
        for (int step = 0; step < 12; ++step) {
            if (step % 4 == 0) {
                at_once.fire();
                one_by_one.fire();
            }
            const uint8_t mask = static_cast<uint8_t>(step % 3 == 2 ? next(256) : 1u << next(4));
            const uint16_t near = step % 2 ? a.x : a.y;
            // Mostly within two reads of a count, to meet its edge; sometimes tiny.
            const int64_t around = int64_t{near} + next(5) - 2;
            const uint32_t limit =
                next(4) == 0 ? next(3) : static_cast<uint32_t>(around < 0 ? 0 : around);
            ASSERT_EQ(at_once.read_until_clear(mask, limit), stepwise(one_by_one, mask, limit))
                << "case " << i << " step " << step << " mask " << int(mask) << " limit " << limit;
            ASSERT_EQ(at_once.read(), one_by_one.read()) << "case " << i << " step " << step;
        }
    }
}

class TickCounter : public pc::VirtualHost {};

TEST(TickHook, RunsOncePerTickAtTheNextCall) {
    pc::Machine m;
    TickCounter host;
    m.attach(&host);
    int ticks = 0;
    m.set_tick_hook([](void* c) { ++*static_cast<int*>(c); }, &ticks);
    host.advance(3 * pc::clocks_per_tick);
    EXPECT_EQ(ticks, 0);  // nothing runs until the program calls the machine
    m.in(0x61);
    EXPECT_EQ(ticks, 3);
    m.cli();
    host.advance(pc::clocks_per_tick);
    m.in(0x61);
    EXPECT_EQ(ticks, 3);  // masked
    m.sti();
    EXPECT_EQ(ticks, 4);
    m.reset_tick_hook();
    m.attach(nullptr);
}

class SpeakerLog : public pc::VirtualHost {
  public:
    void speaker_changed(const pc::SpeakerEvent& e) override { events.push_back(e); }
    std::vector<pc::SpeakerEvent> events;
};

// The tick handler's changes sound at their tick even when the program calls in late; a tick
// held back by masked interrupts sounds when it runs, never before a change made meanwhile.
TEST(Speaker, TickChangesAreTimedAtTheirTick) {
    pc::Machine m;
    SpeakerLog host;
    m.attach(&host);
    m.set_tick_hook(
        [](void* c) {
            auto& machine = *static_cast<pc::Machine*>(c);
            machine.out(0x61, machine.in(0x61) ^ 0x02);
        },
        &m);
    const uint64_t tick = host.now_clocks() / pc::clocks_per_tick + 1;
    host.advance(pc::clocks_per_tick + 1000);
    m.in(0x201);
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0].clocks, tick * pc::clocks_per_tick);
    EXPECT_EQ(host.events[0].port61, 2);

    m.cli();
    host.advance(pc::clocks_per_tick);
    m.out(0x61, 0x01);  // the program's own change, now
    const uint64_t program_change = host.now_clocks();
    m.sti();  // the held-back tick flips the data bit after it
    ASSERT_EQ(host.events.size(), 3u);
    EXPECT_EQ(host.events[1].clocks, program_change);
    EXPECT_EQ(host.events[2].clocks, program_change);
    EXPECT_EQ(host.events[2].port61, 3);
    m.reset_tick_hook();
    m.attach(nullptr);
}

// Stopped from outside (a signal, the window closed) in the middle of the rotor's buzz: the
// speaker falls silent and stays so, the ticks already due no longer reach the game's handler.
TEST(Speaker, StopFromOutsideSilencesAndHandsBackTheTick) {
    pc::Machine m;
    SpeakerLog host;
    m.attach(&host);
    m.set_tick_hook(
        [](void* c) {
            auto& machine = *static_cast<pc::Machine*>(c);
            machine.out(0x61, machine.in(0x61) | 0x03);
        },
        &m);
    host.advance(pc::clocks_per_tick);
    m.in(0x201);
    ASSERT_EQ(m.in(0x61) & 3, 3);
    host.advance(2 * pc::clocks_per_tick);  // two ticks due, not yet delivered
    const size_t before = host.events.size();
    try {
        m.stop_from_outside(143);
        ADD_FAILURE() << "the program went on";
    } catch (const pc::Terminated& t) {
        EXPECT_EQ(t.status, 143);
    }
    EXPECT_FALSE(m.tick_hook_installed());
    ASSERT_EQ(host.events.size(), before + 1);
    EXPECT_EQ(host.events.back().port61 & 3, 0);
    EXPECT_EQ(host.events.back().clocks, host.now_clocks());
    m.attach(nullptr);
}

TEST(Speaker, TimerCountLoadsAfterBothBytes) {
    pc::SpeakerPort s;
    EXPECT_FALSE(s.write_control(0xB6));  // channel 2, low then high, square wave: mode 3 already
    EXPECT_FALSE(s.write_counter(0x33));
    EXPECT_TRUE(s.write_counter(0x05));
    EXPECT_EQ(s.count(), 1331u);
    EXPECT_TRUE(s.write_port61(0x03));
    EXPECT_TRUE(s.gate());
    EXPECT_TRUE(s.data());
    EXPECT_FALSE(s.write_port61(0x23));  // other bits do not move the cone
}

}  // namespace
