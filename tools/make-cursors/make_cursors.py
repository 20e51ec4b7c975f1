#!/usr/bin/env python3
"""Draws the four mouse cursors of the charts as 32 x 32 PNG files in resources/cursors/.

CURHAND   an open hand (panning), hot spot in the palm
CURZOOMW  a magnifier with a small frame (zoom to a window)
CURZOOMP  a magnifier with a plus (zoom to a window placed by its centre)
CURZOOMD  a magnifier with up and down arrows (zoom by dragging)

Each file keeps its hot spot in a "hotspot" text chunk ("x,y"), which the Qt host
reads. Black outlines on white fill, the rest transparent. Run from anywhere:
    python3 tools/make-cursors/make_cursors.py
"""
import os
import struct
import zlib

SIZE = 32
CLEAR, BLACK, WHITE = (0, 0, 0, 0), (0, 0, 0, 255), (255, 255, 255, 255)


class Image:
    def __init__(self):
        self.px = [[CLEAR] * SIZE for _ in range(SIZE)]

    def set(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):  # inclusive
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def outlined_rect(self, x0, y0, x1, y1):
        self.rect(x0, y0, x1, y1, BLACK)
        self.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, WHITE)

    def disc(self, cx, cy, r, c):
        for y in range(SIZE):
            for x in range(SIZE):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def png(self, hotspot):
        raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        return (b"\x89PNG\r\n\x1a\n"
                + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
                + chunk(b"tEXt", b"hotspot\0" + ("%d,%d" % hotspot).encode())
                + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def hand():
    img = Image()
    for x0 in (9, 13, 17, 21):  # four fingers
        img.outlined_rect(x0, 4 if x0 in (13, 17) else 6, x0 + 4, 18)
    img.outlined_rect(4, 14, 9, 20)  # thumb
    img.outlined_rect(8, 15, 25, 27)  # palm
    img.rect(10, 16, 24, 18, WHITE)  # joins fingers and palm
    return img, (16, 16)


def magnifier():
    img = Image()
    img.rect(17, 17, 19, 19, BLACK)
    for i in range(9):  # handle
        img.rect(18 + i, 18 + i, 21 + i, 21 + i, BLACK)
    img.disc(12, 12, 10, BLACK)
    img.disc(12, 12, 8, WHITE)
    return img


def zoom_window():
    img = magnifier()
    img.rect(8, 8, 16, 8, BLACK)
    img.rect(8, 16, 16, 16, BLACK)
    img.rect(8, 8, 8, 16, BLACK)
    img.rect(16, 8, 16, 16, BLACK)
    return img, (12, 12)


def zoom_position():
    img = magnifier()
    img.rect(8, 11, 16, 13, BLACK)
    img.rect(11, 8, 13, 16, BLACK)
    return img, (12, 12)


def zoom_drag():
    img = magnifier()
    img.rect(12, 6, 12, 18, BLACK)
    for i in range(4):  # arrow heads
        img.rect(12 - i, 6 + i, 12 + i, 6 + i, BLACK)
        img.rect(12 - i, 18 - i, 12 + i, 18 - i, BLACK)
    return img, (12, 12)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                       "resources", "cursors")
    os.makedirs(out, exist_ok=True)
    for name, make in (("CURHAND", hand), ("CURZOOMW", zoom_window),
                       ("CURZOOMP", zoom_position), ("CURZOOMD", zoom_drag)):
        img, hotspot = make()
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(img.png(hotspot))


if __name__ == "__main__":
    main()
