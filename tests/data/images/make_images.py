#!/usr/bin/env python3
"""Writes the small picture files of the bitmap loading tests (standard library only).

rgb.bmp, rgb-os2.bmp (old 12-byte header), rgb.png and rgb.gif hold the same 3 x 2 picture:
    row 0: red ff0000, green 00ff00, blue 0000ff
    row 1: white ffffff, black 000000, 123456
rgba.png is 2 x 1: (10, 20, 30) opaque and (200, 100, 50) fully transparent.
solid.jpg is 8 x 8 of one colour, ff8000, coded with a quantisation table of ones so the
decoded pixels lie within a few steps of it. huge.png declares 17000 x 17000 grey pixels, more than a bitmap may hold.
corrupt.png has a valid signature and header but no valid picture data; garbage.bin is
random bytes; empty.png has no bytes; truncated.png ends in the middle of its data.
"""
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PIXELS = [[(255, 0, 0), (0, 255, 0), (0, 0, 255)],
          [(255, 255, 255), (0, 0, 0), (0x12, 0x34, 0x56)]]


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


def bmp(pixels):
    h, w = len(pixels), len(pixels[0])
    row_bytes = (w * 3 + 3) // 4 * 4
    rows = b''
    for row in reversed(pixels):  # bottom-up
        line = b''.join(bytes((b, g, r)) for (r, g, b) in row)
        rows += line + b'\0' * (row_bytes - len(line))
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return header + info + rows


def bmp_core(pixels):
    """The old OS/2 variant: a 12-byte header with 16-bit fields."""
    h, w = len(pixels), len(pixels[0])
    row_bytes = (w * 3 + 3) // 4 * 4
    rows = b''
    for row in reversed(pixels):
        line = b''.join(bytes((b, g, r)) for (r, g, b) in row)
        rows += line + b'\0' * (row_bytes - len(line))
    info = struct.pack('<IHHHH', 12, w, h, 1, 24)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return header + info + rows


def png_chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def png(pixels, alpha=None):
    h, w = len(pixels), len(pixels[0])
    colour_type = 6 if alpha else 2
    raw = b''
    for y, row in enumerate(pixels):
        raw += b'\0'
        for x, (r, g, b) in enumerate(row):
            raw += bytes((r, g, b)) + (bytes((alpha[y][x],)) if alpha else b'')
    ihdr = struct.pack('>IIBBBBB', w, h, 8, colour_type, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', ihdr) +
            png_chunk(b'IDAT', zlib.compress(raw)) + png_chunk(b'IEND', b''))


def gif(pixels):
    h, w = len(pixels), len(pixels[0])
    palette = []
    for row in pixels:
        for p in row:
            if p not in palette:
                palette.append(p)
    palette += [(0, 0, 0)] * (8 - len(palette))  # a table of 8 entries, 3-bit indices
    indices = [palette.index(p) for row in pixels for p in row]
    # LZW with a minimum code size of 3: clear = 8, end = 9, codes of 4 bits. A clear
    # code before every pair of pixels keeps the table (and the code size) from growing.
    clear, end, bits = 8, 9, 4
    codes = []
    for i in range(0, len(indices), 2):
        codes += [clear] + indices[i:i + 2]
    codes.append(end)
    acc = nacc = 0
    data = bytearray()
    for c in codes:
        acc |= c << nacc
        nacc += bits
        while nacc >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            nacc -= 8
    if nacc:
        data.append(acc & 0xFF)
    out = b'GIF89a' + struct.pack('<HHBBB', w, h, 0x80 | 0x70 | 0x02, 0, 0)
    out += b''.join(bytes(p) for p in palette)
    out += b'\x2c' + struct.pack('<HHHHB', 0, 0, w, h, 0) + bytes((3,))
    out += bytes((len(data),)) + bytes(data) + b'\0' + b'\x3b'
    return out


# Huffman tables of the JPEG standard (Annex K): luminance DC and AC.
DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
DC_VALS = list(range(12))
AC_BITS = [0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D]
AC_VALS = bytes.fromhex(
    '01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a'
    '25262728292a3435363738393a434445464748494a535455565758595a636465666768696a73747576777879'
    '7a838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9'
    'cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9fa')


def huffman_codes(bits, vals):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[vals[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def jpeg_solid(rgb, size=8):
    r, g, b = rgb
    ycc = [0.299 * r + 0.587 * g + 0.114 * b,
           128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
           128 + 0.5 * r - 0.418688 * g - 0.081312 * b]
    dc_codes = huffman_codes(DC_BITS, DC_VALS)
    ac_codes = huffman_codes(AC_BITS, AC_VALS)
    bitbuf = []

    def put(code, length):
        for i in range(length - 1, -1, -1):
            bitbuf.append((code >> i) & 1)

    blocks = (size // 8) ** 2
    previous = [0, 0, 0]
    for _ in range(blocks):
        for c in range(3):
            # A flat block has only its DC coefficient: 8 times the level shifted value.
            dc = int(round((ycc[c] - 128) * 8))
            diff = dc - previous[c]
            previous[c] = dc
            category = abs(diff).bit_length()
            put(*dc_codes[category])
            if category:
                put(diff if diff > 0 else diff + (1 << category) - 1, category)
            put(*ac_codes[0x00])  # end of block
    bitbuf += [1] * (-len(bitbuf) % 8)
    scan = bytearray()
    for i in range(0, len(bitbuf), 8):
        byte = int(''.join(map(str, bitbuf[i:i + 8])), 2)
        scan.append(byte)
        if byte == 0xFF:
            scan.append(0)

    def segment(marker, payload):
        return bytes((0xFF, marker)) + struct.pack('>H', len(payload) + 2) + payload

    out = b'\xff\xd8'
    out += segment(0xDB, bytes((0,)) + bytes([1] * 64))
    out += segment(0xC0, struct.pack('>BHHB', 8, size, size, 3) +
                   b''.join(bytes((c + 1, 0x11, 0)) for c in range(3)))
    out += segment(0xC4, bytes((0x00,)) + bytes(DC_BITS) + bytes(DC_VALS))
    out += segment(0xC4, bytes((0x10,)) + bytes(AC_BITS) + AC_VALS)
    out += segment(0xDA, bytes((3,)) + b''.join(bytes((c + 1, 0x00)) for c in range(3)) +
                   bytes((0, 63, 0)))
    return out + bytes(scan) + b'\xff\xd9'


def huge_png():
    ihdr = struct.pack('>IIBBBBB', 17000, 17000, 8, 0, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', ihdr) +
            png_chunk(b'IDAT', zlib.compress(b'\0' * 64)) + png_chunk(b'IEND', b''))


def corrupt_png():
    ihdr = struct.pack('>IIBBBBB', 3, 2, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', ihdr) +
            png_chunk(b'IDAT', b'this is not zlib data') + png_chunk(b'IEND', b''))


write('rgb.bmp', bmp(PIXELS))
write('rgb-os2.bmp', bmp_core(PIXELS))
write('rgb.png', png(PIXELS))
write('rgba.png', png([[(10, 20, 30), (200, 100, 50)]], alpha=[[255, 0]]))
write('rgb.gif', gif(PIXELS))
write('solid.jpg', jpeg_solid((255, 128, 0)))
write('huge.png', huge_png())
write('corrupt.png', corrupt_png())
rng = random.Random(7)
write('garbage.bin', bytes(rng.randrange(256) for _ in range(300)))
write('empty.png', b'')
full = png(PIXELS)
write('truncated.png', full[:len(full) - 20])
