#!/usr/bin/env python3
"""Draws the expected pixels of the marker shapes with the GDI oracle.

Every shape is drawn on a 17 x 17 white bitmap around the centre (8, 8) with a red
one-pixel pen. Filled shapes use a red solid brush, hollow ones a clear brush. The
oracle's ASCII maps ('.' white, 'R' red) are written to markers.txt, one block per
case: a line "screen KIND", "printer KIND" or "xor KIND" followed by 17 rows.

The "xor" blocks draw the screen shapes with the pen in XOR mode on a black bitmap
('.' black, 'R' red): a pixel that two strokes of a shape cover, or that a stroke draws
one pixel longer than its end point, turns back to black.

Usage: make_markers.py [path/to/gdi-oracle] > markers.txt
"""
import subprocess
import sys

ORACLE = sys.argv[1] if len(sys.argv) > 1 else "/work/shared/tools/gdi-oracle/gdi-oracle"
SIZE = 17
CX = CY = 8


def lines(*points):
    out = [f"moveto {CX + points[0][0]} {CY + points[0][1]}"]
    out += [f"lineto {CX + x} {CY + y}" for x, y in points[1:]]
    return out


def seg(x1, y1, x2, y2):
    return lines((x1, y1), (x2, y2))


def box(cmd, x1, y1, x2, y2, filled):
    brush = "brush 0xFF0000 solid" if filled else "brush 0x00FF00 clear"
    return [brush, f"{cmd} {CX + x1} {CY + y1} {CX + x2} {CY + y2}"]


def poly(points, filled):
    brush = "brush 0xFF0000 solid" if filled else "brush 0x00FF00 clear"
    coords = " ".join(f"{CX + x} {CY + y}" for x, y in points)
    return [brush, f"polygon {coords}"]


def pixel(x, y):
    return [f"pixel {CX + x} {CY + y} 0xFF0000"]


DIAMOND = [(-3, 0), (0, 3), (3, 0), (0, -3), (-3, 0)]

SCREEN = {
    0: pixel(0, 0),
    7: box("rectangle", -1, -1, 2, 2, True),
    8: box("rectangle", -2, -2, 3, 3, True),
    9: box("rectangle", -3, -3, 4, 4, True),
    10: lines((-1, -1), (-1, 1), (1, 1), (1, -1), (-1, -1)),
    11: lines((-2, -2), (-2, 2), (2, 2), (2, -2), (-2, -2)),
    12: lines((-3, -3), (-3, 3), (3, 3), (3, -3), (-3, -3)),
    13: lines(*DIAMOND) + pixel(0, 0),
    14: poly([(-2, 0), (0, 2), (2, 0), (0, -2)], True),
    15: poly([(-3, 0), (0, 3), (3, 0), (0, -3)], True),
    16: box("ellipse", -2, -2, 3, 3, False),
    17: box("ellipse", -3, -3, 4, 4, False),
    19: lines(*DIAMOND),
    20: seg(0, 0, -3, 3) + seg(0, 0, 3, 3),
    21: seg(0, 0, -4, 4) + seg(0, 0, 4, 4),
    22: seg(0, 0, -3, -3) + seg(0, 0, 3, -3),
    23: seg(0, 0, -4, -4) + seg(0, 0, 4, -4),
    24: box("ellipse", -3, -3, 4, 4, True),
    25: seg(-3, -3, 4, 4) + seg(-3, -2, 3, 4) + seg(-2, -3, 4, 3)
    + seg(-3, 3, 4, -4) + seg(-3, 2, 3, -4) + seg(-2, 3, 4, -3),
    26: box("ellipse", -2, -2, 3, 3, True),
    27: box("ellipse", -2, -2, 2, 2, False),
    28: box("ellipse", -2, -2, 2, 2, True),
    29: poly([(-2, 0), (0, 2), (2, 0)], True),
    30: poly([(-3, 0), (0, 3), (3, 0)], True),
    31: poly([(-2, 0), (0, 2), (2, 0)], False),
    32: poly([(-3, 0), (0, 3), (3, 0)], False),
    33: poly([(-4, -3), (0, 4), (4, -3)], False),
    34: poly([(-4, -3), (0, 4), (4, -3)], True),
    35: poly([(-4, 3), (0, -4), (4, 3)], False),
    36: poly([(-4, 3), (0, -4), (4, 3)], True),
    37: seg(-3, 0, 4, 0) + seg(0, 0, 0, -8),
    38: seg(-3, -2, 4, -2) + seg(-3, 2, 4, 2) + seg(0, -2, 0, 2),
    39: box("ellipse", -3, -3, 4, 4, False) + seg(-3, 0, 4, 0) + seg(0, -3, 0, 4),
    40: poly([(3, -2), (-2, 0), (3, 2)], False),
    41: poly([(3, -2), (-2, 0), (3, 2)], True),
    42: poly([(4, -3), (-3, 0), (4, 3)], False),
    43: poly([(4, -3), (-3, 0), (4, 3)], True),
    44: poly([(-3, -2), (2, 0), (-3, 2)], False),
    45: poly([(-3, -2), (2, 0), (-3, 2)], True),
    46: poly([(-4, -3), (3, 0), (-4, 3)], False),
    47: poly([(-4, -3), (3, 0), (-4, 3)], True),
    48: box("rectangle", -3, -3, 4, 4, False) + seg(-3, 0, 4, 0) + seg(0, -3, 0, 4),
    49: box("rectangle", -2, -2, 3, 3, False) + seg(-4, 0, 5, 0) + seg(0, -4, 0, 5),
    50: seg(-4, 0, 5, 0) + seg(0, -4, 0, 5) + seg(-3, -3, 4, 4) + seg(-3, 3, 4, -4),
    51: seg(-4, 0, 5, 0) + seg(0, -4, 0, 5) + seg(-1, -3, 2, -3) + seg(-1, 3, 2, 3)
    + seg(-3, -1, -3, 2) + seg(3, -1, 3, 2),
}


def plus(a):
    return seg(-a, 0, a, 0) + seg(0, -a, 0, a)


def diagonal(a):
    return seg(-a, -a, a, a) + seg(-a, a, a, -a)


PRINTER = {
    1: plus(2),
    2: plus(3),
    3: plus(4),
    4: diagonal(2),
    5: diagonal(3),
    6: diagonal(4),
    18: [c for dy in range(-3, 4) for dx in range(-3, 4) if (dx + dy) % 2 == 0
         for c in seg(dx, dy, dx, dy)],
    25: seg(-3, -3, 3, 3) + seg(-3, -2, 2, 3) + seg(-2, -3, 3, 2)
    + seg(-3, 3, 3, -3) + seg(-3, 2, 2, -3) + seg(-2, 3, 3, -2),
}


def draw(commands, xor=False):
    header = [f"size {SIZE} {SIZE} 0x000000", "pen 0xFF0000 1 solid xor"] if xor else [
        f"size {SIZE} {SIZE}", "pen 0xFF0000 1 solid"]
    script = "\n".join(header + commands) + "\n"
    out = subprocess.run([ORACLE, "--ascii"], input=script, capture_output=True, text=True,
                         check=True).stdout.splitlines()
    # Skip "size", the two ruler lines and the legend; keep the pixels after the row label.
    rows = [line.split()[1] for line in out[3:3 + SIZE]]
    assert all(len(r) == SIZE and set(r) <= set(".R") for r in rows), out
    return rows


def main():
    for name, table, xor in (("screen", SCREEN, False), ("printer", PRINTER, False),
                             ("xor", SCREEN, True)):
        for kind in sorted(table):
            print(f"{name} {kind}")
            print("\n".join(draw(table[kind], xor)))


if __name__ == "__main__":
    main()
