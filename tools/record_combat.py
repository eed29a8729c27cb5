#!/usr/bin/env python3
"""Flies a combat mission headless, shooting with the autopilot of record_flight.py, and writes
the keys it pressed as a script.

    tools/record_combat.py BINARY MISSION OUT.txt [--adapter 1|2] [--clock HH:MM:SS.hh]

MISSION 5: loads four heavy missiles and eight guided rockets on the home pad, climbs straight
up to 520 (inside 1200 of the centre there is no storm; higher than the storm's waterspout and
bolts reach), flies east to a hover beyond 2500 from the centre, where the probe starts to hunt,
turns toward the probe, designates it ('/'), locks on (Tab) and fires one shot at a time until
it is destroyed, waits for the mission to be decided, flies back over the home pad and lets down
onto it. The script dumps the state at the decision, and dumps and takes a screenshot of the
end screen.

MISSION 2: destroys the tank and one watch tower on the way to the prison camp, lands where
the other tower's tracers are not while the camp fires at it, waits for the prisoners to
board, destroys the camp's shooters from the ground and flies to the north-east base (see
"Mission 2" below).

MISSION 4 (run with --clock 11:59:58.93, which puts the fire 1280 south and 1280 west of the
pad): loads the CO2, eight guided rockets and four heavy missiles on the home pad, takes each
of the four guards from a hover where it is in sight and no guard standing can reach the
helicopter, then sprays the fire out from a hover beside it, which wins the mission before
the well's deadline, and flies back to land on the home pad.

The adapter is the EGA (2) unless --adapter says otherwise; --clock is passed on to the game,
and a script recorded with it must be run with it.

Above 20 the wind carries the helicopter, but every leg is steered from where it is, and the
game is deterministic headless: the script replays the same flight on every run.
"""

import math
import sys

from record_flight import Autopilot, Flight, best_heading, to_menu

LAMP_TARGET_LOCK = 45
LIVE_WORDS_X = 3  # a live record's x is its fourth word


def record_of(state, record_at):
    w = state["world_data"]
    def signed(v):
        return v - 65536 if v >= 32768 else v
    x_at = record_at + LIVE_WORDS_X
    return {"at": record_at, "x_at": x_at, "strength": w[record_at + 1] & 0xFF,
            "range": w[record_at + 2], "x": signed(w[x_at]), "y": signed(w[x_at + 1]),
            "z": signed(w[x_at + 2])}


def live_record(state, k):
    """Record k of the active object list (all of mission 5's first three are live)."""
    w = state["world_data"]
    at = w[state["object_list"]]  # the list's first word points at its first record
    for _ in range(k):
        at = w[at]
    return record_of(state, at)


def load(ap, function_key, presses):
    ap.next(function_key)
    for _ in range(presses):
        ap.next("L")


class Gunner:
    """Keeps the helicopter hovering and turned toward a record, designates it, locks on and
    fires one shot at a time."""

    def __init__(self, ap, record_index):
        self.ap = ap
        self.k = record_index

    def target(self):
        return live_record(self.ap.s, self.k)

    def step(self, reach):
        ap, s = self.ap, self.ap.s
        ap.check()
        t = self.target()
        dx, dz = t["x"] - s["heli_x"], t["z"] - s["heli_z"]
        heading = best_heading(dx, dz) if (dx or dz) else s["heading"]
        off = (heading - s["heading"]) & 0xFF
        table = s["target_table"][: s["target_count"]]
        if off not in (0, 1, 255):
            ap.next("left" if off < 128 else "right")
        elif t["x_at"] in table and table[s["target_index"] % len(table)] != t["x_at"]:
            ap.next("/")
        elif s["lamp_flags"][LAMP_TARGET_LOCK] != 1:
            ap.next("tab")
        elif (t["x_at"] in table and s["target_table"][s["target_index"]] == t["x_at"]
              and s["player_shot_count"] == 0 and math.hypot(dx, dz) < reach):
            ap.next("space")
        else:
            ap.next()


class HighAutopilot(Autopilot):
    """The autopilot of record_flight.py, allowed up into the wind: every leg is steered from
    where the helicopter is, so the drift only moves the start of the next leg."""

    def next(self, key=None):
        if key is not None:
            self.f.press(key)
        self.s = self.f.peek()
        return self.s

    def climb_to(self, height):
        # Collective 6 climbs one unit a frame; 5 holds the height.
        self.spin_up(4500)
        while self.s["collective"] < 6:
            self.next("f8")
        while self.s["altitude"] < height:
            self.check()
            self.next()
        self.next("f7")

    def descend_on_pad(self):
        """From a hover straight down: two units a frame on collective 3, the last 30 one a
        frame on 4. Landing on a base with the mission decided ends it: the end screen waits
        for a key and no further frame comes."""
        self.next("f7")
        self.next("f7")
        while self.s["altitude"] > 30:
            self.check()
            self.next()
        self.next("f8")
        while self.s["altitude"] > 1:
            self.check()
            self.next()


# Above the storm: the waterspout (range 15500) and the bolts (14500) strike a helicopter within
# 484 and 453 of them, and the storm throws them about the helicopter anywhere within 1023 as
# long as nothing is in view: low down it is hit within a few frames.
STORM_CLEAR_HEIGHT = 520


def mission5(f, ap, bearing):
    # On the pad: four heavy missiles, eight guided rockets; the missiles stay selected.
    load(ap, "f3", 8)
    load(ap, "f1", 4)
    ap.next("f7")  # collective 6: no lift until the rotor is past 4096
    ap.climb_to(STORM_CLEAR_HEIGHT)  # inside 1200 of the centre there is no storm
    ap.fly_leg(0x4000 + round(2800 * math.cos(bearing * math.pi / 128)),
               0x4000 + round(2800 * math.sin(bearing * math.pi / 128)))
    g = Gunner(ap, 1)  # the probe
    while g.target()["strength"] != 0:
        stores = ap.s["stores"]
        if stores[0]["count"] == 0 and stores[0]["selected"] and stores[1]["count"] > 0:
            ap.next("f3")  # the missiles are gone: on with the rockets
            continue
        if ap.s["frame_count"] > 6000:
            raise SystemExit("the probe survives")
        g.step(3000)
    while not ap.s["mission_finished"]:
        ap.check()
        ap.next()
    f.mark()
    decided = ap.s
    ap.fly_leg(0x4000, 0x4000)
    ap.descend_on_pad()
    return decided


CARRIERS = ((16384, 16384), (11264, 21504), (21504, 21504), (11264, 11264), (21504, 11264))
STAND_OFF = 1300  # beyond the ships' reach (at most 1023 plus the height), within sight (2000)


def hostile_records(state):
    w = state["world_data"]
    at = state["shooter_list"]
    out = []
    while w[at] != 0xFFFF:
        out.append(w[at])
        at += 1
    return out


class ShipGunner(Gunner):
    """Fires at a record given by its address; unguided shots need the heading exact."""

    def __init__(self, ap, record_at):
        super().__init__(ap, None)
        self.record_at = record_at

    def target(self):
        return record_of(self.ap.s, self.record_at)

    def step(self, reach):
        ap, s = self.ap, self.ap.s
        ap.check()
        t = self.target()
        dx, dz = t["x"] - s["heli_x"], t["z"] - s["heli_z"]
        heading = best_heading(dx, dz)
        off = (heading - s["heading"]) & 0xFF
        table = s["target_table"][: s["target_count"]]
        guided = any(st["selected"] for st in s["stores"][:2])
        if off != 0:
            ap.next("left" if off < 128 else "right")
        elif guided and t["x_at"] in table and table[s["target_index"] % len(table)] != t["x_at"]:
            ap.next("/")
        elif guided and s["lamp_flags"][LAMP_TARGET_LOCK] != 1:
            ap.next("tab")
        elif s["player_shot_count"] < (1 if guided else 3) and math.hypot(dx, dz) < reach and (
                not guided or t["x_at"] in table):
            ap.next("space")
        else:
            ap.next()


def select_loaded(ap):
    """Selects a store with shots left, the unguided rockets first; False when all are empty."""
    stores = ap.s["stores"]
    for index, key in ((2, "f5"), (0, "f1"), (1, "f3")):
        if stores[index]["count"] > 0:
            if not stores[index]["selected"]:
                ap.next(key)
            return True
    return False


def load_all(ap):
    load(ap, "f1", 4)
    load(ap, "f3", 8)
    load(ap, "f5", 2)


def mission3(f, ap):
    load_all(ap)
    ap.next("f7")
    while True:
        s = ap.s
        alive = [a for a in hostile_records(s) if record_of(s, a)["strength"] != 0]
        if not alive:
            break
        if not select_loaded(ap):
            # Everything fired: down on the nearest carrier deck to load again.
            cx, cz = min(CARRIERS, key=lambda c: math.hypot(c[0] - s["heli_x"], c[1] - s["heli_z"]))
            ap.fly_leg(cx, cz, land=True)
            while ap.s["altitude"] > 0:
                ap.next()
            load_all(ap)
            ap.next("f7")
            continue
        at = min(alive, key=lambda a: math.hypot(record_of(s, a)["x"] - s["heli_x"],
                                                 record_of(s, a)["z"] - s["heli_z"]))
        t = record_of(s, at)
        dx, dz = s["heli_x"] - t["x"], s["heli_z"] - t["z"]
        d = math.hypot(dx, dz)
        if d > STAND_OFF + 300 or d < STAND_OFF - 300:
            ap.fly_leg(t["x"] + round(dx * STAND_OFF / d), t["z"] + round(dz * STAND_OFF / d))
        g = ShipGunner(ap, at)
        while record_of(ap.s, at)["strength"] != 0 and select_loaded(ap):
            if ap.s["frame_count"] > 60000:
                raise SystemExit("the ships survive")
            g.step(2000)
    while not ap.s["mission_finished"]:
        ap.check()
        ap.next()
    f.mark()
    decided = ap.s
    cx, cz = min(CARRIERS, key=lambda c: math.hypot(c[0] - decided["heli_x"],
                                                    c[1] - decided["heli_z"]))
    ap.fly_leg(cx, cz, land=True, at_base=True)
    return decided


class MarkerlessGunner(Gunner):
    """Designates with the lock off and switches it on only while a shot is in flight: a
    target whose marker point shows the panel colour (on the CGA, where the panel is colour 3,
    the light faces of the guards) cannot be marked, and every failed marker moves the
    designation on. A shot keeps the target it was launched at and homes while the lock is on,
    marked or not."""

    def step(self, reach):
        ap, s = self.ap, self.ap.s
        ap.check()
        t = self.target()
        dx, dz = t["x"] - s["heli_x"], t["z"] - s["heli_z"]
        off = (best_heading(dx, dz) - s["heading"]) & 0xFF
        table = s["target_table"][: s["target_count"]]
        locked = s["lamp_flags"][LAMP_TARGET_LOCK] == 1
        if s["player_shot_count"] > 0:
            ap.next(None if locked else "tab")
        elif locked:
            ap.next("tab")
        elif t["x_at"] not in table and off not in (0, 1, 255):
            ap.next("left" if off < 128 else "right")  # a homing shot need not be aimed
        elif t["x_at"] in table and table[s["target_index"] % len(table)] != t["x_at"]:
            ap.next("/")
        elif t["x_at"] in table and math.hypot(dx, dz) < reach:
            ap.next("space")
        else:
            ap.next()


# Mission 4, flown with the fire 1280 south and 1280 west of the home pad (--clock
# 11:59:58.93). Its guards, records 0..3 of the list, stand 400 from the fire along both axes
# (0 the tank north-east of it, 1 the tank south-west, 2 the gun north-west, 3 the gun
# south-east) and fire within 800 and the height. Each is taken from a hover where it is in
# sight (the guns 1200, the tanks 1500) and every guard still standing is out of reach, and
# from where the shot's way passes well clear of the derrick (record 4, its range 3000 hit
# within 93): the derrick destroyed is the explosion. Then the fire is sprayed out from a hover
# close beside it, and the mission is won before frame 2000, when a well still burning
# explodes.
MISSION4_POSTS = (
    ((1280, 1280), (0,)),  # over the home pad: the north-east tank, 1244 away
    ((600, 600), (2, 3)),  # the two guns, 1020 away
    ((600, -600), (1,)),  # the south-west tank, 1020 away
)
FIRE_HOVER = 60  # beyond the reach of the derrick and the fire (46), close enough to spray


def destroy(ap, k, deadline=1900, reach=1500):
    """Fires at record k of the list until it is destroyed: the heavy missiles at a tank while
    they last, the guided rockets otherwise (one destroys a gun or a watch tower)."""
    g = MarkerlessGunner(ap, k)
    while g.target()["strength"] != 0:
        stores = ap.s["stores"]
        want = 0 if g.target()["strength"] > 32 and stores[0]["count"] else 1
        if stores[want]["count"] == 0:
            raise SystemExit("out of missiles and rockets")
        if not stores[want]["selected"]:
            ap.next("f1" if want == 0 else "f3")
            continue
        if ap.s["frame_count"] > deadline:
            raise SystemExit(f"record {k} survives")
        g.step(reach)
    while ap.s["player_shot_count"]:  # the shots still in the air are spent
        ap.check()
        ap.next()


def mission4(f, ap):
    load(ap, "f6", 5)  # CO2
    load(ap, "f3", 8)
    load(ap, "f1", 4)
    ap.next("f7")
    fx, fz = ap.s["fire_x"], ap.s["fire_z"]
    if (fx, fz) != (16384 - 1280, 16384 - 1280):
        raise SystemExit("the fire is not where this flight expects it: run with --clock 11:59:58.93")
    ap.climb_to(18)
    for (px, pz), guards in MISSION4_POSTS:
        if math.hypot(fx + px - ap.s["heli_x"], fz + pz - ap.s["heli_z"]) > 50:
            ap.fly_leg(fx + px, fz + pz)
        for k in guards:
            destroy(ap, k)
    if ap.s["enemy_units_left"] != 0:
        raise SystemExit("a guard is left")
    s = ap.s
    dx, dz = s["heli_x"] - fx, s["heli_z"] - fz
    d = math.hypot(dx, dz)
    ap.fly_leg(fx + round(dx * FIRE_HOVER / d), fz + round(dz * FIRE_HOVER / d))
    ap.next("f6")
    while ap.s["fire_intensity"] != 0:
        ap.check()
        if ap.s["stores"][5]["count"] == 0:
            raise SystemExit("out of CO2")
        ap.next("space")
    while not ap.s["mission_finished"]:
        ap.check()
        ap.next()
    f.mark()
    decided = ap.s
    ap.fly_leg(16384, 16384 - 110, land=True, at_base=True)  # the home pad from the south
    return decided


class HookedAutopilot(HighAutopilot):
    """The high autopilot with a gunner's hook: on every frame in which the flight itself types
    nothing, the hook may type a key (designate, lock, fire) while the legs fly on."""

    hook = None

    def next(self, key=None):
        if key is None and self.hook is not None:
            key = self.hook(self.s)
        return super().next(key)


# Mission 2: the prisoners' camp north of the base, its pick-up pad at (0x4090, 0x50D0), its
# watch towers (records 12 and 13, 66 up) and guard hut (15) firing at the helicopter within
# 1000 and the height, the tank (record 1) 2560 north of the base. Every shot the camp fires
# brings the reinforcements forward, so the flight runs the rotor at 6100 (lift table row 11:
# collective 4 hovers, 5 with the cyclic a step forward flies level, 1 sinks two units a
# frame, 10 climbs four), which cruises at 195, a third faster than the other flights.
#
# Straight up to 40, over the hangar, it flies one leg to the landing place; on the way it
# destroys the tank with three heavy missiles as it comes in sight, and the south-east tower
# next to its line with a guided rocket, both from beyond their reach. The landing place is
# where the north-west tower's tracers are not: a tracer flies about 100 a frame straight at
# the helicopter, so one on the ground is hit only where its distance from the tower is
# within 25 of a whole number of those steps (a tracer that meets the helicopter stops there
# and hits again every frame while it lives). 754 from the tower, between its seventh and
# eighth step, and 506 from the pick-up pad, where the prisoners still board, it comes down
# under the tower's fire; the ground shooters cannot reach a helicopter on the ground (their
# tracers leave level and burst at their first step).
#
# With the prisoners aboard, it clears with the gun the fences, the flag and the huts that
# fill the target list ahead of the tower, destroys the tower, the guard hut and the
# prisoners' hut that the reinforcements made a shooter with guided shots, takes off and
# flies north, then east to the north-east base, around the reinforcement gun east of the
# camp.
M2_ROTOR = 6100
M2_HEIGHT = 40  # over the hangar
M2_LANDING = (16704, 20214)
M2_NORTH = (17100, 21300)
NE_BASE = (21504, 21504)
TANK, TOWER_SE, TOWER_NW, GUARD_HUT, PRISONERS_HUT = 1, 13, 12, 15, 17
STORE_KEYS = ("f1", "f3")  # heavy missiles, guided rockets
DAMAGE = (48, 32)


def gunner_hook(targets, reach):
    """A hook that destroys the records of `targets` (record, store) in turn with homing shots:
    designated with the lock off (see MarkerlessGunner), as many fired at once as the record's
    strength needs, and the lock on while they fly."""
    state = {"fired": 0}

    def hook(s):
        while targets and live_record(s, targets[0][0])["strength"] == 0:
            targets.pop(0)
            state["fired"] = 0
        locked = s["lamp_flags"][LAMP_TARGET_LOCK] == 1
        if not targets:
            return None if locked or not s["player_shot_count"] else "tab"
        k, store = targets[0]
        t = live_record(s, k)
        if state["fired"] * DAMAGE[store] >= t["strength"]:
            if s["player_shot_count"] == 0:
                state["fired"] = 0  # spent without destroying it: again
            return None if locked else "tab"
        if not s["stores"][store]["selected"]:
            return STORE_KEYS[store]
        table = s["target_table"][: s["target_count"]]
        if t["x_at"] not in table:
            return None
        if locked:
            return "tab"
        if table[s["target_index"] % len(table)] != t["x_at"]:
            return "/"
        if math.hypot(t["x"] - s["heli_x"], t["z"] - s["heli_z"]) > reach:
            return None
        state["fired"] += 1
        return "space"

    return hook


def m2_take_off(ap):
    """Straight up on collective 10, four units a frame, then back down to the hover on 4."""
    ap.spin_up(M2_ROTOR)
    while ap.s["collective"] < 10:
        ap.next("f8")
    while ap.s["altitude"] < M2_HEIGHT - 9:  # what the six steps back down still climb
        ap.check()
        ap.next()
    while ap.s["collective"] > 4:
        ap.next("f7")


def m2_descend(ap, at_base=False):
    """Down two units a frame on collective 1. Landing on a base with the mission decided ends
    it: the end screen waits for a key and no further frame comes."""
    for _ in range(3):
        ap.next("f7")
    while ap.s["altitude"] > (2 if at_base else 0):
        ap.check()
        ap.next()


def clear_the_way(ap, k):
    """Shoots with the gun, one by one, the records that come before record k in the target
    list, until k has a place in it."""
    ap.next("f2")
    while True:
        s = ap.s
        t = live_record(s, k)
        table = s["target_table"][: s["target_count"]]
        if t["x_at"] in table:
            return
        if s["frame_count"] > 6000:
            raise SystemExit(f"no way to record {k}")
        off = (best_heading(t["x"] - s["heli_x"], t["z"] - s["heli_z"]) - s["heading"]) & 0xFF
        if off != 0 or not table:
            ap.next("left" if off < 128 else "right")
            continue
        b = record_of(s, table[0] - LIVE_WORDS_X)
        ap.yaw_to(best_heading(b["x"] - s["heli_x"], b["z"] - s["heli_z"]))
        for _ in range(3):
            ap.next("space")
        while ap.s["player_shot_count"]:
            ap.next()


def mission2(f, ap):
    load(ap, "f2", 4)  # the gun
    load(ap, "f3", 8)
    load(ap, "f1", 4)  # the heavy missiles stay selected
    for _ in range(3):
        ap.next("f7")  # collective 4: no lift on the pad at any rotor speed
    m2_take_off(ap)
    ap.hook = gunner_hook([(TANK, 0), (TOWER_SE, 1)], 1950)
    ap.fly_leg(*M2_LANDING)
    for k in (TANK, TOWER_SE):
        if live_record(ap.s, k)["strength"] != 0:
            raise SystemExit(f"record {k} survives")
    m2_descend(ap)
    while not ap.s["mission_finished"]:
        ap.check()
        ap.next()
    f.mark()
    decided = ap.s
    ap.hook = None
    clear_the_way(ap, TOWER_NW)  # the prisoners are aboard
    for k in (TOWER_NW, GUARD_HUT, PRISONERS_HUT):
        destroy(ap, k, 6000, 1950)
    m2_take_off(ap)
    ap.fly_leg(*M2_NORTH)
    ap.fly_leg(*NE_BASE)
    m2_descend(ap, at_base=True)
    return decided


def main():
    binary, mission, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    options = sys.argv[4:]
    adapter = int(options[options.index("--adapter") + 1]) if "--adapter" in options else 2
    if mission not in (2, 3, 4, 5):
        raise SystemExit("missions 2, 3, 4 and 5 only")
    clock = options[options.index("--clock"):options.index("--clock") + 2] if "--clock" in options else []
    f = Flight(binary, to_menu(adapter, mission), clock)
    ap = HookedAutopilot(f)
    try:
        if mission == 5:
            s = mission5(f, ap, 0)  # out east, clear of the hangar north of the pad
        elif mission == 4:
            s = mission4(f, ap)
        elif mission == 2:
            s = mission2(f, ap)
        else:
            s = mission3(f, ap)
    except SystemExit:
        with open(out + ".partial", "w") as o:  # the keys so far, to see what went wrong
            o.write("\n".join(f.script) + "\n")
        raise
    f.at_this_frame()  # the last frame before the touch-down
    f.send("wait 2000")
    end = f.dump()
    if not end["mission_over"]:
        raise SystemExit("no end screen")
    f.script += ["dump -", "screenshot end.png"]
    print(f"frame {s['frame_count']}: x {s['heli_x']} z {s['heli_z']} alt {s['altitude']} "
          f"finished {s['mission_finished']} success {s['mission_success']} "
          f"hull {s['hull_points']} hostile {s['hostile_ships_left']} "
          f"allied {s['allied_ships_left']}", file=sys.stderr)
    f.close()
    with open(out, "w") as o:
        if mission == 2:
            o.write("# Mission 2 won under the camp's fire: the tank and the south-east tower destroyed on\n"
                    "# the way, the landing where the north-west tower's tracers are not, the prisoners\n"
                    "# aboard, the camp's shooters destroyed from the ground, and the landing on the\n"
                    "# north-east base.\n")
        if mission == 4:
            o.write("# Mission 4 won: the four guards destroyed from beyond their reach, the fire sprayed\n"
                    "# out, and the landing on the home pad. Run with --clock 11:59:58.93.\n")
        o.write(f"# Recorded with tools/record_combat.py build/hoverlance {mission} FILE "
                f"{' '.join(options)}\n".replace(" \n", "\n"))
        o.write("\n".join(f.script) + "\n")


if __name__ == "__main__":
    main()
