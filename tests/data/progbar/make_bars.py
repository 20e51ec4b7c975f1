#!/usr/bin/env python3
"""Draws the expected pixels of small progress bars with the GDI oracle.

Each case is a bar without its value text. The script below lays out the bar's drawing
steps (margin and background rectangles, background fill, bar rectangle or gradient
lines, grid lines, the two frames) as GDI calls, with the bar length, the gradient
entries and the colour blend computed here from the bar's rules, and has the oracle draw
them. The result is bars.txt: per case a line "case NAME key=value ..." with the bar's
properties, then the oracle's --text dump (a "size W H" line and H rows of rrggbb).

Usage: make_bars.py [path/to/gdi-oracle] > bars.txt
"""
import subprocess
import sys
from fractions import Fraction

ORACLE = sys.argv[1] if len(sys.argv) > 1 else "/work/shared/tools/gdi-oracle/gdi-oracle"

DARK = 0x000000
SHADOW = 0x808080
HIGHLIGHT = 0xFFFFFF


def rgb(tcolor):
    """TColor $00BBGGRR to the oracle's 0xRRGGBB."""
    return f"0x{tcolor & 0xFF:02x}{(tcolor >> 8) & 0xFF:02x}{(tcolor >> 16) & 0xFF:02x}"


def rnd(q):
    """Nearest integer of a Fraction, ties to even."""
    f = q.numerator // q.denominator
    r = q - f
    if r > Fraction(1, 2) or (r == Fraction(1, 2) and f % 2 == 1):
        f += 1
    return f


def blend(c1, c2, f):
    out = 0
    for shift in (0, 8, 16):
        k1 = (c1 >> shift) & 0xFF
        k2 = (c2 >> shift) & 0xFF
        v = (k2 - k1) * f + k1
        out |= int(v) << shift  # int() truncates toward zero
    return out


def table(cmin, cmax):
    t = [blend(cmin, cmax, Fraction(i, 1023)) for i in range(1024)]
    t[0], t[1023] = cmin, cmax
    return t


def frame(style, x1, x2, y1, y2, margin):
    if style == "none":
        return []
    out = ["brush 0x000000 clear"]
    pixels = [f"pixel {x1} {y2 - 1} {rgb(margin)}", f"pixel {x2 - 1} {y1} {rgb(margin)}"]
    if style == "simple":
        return out + [f"pen {rgb(SHADOW)} 1 solid", f"rectangle {x1} {y1} {x2} {y2}"]
    if style in ("lowered", "raised"):
        first, second = (DARK, HIGHLIGHT) if style == "lowered" else (HIGHLIGHT, DARK)
        return out + [
            f"pen {rgb(first)} 1 solid", f"moveto {x1 + 1} {y2 - 3}", f"lineto {x1 + 1} {y1 + 1}",
            f"lineto {x2 - 1} {y1 + 1}",
            f"pen {rgb(second)} 1 solid", f"moveto {x1 + 1} {y2 - 1}", f"lineto {x2 - 1} {y2 - 1}",
            f"lineto {x2 - 1} {y1}",
            f"pen {rgb(SHADOW)} 1 solid", f"rectangle {x1} {y1} {x2 - 1} {y2 - 1}",
        ] + pixels
    first, second = (SHADOW, HIGHLIGHT) if style == "embossed" else (HIGHLIGHT, SHADOW)
    return out + [
        f"pen {rgb(first)} 1 solid", f"rectangle {x1 + 1} {y1 + 1} {x2} {y2}",
        f"pen {rgb(second)} 1 solid", f"rectangle {x1} {y1} {x2 - 1} {y2 - 1}",
    ] + pixels


def script(c):
    w, h = c["w"], c["h"]
    ml, mr, mt, mb = c["ml"], c["mr"], c["mt"], c["mb"]
    left, right, top, bottom = ml, w - mr, mt, h - mb
    d = c["dir"]
    horizontal = d in ("right", "left")
    length = right - left if horizontal else bottom - top
    frac = Fraction(length) * (Fraction(c["value"]) - c["min"]) / (Fraction(c["max"]) - c["min"])
    n = max(0, min(length, rnd(frac)))
    t = table(c["cmin"], c["cmax"])
    s = [f"size {w} {h}",
         f"pen {rgb(c['margin'])} 1 solid", f"brush {rgb(c['margin'])} solid",
         f"rectangle 0 0 {w} {h}",
         f"pen {rgb(c['back'])} 1 solid", f"brush {rgb(c['back'])} solid",
         f"rectangle {left} {top} {right} {bottom}",
         f"fillrect {left} {top} {right} {bottom} {rgb(c['back'])}"]
    if not c["gradient"]:
        s += [f"pen {rgb(t[0])} 1 solid", f"brush {rgb(t[0])} solid"]
        box = {"right": (left, top, left + n, bottom), "left": (right - n, top, right, bottom),
               "up": (left, bottom - n, right, bottom), "down": (left, top, right, top + n)}[d]
        s.append("rectangle %d %d %d %d" % box)
    else:
        for i in range(n):
            m = c["mapping"]
            if m == "cover":
                k = rnd(Fraction(1023 * i, length))
            elif m == "stretch":
                k = rnd(Fraction(1023 * i, n))
            else:
                k = rnd(Fraction(1023 * i, length)) + 1023 - rnd(Fraction(1023 * (n - 1), length))
            k = max(0, min(1023, k))
            s.append(f"pen {rgb(t[k])} 1 solid")
            if d == "right":
                s += [f"moveto {left + i} {top}", f"lineto {left + i} {bottom}"]
            elif d == "left":
                s += [f"moveto {right - 1 - i} {top}", f"lineto {right - 1 - i} {bottom}"]
            elif d == "up":
                s += [f"moveto {left} {bottom - 1 - i}", f"lineto {right} {bottom - 1 - i}"]
            else:
                s += [f"moveto {left} {top + i}", f"lineto {right} {top + i}"]
    g = c["grid"]
    if g > 1:
        s.append(f"pen {rgb(c['gridcolor'])} 1 solid")
        if d == "right":
            x = left
            while x <= left + n:
                s += [f"moveto {x} {top}", f"lineto {x} {bottom}"]
                x += g
        elif d == "left":
            x = right
            while x >= right - n:
                s += [f"moveto {x} {top}", f"lineto {x} {bottom}"]
                x -= g
        elif d == "up":
            y = bottom - 1
            while y >= bottom - n:
                s += [f"moveto {left} {y}", f"lineto {right} {y}"]
                y -= g
        else:
            y = top
            while y <= top + n:
                s += [f"moveto {left} {y}", f"lineto {right} {y}"]
                y += g
    s += frame(c["inner"], left, right, top, bottom, c["margin"])
    s += frame(c["outer"], 0, w, 0, h, c["margin"])
    return "\n".join(s) + "\n"


BASE = dict(w=16, h=14, ml=3, mr=3, mt=3, mb=3, dir="right", value=50, min=0, max=100,
            gradient=False, mapping="stretch", grid=0, gridcolor=0x000000, outer="raised",
            inner="lowered", cmin=0xFF0000, cmax=0x0000FF, back=0xC0C0C0, margin=0xC0C0C0)

CASES = [
    ("RightwardSolidDefaultFrames", dict(back=0x00FFFF)),
    ("LeftwardCoverGridEmbossedEngraved",
     dict(w=18, dir="left", value=70, gradient=True, mapping="cover", grid=3,
          gridcolor=0x00FF00, outer="embossed", inner="engraved", cmin=0x000000, cmax=0xFFFFFF)),
    ("UpwardStretchGridSimpleFrame",
     dict(w=12, h=18, ml=2, mr=2, mt=2, mb=2, dir="up", value=60, gradient=True, grid=4,
          gridcolor=0xFFFFFF, outer="simple", inner="none", cmin=0x0000FF, cmax=0x00FF00)),
    ("DownwardMoveRaisedInnerLoweredOuter",
     dict(w=14, h=18, ml=2, mr=3, mt=1, mb=4, dir="down", value=33, gradient=True,
          mapping="move", outer="lowered", inner="raised", cmin=0xFF0000, cmax=0x00FFFF,
          margin=0x404040)),
    ("ValueFarBeyondMaxFillsTheInnerArea",
     dict(ml=2, mr=5, mt=1, mb=4, value=1e6, gradient=True, mapping="stretch", grid=2)),
    ("ReversedRangeCountsFromMin",
     dict(min=100, max=0, value=25, gradient=True, mapping="cover")),
    ("MarginsBeyondTheSize",
     dict(w=8, h=6, ml=5, mr=6, mt=4, mb=4, value=50, outer="simple", inner="lowered")),
]


def main():
    for name, overrides in CASES:
        c = dict(BASE, **overrides)
        text = subprocess.run([ORACLE, "--text"], input=script(c), capture_output=True,
                              text=True, check=True).stdout
        keys = " ".join(f"{k}={v}" for k, v in c.items())
        print(f"case {name} {keys}")
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
