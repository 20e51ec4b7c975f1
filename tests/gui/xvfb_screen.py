#!/usr/bin/env python3
"""Checks of the demo window on an Xvfb screen, read from Xvfb's frame buffer file
(XWD format, 32 bits per pixel). WX, WY: the window's client area on the screen.

  xvfb_screen.py silver SCREEN WX WY MIN MAX
      waits (up to 10 s) until the plot's surround shows its wind colour, its surface
      shows "Saddle" (the rainbow's last colour at the top right) and the number of
      silver pixels in its data area lies in MIN..MAX
  xvfb_screen.py same SCREEN WX WY PNG
      waits (up to 10 s) until the client area equals the picture PNG pixel for pixel
  xvfb_screen.py pixel SCREEN WX WY X Y RRGGBB
      waits (up to 10 s) until the client area's pixel (X, Y) has the colour RRGGBB
  xvfb_screen.py differs SCREEN WX WY PNG LEAST
      waits (up to 10 s) until at least LEAST pixels of the client area differ from PNG
  xvfb_screen.py save SCREEN WX WY W H PNG
      writes the W x H pixels of the client area as the picture PNG
"""
import struct
import sys
import time
import zlib


def screen_reader(path, wx, wy):
    data = open(path, "rb").read()
    h = struct.unpack(">25I", data[:100])
    header, order, bpp, bpl, ncolors = h[0], h[7], h[11], h[12], h[19]
    assert bpp == 32, bpp
    base = header + 12 * ncolors
    fmt = "<I" if order == 0 else ">I"

    def pixel(x, y):
        at = base + (wy + y) * bpl + (wx + x) * 4
        return struct.unpack(fmt, data[at:at + 4])[0] & 0xFFFFFF

    return pixel


def read_png(path):
    """Rows of 0xRRGGBB of an 8-bit RGB or RGBA picture without interlacing."""
    raw = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(raw):
        n, kind = struct.unpack(">I4s", raw[pos:pos + 8])
        body = raw[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    step = 3 if colour == 2 else 4
    packed = zlib.decompress(idat)
    rows, prev, at = [], bytearray(width * step), 0
    for _ in range(height):
        kind, line = packed[at], bytearray(packed[at + 1:at + 1 + width * step])
        at += 1 + width * step
        for k in range(len(line)):
            a = line[k - step] if k >= step else 0
            b = prev[k]
            c = prev[k - step] if k >= step else 0
            if kind == 1:
                line[k] = (line[k] + a) & 255
            elif kind == 2:
                line[k] = (line[k] + b) & 255
            elif kind == 3:
                line[k] = (line[k] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[k] = (line[k] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([(line[x] << 16) | (line[x + 1] << 8) | line[x + 2]
                     for x in range(0, len(line), step)])
        prev = line
    return rows


def silver(path, wx, wy, lo, hi):
    for _ in range(100):
        pixel = screen_reader(path, wx, wy)
        surround = pixel(5, 175)
        # "Saddle" far above IsoHigh at the top right takes the rainbow's last colour.
        surface = pixel(540, 200)
        count = sum(pixel(x, y) == 0xC0C0C0 for y in range(196, 516) for x in range(42, 522))
        if surround == 0xC0DCC0 and surface == 0x400000 and lo <= count <= hi:
            print("silver pixels in the plot:", count)
            return 0
        time.sleep(0.1)
    print("surround %06X, surface %06X, silver pixels %d, wanted %d..%d" %
          (surround, surface, count, lo, hi))
    return 1


def same(path, wx, wy, png):
    rows = read_png(png)
    for _ in range(100):
        pixel = screen_reader(path, wx, wy)
        differing = [(x, y) for y, row in enumerate(rows) for x, value in enumerate(row)
                     if pixel(x, y) != value]
        if not differing:
            print("the window equals the picture, %d x %d" % (len(rows[0]), len(rows)))
            return 0
        time.sleep(0.1)
    print("%d pixels differ from the picture, the first at %s" % (len(differing), differing[:5]))
    return 1


def differs(path, wx, wy, png, least):
    rows = read_png(png)
    for _ in range(100):
        pixel = screen_reader(path, wx, wy)
        count = 0
        for y, row in enumerate(rows):
            count += sum(pixel(x, y) != value for x, value in enumerate(row))
            if count >= least:
                print("the window differs from the picture")
                return 0
        time.sleep(0.1)
    print("only %d pixels differ from the picture, wanted %d" % (count, least))
    return 1


def save(path, wx, wy, width, height, png):
    pixel = screen_reader(path, wx, wy)
    raw = b"".join(b"\x00" + b"".join(pixel(x, y).to_bytes(3, "big") for x in range(width))
                   for y in range(height))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(png, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" +
                  chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    return 0


def pixel_is(path, wx, wy, x, y, colour):
    for _ in range(100):
        value = screen_reader(path, wx, wy)(x, y)
        if value == colour:
            return 0
        time.sleep(0.1)
    print("pixel (%d, %d) is %06X, wanted %06X" % (x, y, value, colour))
    return 1


if __name__ == "__main__":
    command, screen, wx, wy = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    if command == "silver":
        sys.exit(silver(screen, wx, wy, int(sys.argv[5]), int(sys.argv[6])))
    if command == "same":
        sys.exit(same(screen, wx, wy, sys.argv[5]))
    if command == "pixel":
        sys.exit(pixel_is(screen, wx, wy, int(sys.argv[5]), int(sys.argv[6]),
                          int(sys.argv[7], 16)))
    if command == "save":
        sys.exit(save(screen, wx, wy, int(sys.argv[5]), int(sys.argv[6]), sys.argv[7]))
    if command == "differs":
        sys.exit(differs(screen, wx, wy, sys.argv[5], int(sys.argv[6])))
    sys.exit("unknown command " + command)
