#!/usr/bin/env python3
"""Flies a mission headless with a simple autopilot and writes the keys it pressed as a script.

    tools/record_flight.py BINARY MISSION OUT.txt [--return] [--clock HH:MM:SS.hh]

Drives `BINARY --headless --script -` frame by frame, reading a dump at every key step, and
flies below the height at which the wind carries the helicopter, so the flight depends only on
the keys: the script it writes gives the same flight on every run. MISSION 1 loads the ATAs
and TOWs on the home pad, flies out to wait on the renegade's circuit of the bases where it
passes near, turns the nose to it, designates it ('/') and locks it (Tab) as it comes in sight
and fires every store at it, homing, as it comes barely within the reach of its own fire; its
missile is chance, so when one strikes the hunt is flown again, waiting farther ahead of it,
until the helicopter comes through; with --return the helicopter lands on the home pad and a key
leaves the end screen for the menu. MISSION 2 flies to the prison
camp's pick-up pad and waits there until every prisoner is accounted for; MISSION 6 flies to the
rescue site the set-up chose; MISSION 4 waits on the pad until the well explodes. Each script
dumps the state at the mission's decision. With --return the helicopter then lands on a base
(mission 2 the north-west one, mission 4 its own pad again), which ends the mission, and the
script dumps and takes a screenshot of the end screen. --clock is passed on to the game; a
script recorded with it must be run with it.

The autopilot flies legs: on the ground or hovering it yaws to the leg's heading with the
direction keys, flies level at height 19 with the cyclic one step forward, stops with the
cyclic back and hovers. Before the first leg it runs the engine up no faster than the rotor
follows (the failure model punishes an engine far ahead of its rotor).
"""

import json
import math
import subprocess
import sys

# The game's sine table: 255 × sin, eight entries one step nearer to zero.
SINE = []
for i in range(256):
    SINE.append(round(255 * math.sin(2 * math.pi * i / 256)))
for i, v in ((7, 43), (121, 43), (48, 235), (80, 235), (135, -43), (249, -43), (176, -235),
             (208, -235)):
    SINE[i] = v


def cos_of(a):
    return SINE[(a + 64) & 0xFF]


def sin_of(a):
    return SINE[a & 0xFF]


def to_menu(adapter, mission):
    return ["key n", "wait 200", f"key {adapter}", "wait 20000", "key space", "wait 1000",
            f"key {mission}", "wait 500", "key \\"]


class Flight:
    def __init__(self, binary, prelude, extra_args):
        self.proc = subprocess.Popen([binary, "--headless", "--script", "-"] + extra_args,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.script = []
        for line in prelude:
            self.send(line)
        self.frame_number = 0
        self.emitted_frame = None
        self.state = None

    def send(self, line, record=True):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        if record:
            self.script.append(line)

    def dump(self):
        self.send("dump -", record=False)
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise SystemExit("the game ended")
            lines.append(line)
            if line.rstrip("\n") == "}":
                break
        return json.loads("".join(lines))

    def skip_to(self, n):
        """Runs without dumps to the key step of frame n."""
        self.frame_number = n
        self.send(f"frame {n}")
        self.emitted_frame = n

    def peek(self):
        """The state at the coming frame's key step, before any key of it."""
        self.frame_number += 1
        self.send(f"frame {self.frame_number}", record=False)
        self.state = self.dump()
        return self.state

    def at_this_frame(self):
        if self.emitted_frame != self.frame_number:
            self.script.append(f"frame {self.frame_number}")
            self.emitted_frame = self.frame_number

    def press(self, key):
        """Types `key` at the frame whose state was just peeked."""
        self.at_this_frame()
        self.send(f"key {key}")

    def mark(self):
        """A dump in the script at the frame whose state was just peeked."""
        self.at_this_frame()
        self.script.append("dump -")

    def close(self):
        self.send("end", record=False)
        self.proc.stdin.close()
        self.proc.wait()


def best_heading(dx, dz):
    """The heading whose track from here passes closest to a point (dx, dz) away."""
    best = None
    for h in range(256):
        c, s = cos_of(h), sin_of(h)
        along = (dx * c + dz * s) / 255
        if along <= 0:
            continue
        across = abs(-dx * s + dz * c) / 255
        if best is None or across < best[0]:
            best = (across, h)
    return best[1]


import os
TRACE = bool(os.environ.get("TRACE"))
CRUISE_ALTITUDE = 19
UNITS_PER_SPEED = 255 * 8 / 65536  # world units a frame per unit of airspeed along the heading


def stop_distance(airspeed):
    return UNITS_PER_SPEED * airspeed * (airspeed + 1) / 2


class Autopilot:
    def __init__(self, flight):
        self.f = flight
        self.s = flight.peek()

    def next(self, key=None):  # types `key` (if any) and takes the next frame's state
        if key is not None:
            self.f.press(key)
        self.s = self.f.peek()
        self.highest = max(getattr(self, "highest", 0), self.s["altitude"])
        if TRACE:
            print(self.s["frame_count"], self.s["heli_x"], self.s["heli_z"], self.s["altitude"], self.s["airspeed"], self.s["collective"], self.s["cyclic_pitch"], self.s["climb_rate"], key, file=sys.stderr)
        if self.s["altitude"] >= 20:
            raise SystemExit(f"up in the wind at frame {self.s['frame_count']}")
        return self.s

    def check(self):
        if self.s["heli_destroyed"]:
            raise SystemExit(f"destroyed at frame {self.s['frame_count']}")

    def yaw_to(self, heading):
        while self.s["heading"] != heading:
            self.check()
            off = (heading - self.s["heading"]) & 0xFF
            self.next("left" if off < 128 else "right")  # a left turn increases the heading

    def spin_up(self, rpm):
        while self.s["engine_rpm"] < rpm or self.s["rotor_rpm"] < rpm:
            self.check()
            e, r = self.s["engine_rpm"], self.s["rotor_rpm"]
            if e < rpm and (e + 100 < 1500 or (e + 100) // 8 < r):
                self.next("+")
            else:
                self.next()

    def climb_to_cruise(self):
        # Collective 6 climbs one unit a frame with the rotor at 4096..4607; the cyclic one step
        # forward takes that unit away, so it levels off at the cruise height.
        while self.s["collective"] < 6:
            self.next("f8")
        while self.s["altitude"] < CRUISE_ALTITUDE:
            self.check()
            self.next()
        self.next("up")

    def fly_leg(self, x, z, land=False, at_base=False):
        s = self.s
        heading = best_heading(x - s["heli_x"], z - s["heli_z"])
        self.yaw_to(heading)
        if self.s["altitude"] == 0:
            self.spin_up(4500)
            self.climb_to_cruise()
        elif self.s["cyclic_pitch"] == 0:
            # From the hover at 18 on collective 5: one step up to 19, then the cyclic forward.
            self.next("f8")
            self.next("up")
        c, si = cos_of(heading), sin_of(heading)
        while True:
            self.check()
            s = self.s
            along = ((x - s["heli_x"]) * c + (z - s["heli_z"]) * si) / 255
            if along <= stop_distance(s["airspeed"]) + UNITS_PER_SPEED * s["airspeed"] * 2:
                break
            self.next()
        # A step of collective down and the cyclic back: it sinks to 18 and slows to a hover.
        self.next("f7")
        self.next("down")
        while self.s["airspeed"] > (40 if land else 0):
            self.check()
            self.next()
        if land:
            self.next("f7")
            # Landing on a base with the mission decided ends it: the end screen waits for a
            # key and no further frame comes.
            while self.s["altitude"] > (1 if at_base else 0):
                self.check()
                self.next()
            if at_base:
                return
        while self.s["airspeed"] > 0:
            self.next()


# Mission 1: the renegade is the first record of the list, a live record of seven words: its
# status (strength in the low byte) at word 4, its x, y and z words from word 6.
RENEGADE_STATUS, RENEGADE_AT = 4, 6
LAMP_TARGET_LOCK = 45


def renegade(s):
    w = s["world_data"]
    return w[RENEGADE_AT], w[RENEGADE_AT + 1], w[RENEGADE_AT + 2], w[RENEGADE_STATUS] & 0xFF


BASES = [(16384, 16384), (11264, 21504), (21504, 21504), (11264, 11264), (21504, 11264)]
NEXT_BASE = [0, 3, 1, 4, 2]
RENEGADE_UNITS_PER_SPEED = 255 * 16 / 65536
HELI_UNITS_A_FRAME = 145 * UNITS_PER_SPEED  # at the cruise's airspeed


def ambush_point(s, lead):
    """The first point of the renegade's circuit of the bases that the helicopter reaches well
    before it: there the renegade passes near enough to turn on the helicopter."""
    x, _, z, _ = renegade(s)
    speed = s["lead_craft"]["speed"] * RENEGADE_UNITS_PER_SPEED
    base = s["renegade_route"]
    frames = 0.0
    for _ in range(5):
        bx, bz = BASES[base]
        length = math.hypot(bx - x, bz - z)
        along = 0.0
        while along < length - 1500:
            px, pz = x + (bx - x) * along / length, z + (bz - z) * along / length
            mine = math.hypot(px - s["heli_x"], pz - s["heli_z"]) / HELI_UNITS_A_FRAME + 300
            if mine < frames + (along - lead) / speed:
                return round(px), round(pz)
            along += 100
        frames += length / speed
        x, z = bx, bz
        base = NEXT_BASE[base]
    raise SystemExit("no point of the circuit to wait at")


def hunt_renegade(ap, lead):
    """Loads the TOWs and ATAs on the home pad, flies to a point of the renegade's circuit that
    it reaches `lead` units after the helicopter, then hovers, turns the nose to it, designates
    and locks it once it is in sight, and fires a shot a frame, the ATAs first, then the TOWs.
    The helicopter sees it from 1500 and is seen from the threat range, 1400 and the height, so
    every frame of that window counts."""
    for key in ["f3"] + ["L"] * 8 + ["f1"] + ["L"] * 4:
        ap.next(key)
    store = 0  # ATA
    fired = False
    while True:
        s = ap.s
        x, y, z, strength = renegade(s)
        if strength == 0:
            return
        dx, dz = x - s["heli_x"], z - s["heli_z"]
        ground = math.hypot(dx, dz)
        if ground > 2500:
            ap.fly_leg(*ambush_point(s, lead))
            continue
        ap.check()
        if s["altitude"] == 0:
            raise SystemExit(f"on the ground at frame {s['frame_count']}")
        want = best_heading(dx, dz)
        off = (want - s["heading"]) & 0xFF
        count = s["target_count"]
        table = s["target_table"][:count]
        distance = math.sqrt(dx * dx + dz * dz + (y - s["altitude"]) ** 2)
        locked_on = (RENEGADE_AT in table and s["target_table"][s["target_index"]] == RENEGADE_AT)
        if s["stores"][store]["count"] == 0 and store == 0:
            store = 1
            ap.next("f3")
        elif RENEGADE_AT in table and not locked_on:
            ap.next("/")
        elif RENEGADE_AT in table and s["lamp_flags"][LAMP_TARGET_LOCK] == 0:
            ap.next("tab")
        elif locked_on and s["stores"][store]["count"] > 0:
            # Everything at once, while it is still too far off to fire back.
            if not fired:
                ap.f.mark()  # locked on, before the first shot
                fired = True
            ap.next("space")
        elif off > 0 and s["player_shot_count"] == 0:
            ap.next("left" if off < 128 else "right")
        else:
            ap.next()


def main():
    binary, mission, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    options = sys.argv[4:]
    back = "--return" in options
    clock = options[options.index("--clock"):options.index("--clock") + 2] if "--clock" in options else []
    if mission == 1:
        # Its fire is chance: a missile that strikes stays on the helicopter. Ambush points
        # farther ahead of it are tried until a hunt is survived.
        for lead in range(2500, 4000, 100):
            f = Flight(binary, to_menu(2, mission), clock)
            ap = Autopilot(f)
            try:
                ap.next("f7")
                hunt_renegade(ap, lead)
                for _ in range(60):  # until the shots still in the air are spent
                    ap.check()
                    ap.next()
                break
            except SystemExit as e:
                print(f"lead {lead}: {e}", file=sys.stderr)
                f.proc.kill()
                f.proc.wait()
        else:
            raise SystemExit("no hunt survived")
    else:
        f = Flight(binary, to_menu(2, mission), clock)
        ap = Autopilot(f)
    s = ap.s
    if mission == 1:
        f.mark()
        base = (16384, 16384 - 110)  # the home pad from the south, clear of the hangar
    else:
        ap.next("f7")  # collective 6: no lift until the rotor is past 4096
    if mission == 2:
        # Clear of the hangar first, then on to the camp's pad; wait there for the prisoners.
        ap.fly_leg(16384 + 80, 16384 + 400)
        ap.fly_leg(s["pickup_x"], s["pickup_z"], land=True)
        while not ap.s["mission_finished"]:
            ap.check()
            ap.next()
        f.mark()
        base = (11264, 21504)  # the north-west base: no hangar in the way
    elif mission == 6:
        ap.fly_leg(s["rescue_beacon_x"], s["rescue_beacon_z"], land=True)
        ap.next()
        f.mark()
        base = (16384, 16384)
    elif mission == 4:
        # Sit on the pad until the well explodes after frame 2000; the count starts again at 0.
        f.skip_to(2000)
        f.frame_number = -1
        ap.s = f.peek()
        f.mark()
        base = (16384, 16384)
    elif mission != 1:
        raise SystemExit("missions 1, 2, 4 and 6 only")
    s = ap.s
    if back and mission == 4:
        # Up a few units from the pad and down again.
        ap.spin_up(4500)
        while ap.s["altitude"] < 4:
            ap.next()
        ap.next("f7")
        ap.next("f7")
        while ap.s["altitude"] > 1:
            ap.next()
    elif back:
        ap.fly_leg(*base, land=True, at_base=True)
    if back:
        f.at_this_frame()  # the last frame before the touch-down
        f.send("wait 2000")
        end = f.dump()
        if not end["mission_over"]:
            raise SystemExit("no end screen")
        f.script += ["dump -", "screenshot end.png"]
        if mission == 1:
            # A key leaves the end screen for the menu.
            f.send("key space")
            f.send("wait 1000")
            f.dump()
            f.script += ["dump -", "screenshot menu.png"]
    print(f"frame {s['frame_count']}: x {s['heli_x']} z {s['heli_z']} alt {s['altitude']} "
          f"finished {s['mission_finished']} success {s['mission_success']} "
          f"loaded {s['pows_loaded']} killed {s['pows_killed']}", file=sys.stderr)
    f.close()
    with open(out, "w") as o:
        o.write("\n".join(f.script) + "\n")


if __name__ == "__main__":
    main()
