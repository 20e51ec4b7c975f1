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

More readable variants (their pixels are listed in bitmap_io_test.cpp):
    rgb-4bit.bmp, rgb-8bit.bmp (palettes), rgb-topdown.bmp (negative height),
    rgb-32bit.bmp, rgb-32bit-fields.bmp (masks in an unusual order), rgb-565.bmp,
    grey-1bit.png, grey-alpha.png, palette-trns.png, rgb-16bit.png, rgb-interlaced.png,
    grey.jpg, cmyk.jpg (Adobe's inverted CMYK), progressive.jpg and scans-500.jpg (grey
    0x91 in 2 and 500 scans), gradient.gif (64 x 64, codes growing to 12 bits),
    interlaced.gif (2 x 5),
    placed.gif (a 2 x 2 image with a transparent pixel at (1, 1) of a 4 x 3 screen).
Damaged or oversized files, each refused:
    bad-huffman.jpg: solid.jpg with the 16 code counts of its first Huffman table 255;
    scans-501.jpg (one scan more than the reader takes);
    huge.jpg (62741 x 3183), huge.gif (8199 x 16506 screen), huge-image.gif (3 x 2
    screen, 8199 x 16506 image), wide.png (2^31 - 1 x 1 of 16-bit RGBA, whose rows alone
    would take 16 GiB); bad-crc.png (IDAT checksum wrong), bad-deflate.png
    (a damaged deflate stream under correct checksums); code-size.gif (LZW code size 12),
    lzw-past-table.gif (a code beyond the string table); tall.bmp (height 2^31 - 1),
    tall-topdown.bmp (height -2^31), negative-width.bmp.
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


def gif_codes(indices, clear=8, end=9, bits=4):
    """LZW codes of 4 bits with a clear code before every pair of pixels, so that the
    table (and the code size) never grows, packed into bytes."""
    codes = []
    for i in range(0, len(indices), 2):
        codes += [clear] + indices[i:i + 2]
    codes.append(end)
    return pack_codes(codes, bits)


def pack_codes(codes, bits):
    return pack_coded([(c, bits) for c in codes])


def pack_coded(pairs):
    """(code, width) pairs packed into bytes, the first code in the lowest bits."""
    acc = nacc = 0
    data = bytearray()
    for code, width in pairs:
        acc |= code << nacc
        nacc += width
        while nacc >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            nacc -= 8
    if nacc:
        data.append(acc & 0xFF)
    return bytes(data)


def gif_file(screen, palette, images, background=0, code_size=3):
    """images: (left, top, width, height, data, interlaced, transparent index or None)."""
    w, h = screen
    table_bits = len(palette).bit_length() - 2  # 2 ** (table_bits + 1) entries
    out = b'GIF89a' + struct.pack('<HHBBB', w, h, 0x80 | 0x70 | table_bits, background, 0)
    out += b''.join(bytes(p) for p in palette)
    for (left, top, iw, ih, data, interlaced, transparent) in images:
        if transparent is not None:
            out += b'\x21\xf9\x04' + struct.pack('<BHB', 1, 0, transparent) + b'\0'
        out += b'\x2c' + struct.pack('<HHHHB', left, top, iw, ih, 0x40 if interlaced else 0)
        out += bytes((code_size,))
        for i in range(0, len(data), 255):
            chunk = data[i:i + 255]
            out += bytes((len(chunk),)) + chunk
        out += b'\0'
    return out + b'\x3b'


def lzw_encode(indices, code_size):
    """Plain LZW as GIF codes it: the table grows and the codes widen up to 12 bits, with
    a clear code when the table is full."""
    clear, end = 1 << code_size, (1 << code_size) + 1
    bits, next_code = code_size + 1, clear + 2
    table = {(i,): i for i in range(clear)}
    out = []  # (code, width) pairs

    def emit(code):
        out.append((code, bits))

    emit(clear)
    current = ()
    for p in indices:
        candidate = current + (p,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << bits) and bits < 12:
                bits += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            bits, next_code = code_size + 1, clear + 2
        current = (p,)
    emit(table[current])
    emit(end)
    return pack_coded(out)


def gif(pixels):
    h, w = len(pixels), len(pixels[0])
    palette = []
    for row in pixels:
        for p in row:
            if p not in palette:
                palette.append(p)
    palette += [(0, 0, 0)] * (8 - len(palette))  # a table of 8 entries, 3-bit indices
    indices = [palette.index(p) for row in pixels for p in row]
    return gif_file((w, h), palette, [(0, 0, w, h, gif_codes(indices), False, None)])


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


def jpeg_flat(levels, size=8, width=None, height=None, adobe=False):
    """A JPEG of one flat colour given as one level per component (0..255 each)."""
    width = width or size
    height = height or size
    dc_codes = huffman_codes(DC_BITS, DC_VALS)
    ac_codes = huffman_codes(AC_BITS, AC_VALS)
    bitbuf = []

    def put(code, length):
        for i in range(length - 1, -1, -1):
            bitbuf.append((code >> i) & 1)

    n = len(levels)
    blocks = (size // 8) ** 2
    previous = [0] * n
    for _ in range(blocks):
        for c in range(n):
            # A flat block has only its DC coefficient: 8 times the level shifted value.
            dc = int(round((levels[c] - 128) * 8))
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
    if adobe:  # Adobe's marker, colour transform 0: the components are C, M, Y, K as stored
        out += segment(0xEE, b'Adobe' + struct.pack('>HHHB', 100, 0, 0, 0))
    out += segment(0xDB, bytes((0,)) + bytes([1] * 64))
    out += segment(0xC0, struct.pack('>BHHB', 8, height, width, n) +
                   b''.join(bytes((c + 1, 0x11, 0)) for c in range(n)))
    out += segment(0xC4, bytes((0x00,)) + bytes(DC_BITS) + bytes(DC_VALS))
    out += segment(0xC4, bytes((0x10,)) + bytes(AC_BITS) + AC_VALS)
    out += segment(0xDA, bytes((n,)) + b''.join(bytes((c + 1, 0x00)) for c in range(n)) +
                   bytes((0, 63, 0)))
    return out + bytes(scan) + b'\xff\xd9'


def jpeg_progressive_grey(level, scans):
    """An 8 x 8 grey progressive JPEG: the DC coefficient halved in a first scan, then its
    last bit in scans - 1 refinement scans (all but the first repeat what is known)."""
    dc_codes = huffman_codes(DC_BITS, DC_VALS)
    dc = int(round((level - 128) * 8))
    first = dc >> 1
    category = abs(first).bit_length()
    bits = []
    for i in range(dc_codes[category][1] - 1, -1, -1):
        bits.append((dc_codes[category][0] >> i) & 1)
    value = first if first > 0 else first + (1 << category) - 1
    bits += [(value >> i) & 1 for i in range(category - 1, -1, -1)]
    bits += [1] * (-len(bits) % 8)
    first_scan = bytes(int(''.join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))
    refinement = bytes((((dc & 1) << 7) | 0x7F,))  # one bit, then padding ones

    def segment(marker, payload):
        return bytes((0xFF, marker)) + struct.pack('>H', len(payload) + 2) + payload

    def sos(ah, al):
        return segment(0xDA, bytes((1, 1, 0x00, 0, 0, (ah << 4) | al)))

    out = b'\xff\xd8' + segment(0xDB, bytes((0,)) + bytes([1] * 64))
    out += segment(0xC2, struct.pack('>BHHB', 8, 8, 8, 1) + bytes((1, 0x11, 0)))
    out += segment(0xC4, bytes((0x00,)) + bytes(DC_BITS) + bytes(DC_VALS))
    out += sos(0, 1) + first_scan
    out += (sos(1, 0) + refinement) * (scans - 1)
    return out + b'\xff\xd9'


def jpeg_solid(rgb, size=8, width=None, height=None):
    r, g, b = rgb
    ycc = [0.299 * r + 0.587 * g + 0.114 * b,
           128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
           128 + 0.5 * r - 0.418688 * g - 0.081312 * b]
    return jpeg_flat(ycc, size, width, height)


def bmp_custom(pixels, bits, palette=None, masks=None, top_down=False, filler=0):
    """BMP of the Windows header: a palette (1, 4, 8 bits), B, G, R bytes (24), B, G, R and a
    filler byte (32) or channel masks (16, 32)."""
    h, w = len(pixels), len(pixels[0])
    row_bytes = (w * bits + 31) // 32 * 4
    rows = b''
    for row in (pixels if top_down else list(reversed(pixels))):
        if palette:
            value = 0
            for p in row:
                value = (value << bits) | palette.index(p)
            nbits = w * bits
            line = (value << (-nbits % 8)).to_bytes((nbits + 7) // 8, 'big')
        elif bits == 24:
            line = b''.join(bytes((b, g, r)) for (r, g, b) in row)
        elif bits == 32 and not masks:
            line = b''.join(bytes((b, g, r, filler)) for (r, g, b) in row)
        else:
            line = b''
            for (r, g, b) in row:
                value = 0
                for level, mask in zip((r, g, b), masks):
                    width = bin(mask).count('1')
                    shift = (mask & -mask).bit_length() - 1
                    value |= (level >> (8 - width)) << shift
                line += value.to_bytes(bits // 8, 'little')
        rows += line + b'\0' * (row_bytes - len(line))
    colours = b''.join(bytes((b, g, r, 0)) for (r, g, b) in palette) if palette else b''
    extra = struct.pack('<III', *masks) if masks else b''
    compression = 3 if masks else 0
    info = struct.pack('<IiiHHIIiiII', 40, w, -h if top_down else h, 1, bits, compression,
                       len(rows), 2835, 2835, len(palette) if palette else 0, 0)
    offset = 14 + len(info) + len(extra) + len(colours)
    header = struct.pack('<2sIHHI', b'BM', offset + len(rows), 0, 0, offset)
    return header + info + extra + colours + rows


def bmp_with_size(width, height):
    """rgb.bmp with other declared dimensions: the file holds only its 2 rows."""
    data = bytearray(bmp(PIXELS))
    struct.pack_into('<ii', data, 18, width, height)
    return bytes(data)


def png_raw(width, height, bit_depth, colour_type, raw, extra=b'', interlace=0):
    ihdr = struct.pack('>IIBBBBB', width, height, bit_depth, colour_type, 0, 0, interlace)
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', ihdr) + extra +
            png_chunk(b'IDAT', zlib.compress(raw)) + png_chunk(b'IEND', b''))


def png_interlaced(pixels):
    """8-bit RGB in the seven passes of Adam7."""
    h, w = len(pixels), len(pixels[0])
    raw = b''
    for (x0, y0, dx, dy) in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4),
                             (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)):
        for y in range(y0, h, dy):
            xs = range(x0, w, dx)
            if len(xs) == 0:
                continue
            raw += b'\0' + b''.join(bytes(pixels[y][x]) for x in xs)
    return png_raw(w, h, 8, 2, raw, interlace=1)


def png_damaged_crc(data):
    """The last byte of the IDAT chunk's checksum inverted."""
    at = data.index(b'IDAT') - 4
    length = struct.unpack('>I', data[at:at + 4])[0]
    crc_end = at + 12 + length
    return data[:crc_end - 1] + bytes((data[crc_end - 1] ^ 0xFF,)) + data[crc_end:]


def png_damaged_deflate(pixels):
    """A deflate stream declaring a block type that does not exist, with every checksum
    of the file correct."""
    raw = b''.join(b'\0' + b''.join(bytes(p) for p in row) for row in pixels)
    stream = bytearray(zlib.compress(raw, 0))  # stored blocks: byte 2 is the block header
    stream[2] = 0x07  # final block of type 3, which is reserved
    h, w = len(pixels), len(pixels[0])
    ihdr = struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', ihdr) +
            png_chunk(b'IDAT', bytes(stream)) + png_chunk(b'IEND', b''))


def jpeg_bad_huffman():
    data = bytearray(jpeg_solid((255, 128, 0)))
    at = data.index(b'\xff\xc4') + 5  # marker, length, table class and number
    data[at:at + 16] = bytes([255] * 16)
    return bytes(data)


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

# Readable variants.
RGB_PALETTE = [p for row in PIXELS for p in row]
write('rgb-4bit.bmp', bmp_custom(PIXELS, 4, palette=RGB_PALETTE))
write('rgb-8bit.bmp', bmp_custom(PIXELS, 8, palette=RGB_PALETTE))
write('rgb-topdown.bmp', bmp_custom(PIXELS, 24, top_down=True))
write('rgb-32bit.bmp', bmp_custom(PIXELS, 32, filler=0xAB))
write('rgb-32bit-fields.bmp', bmp_custom(PIXELS, 32, masks=(0x0000FF00, 0x00FF0000, 0xFF000000)))
write('rgb-565.bmp', bmp_custom(PIXELS, 16, masks=(0xF800, 0x07E0, 0x001F)))
# Grey 1 bit: 1 0 1 / 0 1 1; grey + alpha: (0x40, 0xFF) (0xC0, 0x00).
write('grey-1bit.png', png_raw(3, 2, 1, 0, b'\0' + bytes((0b10100000,)) +
                               b'\0' + bytes((0b01100000,))))
write('grey-alpha.png', png_raw(2, 1, 8, 4, b'\0' + bytes((0x40, 0xFF, 0xC0, 0x00))))
# Palette red, green, blue with green transparent: pixels 0 1 2 / 2 1 0.
write('palette-trns.png',
      png_raw(3, 2, 8, 3, b'\0' + bytes((0, 1, 2)) + b'\0' + bytes((2, 1, 0)),
              extra=png_chunk(b'PLTE', bytes((255, 0, 0, 0, 255, 0, 0, 0, 255))) +
              png_chunk(b'tRNS', bytes((255, 0, 255)))))
# 16 bits per sample: (0x1234, 0xABCD, 0x00FF) and (0xFF00, 0x0001, 0x8080).
write('rgb-16bit.png', png_raw(2, 1, 16, 2, b'\0' + bytes.fromhex('1234abcd00ffff0000018080')))
write('rgb-interlaced.png', png_interlaced(PIXELS))
write('grey.jpg', jpeg_flat([0x80]))
write('cmyk.jpg', jpeg_flat([255, 127, 0, 255], adobe=True))
write('progressive.jpg', jpeg_progressive_grey(0x91, 2))
write('scans-500.jpg', jpeg_progressive_grey(0x91, 500))
TALL = [[(255, 0, 0), (0, 255, 0)], [(0, 0, 255), (255, 255, 255)], [(0, 0, 0), (255, 0, 0)],
        [(0, 255, 0), (0, 0, 255)], [(255, 255, 255), (0, 0, 0)]]
GIF_PALETTE = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0),
               (0x12, 0x34, 0x56), (0x65, 0x43, 0x21), (0, 0, 0)]
tall_rows = [[GIF_PALETTE.index(p) for p in row] for row in TALL]
interlaced_rows = [tall_rows[y] for y in (0, 4, 2, 1, 3)]
write('interlaced.gif', gif_file((2, 5), GIF_PALETTE,
                                 [(0, 0, 2, 5, gif_codes(sum(interlaced_rows, [])), True, None)]))
# Screen 4 x 3 in colour 6; the image at (1, 1): 0 1 / 2 5, index 5 transparent.
write('placed.gif', gif_file((4, 3), GIF_PALETTE, [(1, 1, 2, 2, gif_codes([0, 1, 2, 5]), False, 5)],
                             background=6))

# 64 x 64 of 256 colours, index (x * 7 + y * 13) mod 256 showing (i, 255 - i, 3i mod 256),
# with the table growing and the codes widening from 9 to 12 bits.
GRADIENT_PALETTE = [(i, 255 - i, (3 * i) % 256) for i in range(256)]
gradient = [(x * 7 + y * 13) % 256 for y in range(64) for x in range(64)]
write('gradient.gif', gif_file((64, 64), GRADIENT_PALETTE,
                               [(0, 0, 64, 64, lzw_encode(gradient, 8), False, None)], code_size=8))

# Damaged or oversized files.
write('bad-huffman.jpg', jpeg_bad_huffman())
write('scans-501.jpg', jpeg_progressive_grey(0x91, 501))
write('huge.jpg', jpeg_solid((255, 128, 0), width=62741, height=3183))
rgb_indices = [GIF_PALETTE.index(p) for row in PIXELS for p in row]
write('huge.gif', gif_file((8199, 16506), GIF_PALETTE,
                           [(0, 0, 3, 2, gif_codes(rgb_indices), False, None)]))
write('huge-image.gif', gif_file((3, 2), GIF_PALETTE,
                                 [(0, 0, 8199, 16506, gif_codes(rgb_indices), False, None)]))
write('bad-crc.png', png_damaged_crc(png(PIXELS)))
write('wide.png', png_raw(0x7FFFFFFF, 1, 16, 6, b'\0' * 64))
write('bad-deflate.png', png_damaged_deflate(PIXELS))
write('code-size.gif', gif_file((3, 2), GIF_PALETTE,
                                [(0, 0, 3, 2, gif_codes(rgb_indices), False, None)], code_size=12))
# After a clear code the next free code is 10; code 14 names a string not yet defined.
write('lzw-past-table.gif', gif_file((3, 2), GIF_PALETTE,
                                     [(0, 0, 3, 2, pack_codes([8, 0, 14, 2, 3, 4, 9], 4),
                                       False, None)]))
write('tall.bmp', bmp_with_size(3, 0x7FFFFFFF))
write('tall-topdown.bmp', bmp_with_size(3, -0x80000000))
write('negative-width.bmp', bmp_with_size(-3, 2))
