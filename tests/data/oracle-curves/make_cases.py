#!/usr/bin/env python3
"""Draws random ellipses and arcs with the GDI oracle and writes the expected pixels.

usage: make_cases.py ORACLE SEED COUNT KIND > FILE   (KIND: ellipse or arc)

Each case is the script (size, pen, brush and one or two shapes, in the oracle's
language) followed by the resulting picture: a palette line and one line of
characters per row. Cases where the oracle fails, or paints outside the shapes' boxes
widened by the pen (a fault of the oracle's region code with very narrow ellipses), are
left out.
"""
import random
import subprocess
import sys

oracle, seed, count, kind = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
rng = random.Random(seed)
STYLES = ['solid', 'solid', 'dash', 'dot', 'dashdot', 'dashdotdot', 'null', 'insideframe']
MODES = ['copy', 'copy', 'xor', 'merge', 'notxor', 'mask']
LETTERS = '.abcdefghijklmnopqrstuvwxyz0123456789'

written = 0
while written < count:
    W, H = rng.randint(4, 18), rng.randint(4, 18)
    bg = rng.choice(['ffffff', '000000', '336699'])
    width = rng.choice([1, 1, 1, 0, 2, 3, 4, 5])
    lines = [f'size {W} {H} 0x{bg}',
             f'pen 0x{rng.randrange(1 << 24):06x} {width} {rng.choice(STYLES)} {rng.choice(MODES)}',
             f'brush 0x{rng.randrange(1 << 24):06x} {rng.choice(["solid", "solid", "clear"])}']
    boxes = []
    for _ in range(rng.randint(1, 2)):
        size = rng.choice([2, 4, 8, 14, 24])
        l, t = rng.randint(-size, W), rng.randint(-size, H)
        r, b = l + rng.randint(-size, size), t + rng.randint(-size, size)
        boxes.append((min(l, r), min(t, b), max(l, r), max(t, b)))
        if kind == 'ellipse':
            lines.append(f'ellipse {l} {t} {r} {b}')
        else:
            pts = [rng.randint(-size - 4, max(W, H) + size + 4) for _ in range(4)]
            if rng.random() < 0.15:
                pts[2:] = pts[:2]
            lines.append(f'arc {l} {t} {r} {b} ' + ' '.join(map(str, pts)))
    script = '\n'.join(lines) + '\n'
    run = subprocess.run([oracle, '--text'], input=script, capture_output=True, text=True)
    if run.returncode != 0:
        continue
    rows = [r.split() for r in run.stdout.splitlines() if not r.startswith('#')][1:]
    reach = width + 2
    stray = any(px != bg and not any(l - reach <= x < r + reach and t - reach <= y < b + reach
                                     for (l, t, r, b) in boxes)
                for y, row in enumerate(rows) for x, px in enumerate(row))
    if stray:
        continue
    palette = {bg: '.'}
    for row in rows:
        for px in row:
            if px not in palette:
                palette[px] = LETTERS[len(palette)]
    print('case')
    print(script, end='')
    print('palette ' + ' '.join(f'{c}={px}' for px, c in palette.items()))
    for row in rows:
        print('row ' + ''.join(palette[px] for px in row))
    print('end')
    written += 1
