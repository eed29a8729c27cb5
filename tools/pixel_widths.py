#!/usr/bin/env python3
"""How evenly the window shows the game's pixels.

Usage: pixel_widths.py CAPTURE.ppm GAME.ppm X Y W H MODE

CAPTURE is the window as captured, GAME the headless screenshot of the same moment (both
binary PPM, as ImageMagick's `convert FILE ppm:OUT` writes them); the picture stands at X, Y,
W x H in the capture. Along the middle row of every game row, and the middle column of every
game column, each run of game pixels of one colour between two of other colours is measured on
the screen: a pixel of the run's colour counts whole, a pixel blended between it and a
neighbour's colour counts by how much of the run's colour it holds.

MODE integer: every game pixel must be the same whole number of screen pixels each way, not
blended at all. MODE even: no run may be more than half a screen pixel wider or narrower than
its share of the picture (a run of n game pixels, n times W / game width), which is what keeps
every game pixel within one screen pixel of every other; plain nearest-neighbour scaling to an
uneven size misses that by up to a whole pixel. Prints what it measured; exits 1 if it fails.
"""
import sys


def read_ppm(path):
    with open(path, 'rb') as f:
        data = f.read()
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b'#':
            while data[i:i + 1] != b'\n':
                i += 1
            continue
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    i += 1
    assert fields[0] == b'P6' and fields[3] == b'255', path
    w, h = int(fields[1]), int(fields[2])
    px = data[i:i + w * h * 3]
    return w, h, [tuple(px[k:k + 3]) for k in range(0, len(px), 3)]


def share(c, a, b):
    """How much of colour a the colour c holds, on the line from b to a (0..1)."""
    d = [a[k] - b[k] for k in range(3)]
    n = sum(x * x for x in d)
    if n == 0:
        return 0.0
    t = sum((c[k] - b[k]) * d[k] for k in range(3)) / n
    return min(1.0, max(0.0, t))


def runs(line):
    """(start, length) of each run of one colour with other colours on both sides."""
    out = []
    start = 0
    for i in range(1, len(line) + 1):
        if i == len(line) or line[i] != line[start]:
            if start > 0 and i < len(line):
                out.append((start, i - start))
            start = i
    return out


def measure(game_line, screen_line, scale):
    """For each bounded run: (start, length, screen width it covers)."""
    results = []
    for start, length in runs(game_line):
        colour = game_line[start]
        before, after = game_line[start - 1], game_line[start + length]
        lo = int((start - 0.5) * scale)
        hi = int((start + length + 0.5) * scale) + 1
        mid = (start + length / 2) * scale
        covered = 0.0
        for x in range(max(lo, 0), min(hi, len(screen_line))):
            c = screen_line[x]
            other = before if x + 0.5 < mid else after
            covered += 1.0 if c == colour else share(c, colour, other)
        results.append((start, length, covered))
    return results


def main():
    capture, game, x0, y0, w, h, mode = sys.argv[1:8]
    x0, y0, w, h = int(x0), int(y0), int(w), int(h)
    cw, ch, cpx = read_ppm(capture)
    gw, gh, gpx = read_ppm(game)
    sx, sy = w / gw, h / gh
    worst = 0.0
    widths = set()
    counted = 0
    where = ''
    for axis in ('column', 'row'):
        lines = gh if axis == 'column' else gw
        for k in range(lines):
            if axis == 'column':  # across the screen, along game row k
                y = y0 + int((k + 0.5) * sy)
                game_line = gpx[k * gw:(k + 1) * gw]
                screen_line = cpx[y * cw + x0:y * cw + x0 + w]
                scale = sx
            else:  # down the screen, along game column k
                x = x0 + int((k + 0.5) * sx)
                game_line = [gpx[j * gw + k] for j in range(gh)]
                screen_line = [cpx[(y0 + j) * cw + x] for j in range(h)]
                scale = sy
            for start, length, covered in measure(game_line, screen_line, scale):
                counted += 1
                error = abs(covered - length * scale)
                if mode == 'integer':
                    widths.add((axis, covered / length))
                if error > worst:
                    worst = error
                    where = f'the run of {length} game pixels from {axis} {start} at {k}'
    print(f'{counted} runs measured; the worst is {worst:.2f} screen pixels off its share'
          f' ({where})')
    if counted == 0:
        print('nothing to measure')
        return 1
    if mode == 'integer':
        per_axis = {}
        for axis, width in widths:
            per_axis.setdefault(axis, set()).add(round(width, 6))
        print('game pixel widths:', {a: sorted(v) for a, v in per_axis.items()})
        ok = all(len(v) == 1 and float(next(iter(v))).is_integer() for v in per_axis.values())
        return 0 if ok else 1
    return 0 if worst <= 0.5 else 1


if __name__ == '__main__':
    sys.exit(main())
