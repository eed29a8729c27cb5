#!/usr/bin/env python3
"""Flies a mission headless to one of the ways it is lost and writes the keys as a script.

    tools/record_losses.py BINARY LOSS OUT.txt [--adapter 1|2]

LOSS is one of:

  collision     mission 1: up from the pad and straight on north at height 19, into the hangar
                216 ahead.
  hard-landing  mission 6: lifted off on a slow rotor (3400, where the lowest collective sinks
                6 a frame), up to 30, then the collective all the way down; the touch-down at 6
                a frame is a crash.
  shot-down     mission 2: out to a hover 198 short of the tank north of the base, where every
                tracer it fires meets the helicopter after its second step and stays on it,
                until the hull is gone.
  fuel-out      mission 5: the engine run up to its limit (3 of fuel a frame) on the home pad,
                where nothing in this mission comes near, the tank run nearly dry standing
                there, then a climb to 300; the engine dies when the tank is empty, the rotor
                runs down, and the fall ends in a crash.

The script dumps the state at the last frame the game reaches, again during the crash's noise
(the state that brought the crash, before the reset) and once more on the "MISSION FAILED"
screen, when the reset has run; it takes a screenshot of that screen. The adapter is the EGA
(2) unless --adapter says otherwise.
"""

import sys

from record_combat import HighAutopilot
from record_flight import Flight, to_menu


class GameEnded(Exception):
    """The frame asked for never came: the crash began before its key step."""


class LossPilot(HighAutopilot):
    def next(self, key=None):
        if key is not None:
            self.f.press(key)
        try:
            self.s = self.f.peek()
        except SystemExit as e:
            self.f.frame_number -= 1  # the last frame that came
            raise GameEnded() from e
        return self.s

    def check(self):
        pass  # here the helicopter is meant to be lost

    def until(self, done, limit=20000):
        while not done(self.s):
            if self.s["frame_count"] > limit:
                raise SystemExit("the loss never came")
            self.next()


def collision(ap):
    ap.next("f7")
    ap.fly_leg(16384, 16384 + 1000)  # the hangar stands 216 north of the pad
    raise SystemExit("flew past the hangar")


def hard_landing(ap):
    ap.spin_up(3400)  # lift table row 6: collective 8 climbs 1 a frame, collective 1 sinks 6
    ap.next("f8")
    ap.until(lambda s: s["altitude"] >= 30)
    for _ in range(7):
        ap.next("f7")
    ap.until(lambda s: s["altitude"] + s["climb_rate"] <= 0)  # the touch-down is next


def shot_down(ap):
    ap.next("f7")
    ap.fly_leg(16384 + 80, 16384 + 400)  # clear of the hangar
    ap.fly_leg(16384, 0x4A00 - 198)  # two tracer steps short of the tank
    ap.until(lambda s: False)


def fuel_out(ap):
    ap.spin_up(6500)
    for _ in range(6):
        ap.next("f7")  # collective 1: the helicopter stays on the pad at full engine speed
    ap.f.skip_to(10600)
    ap.next()
    for _ in range(7):
        ap.next("f8")  # collective 8: up 3 a frame
    ap.until(lambda s: s["altitude"] >= 300)
    ap.next("f7")
    ap.next("f7")
    ap.until(lambda s: s["altitude"] > 0 and s["altitude"] + s["climb_rate"] <= 0)


LOSSES = {
    "collision": (1, collision, "Mission 1 lost: flown north at height 19 into the hangar."),
    "hard-landing": (6, hard_landing, "Mission 6 lost: down from 30 on a slow rotor, touching "
                     "down at 6 a frame."),
    "shot-down": (2, shot_down, "Mission 2 lost: hovering 198 short of the tank, shot down by "
                  "its tracers."),
    "fuel-out": (5, fuel_out, "Mission 5 lost: the tank run dry on the pad, then up to 300 "
                 "until the engine dies, and the fall."),
}


def main():
    binary, loss, out = sys.argv[1], sys.argv[2], sys.argv[3]
    options = sys.argv[4:]
    adapter = int(options[options.index("--adapter") + 1]) if "--adapter" in options else 2
    mission, fly, what = LOSSES[loss]
    f = Flight(binary, to_menu(adapter, mission), [])
    ap = LossPilot(f)
    try:
        fly(ap)
    except GameEnded:
        pass
    f.at_this_frame()
    f.script += ["dump -", "wait 1000", "dump -  # the crash's noise: the state before the reset",
                 "wait 7000", "screenshot failed.png", "dump -  # the reset has run"]
    f.proc.kill()
    f.proc.wait()
    with open(out, "w") as o:
        o.write(f"# {what}\n# Recorded with tools/record_losses.py build/hoverlance {loss} FILE"
                f" --adapter {adapter}\n")
        o.write("\n".join(f.script) + "\n")


if __name__ == "__main__":
    main()
