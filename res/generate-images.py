#!/usr/bin/env python3
"""Draws the toolbar bitmap (Toolbar.bmp: nine 16x15 buttons, 8-bit with a colour table, so that
the toolbar can map its grays to the system's button colours) and the main icon (Tarvolen.ico:
16, 32 and 48 pixels, 32-bit with alpha). Run from anywhere; writes next to this file."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# Colour table of the toolbar bitmap: black, the grays and white are mapped to the button colours.
PALETTE = {
    '.': (192, 192, 192),  # button face
    'k': (0, 0, 0),
    'g': (128, 128, 128),
    'w': (255, 255, 255),
    'y': (255, 255, 0),
    'o': (128, 128, 0),
    'b': (0, 0, 255),
    'n': (0, 0, 128),
    'r': (255, 0, 0),
    'm': (128, 0, 0),
    'c': (0, 255, 255),
    't': (0, 128, 128),
    'l': (0, 255, 0),
    'G': (0, 128, 0),
    'p': (255, 0, 255),
    'v': (128, 0, 128),
}

# One picture per button, left to right: New, Open, Save, Cut, Copy, Paste, Non-translated,
# Print, About. 15 rows of 16 pixels each.
BUTTONS = [
    [  # New: a blank page with a folded corner
        "................",
        "...kkkkkkkk.....",
        "...kwwwwwwkk....",
        "...kwwwwwwkwk...",
        "...kwwwwwwkwwk..",
        "...kwwwwwwkkkkk.",
        "...kwwwwwwwwwwk.",
        "...kwwwwwwwwwwk.",
        "...kwwwwwwwwwwk.",
        "...kwwwwwwwwwwk.",
        "...kwwwwwwwwwwk.",
        "...kwwwwwwwwwwk.",
        "...kwwwwwwwwwwk.",
        "...kkkkkkkkkkkk.",
        "................",
    ],
    [  # Open: an opened folder
        "................",
        "...........kkk..",
        "..........k...kk",
        "...............k",
        ".kkkk.........kk",
        "kyyyykkkkkkk....",
        "kywywywywywk....",
        "kwywywkkkkkkkkkk",
        "kywykoooooooooko",
        "kwykoooooooooko.",
        "kykoooooooooko..",
        "kkoooooooooko...",
        "kkkkkkkkkkkk....",
        "................",
        "................",
    ],
    [  # Save: a floppy disk
        "................",
        ".kkkkkkkkkkkkkk.",
        ".knnkwwwwwwkgnk.",
        ".knnkwwwwwwknnk.",
        ".knnkwwwwwwknnk.",
        ".knnkwwwwwwknnk.",
        ".knnnkkkkkknnnk.",
        ".knnnnnnnnnnnnk.",
        ".knnkkkkkkkknnk.",
        ".knnk..kk..knnk.",
        ".knnk..kk..knnk.",
        ".knnk..kk..knnk.",
        "..kkkkkkkkkkkkk.",
        "................",
        "................",
    ],
    [  # Cut: scissors
        "................",
        "....k.....k.....",
        "....k.....k.....",
        "....kk...kk.....",
        ".....k...k......",
        ".....kk.kk......",
        "......kkk.......",
        ".......k........",
        "......nkn.......",
        "....nnn.nnn.....",
        "...n..n.n..n....",
        "...n..n.n..n....",
        "...n..n.n..n....",
        "....nn...nn.....",
        "................",
    ],
    [  # Copy: two pages, one over the other
        "kkkkkkk.........",
        "kwwwwwkk........",
        "kwkkkwkwk.......",
        "kwwwwwkkkk......",
        "kwkkkkkkkkkkk...",
        "kwwwwkwwwwwkkk..",
        "kwkkkkwkkkwkwk..",
        "kwwwwkwwwwwkkkk.",
        "kwkkkkwkkkkkwwk.",
        "kwwwwkwwwwwwwwk.",
        "kkkkkkwkkkkkkwk.",
        ".....kwwwwwwwwk.",
        ".....kwkkkkkkwk.",
        ".....kwwwwwwwwk.",
        ".....kkkkkkkkkk.",
    ],
    [  # Paste: a clipboard with a page on it
        ".....kkkk.......",
        ".kkkkyyyykkkk...",
        "kooookkkkooook..",
        "kooooooooooook..",
        "kooookkkkkkkkkk.",
        "kooookwwwwwwwkwk",
        "kooookwkkkkkwkkk",
        "kooookwwwwwwwwwk",
        "kooookwkkkkkkkwk",
        "kooookwwwwwwwwwk",
        "kooookwkkkkkkkwk",
        "kooookwwwwwwwwwk",
        ".kkkkkwkkkkkkkwk",
        ".....kwwwwwwwwwk",
        ".....kkkkkkkkkkk",
    ],
    [  # Non-translated: a funnel (show only some entries) over a red mark
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kwwwwwwwwwwwwk.",
        "..kbbbbbbbbbbk..",
        "...kbbbbbbbbk...",
        "....kbbbbbbk....",
        ".....kbbbbk.....",
        "......kbbk......",
        "......kbbk......",
        "......kbbk..rr..",
        "......kbbk.rrrr.",
        "......kbbk.rrrr.",
        "......kkkk..rr..",
        "................",
        "................",
    ],
    [  # Print: a printer with a sheet
        "................",
        "....kkkkkkkk....",
        "....kwwwwwwk....",
        "....kwkkkkwk....",
        "....kwwwwwwk....",
        "..kkkkkkkkkkkk..",
        ".k............k.",
        ".kwwwwwwwwwwwwk.",
        ".k.........lG.k.",
        ".kggggggggggggk.",
        ".kkkkkkkkkkkkkk.",
        "....kwwwwwwk....",
        "....kwkkkkwk....",
        "....kkkkkkkk....",
        "................",
    ],
    [  # About: a question mark in a speech bubble
        "................",
        "....kkkkkkk.....",
        "..kkwwwwwwwkk...",
        ".kwwwnnnnnwwwk..",
        ".kwwnnwwwnnwwk..",
        "kwwwwwwwwnnwwwk.",
        "kwwwwwwwnnwwwwk.",
        "kwwwwwwnnwwwwwk.",
        ".kwwwwwnnwwwwk..",
        ".kwwwwwwwwwwwk..",
        "..kkwwwnnwwkk...",
        "....kkwnnkk.....",
        "......kwk.......",
        ".......kk.......",
        "................",
    ],
]

W, H = 16, 15


def write_toolbar(path):
    keys = list(PALETTE.keys())
    width = W * len(BUTTONS)
    stride = (width + 3) & ~3
    rows = []
    for y in range(H - 1, -1, -1):  # bottom-up
        row = bytearray()
        for pic in BUTTONS:
            line = pic[y]
            assert len(line) == W and len(pic) == H, (pic, y)
            row.extend(keys.index(ch) for ch in line)
        row.extend(b'\0' * (stride - width))
        rows.append(bytes(row))
    pixels = b''.join(rows)
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE.values())
    table += b'\0' * (4 * (256 - len(PALETTE)))
    header = struct.pack('<IiiHHIIiiII', 40, width, H, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    offset = 14 + len(header) + len(table)
    filehdr = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(filehdr + header + table + pixels)


# --- the icon: two overlapping speech bubbles (one language answering another) ---

def inside_round_rect(x, y, l, t, r, b, rad):
    if x < l or x > r or y < t or y > b:
        return False
    cx = min(max(x, l + rad), r - rad)
    cy = min(max(y, t + rad), b - rad)
    return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (x - q[0]) * (p[1] - q[1]) - (p[0] - q[0]) * (y - q[1])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def bubble(l, t, r, b, tail):
    rad = (b - t) * 0.28
    def test(x, y):
        return inside_round_rect(x, y, l, t, r, b, rad) or inside_triangle(x, y, *tail)
    return test


BACK = bubble(0.03, 0.05, 0.70, 0.55, ((0.14, 0.50), (0.30, 0.50), (0.10, 0.70)))
FRONT = bubble(0.30, 0.38, 0.97, 0.86, ((0.70, 0.80), (0.86, 0.80), (0.90, 0.99)))
BLUE = (32, 96, 200)
BLUE_EDGE = (16, 48, 120)
ORANGE = (240, 140, 20)
ORANGE_EDGE = (150, 80, 0)
WHITE = (255, 255, 255)


def text_lines(x, y, l, t, r, b, n, width_left):
    """Horizontal white bars standing for lines of text inside the box."""
    h = (b - t)
    for i in range(n):
        top = t + h * (0.22 + i * 0.30)
        bot = top + h * 0.14
        right = r - (r - l) * (0.18 if i < n - 1 else width_left)
        if top <= y <= bot and l + (r - l) * 0.16 <= x <= right:
            return True
    return False


def shade(x, y):
    """RGBA of one point of the unit square."""
    def edge(test, d):
        return any(not test(x + dx, y + dy) for dx, dy in ((d, 0), (-d, 0), (0, d), (0, -d)))
    if FRONT(x, y):
        if edge(FRONT, 0.035):
            return ORANGE_EDGE + (255,)
        if text_lines(x, y, 0.30, 0.38, 0.97, 0.86, 2, 0.45):
            return WHITE + (255,)
        return ORANGE + (255,)
    if BACK(x, y):
        if edge(BACK, 0.035):
            return BLUE_EDGE + (255,)
        if text_lines(x, y, 0.03, 0.05, 0.70, 0.45, 2, 0.40):
            return WHITE + (255,)
        return BLUE + (255,)
    return (0, 0, 0, 0)


def render(size, samples=4):
    img = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = shade((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = samples * samples
            a = acc[3] / n
            if a > 0:
                row.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(a)))
            else:
                row.append((0, 0, 0, 0))
        img.append(row)
    return img


def icon_image(size):
    img = render(size)
    xor = bytearray()
    for row in reversed(img):
        for r, g, b, a in row:
            xor.extend((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(img):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask.extend(bits)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def write_icon(path, sizes=(16, 32, 48)):
    images = [icon_image(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, 'wb') as f:
        f.write(out + b''.join(images))


if __name__ == '__main__':
    write_toolbar(os.path.join(HERE, 'Toolbar.bmp'))
    write_icon(os.path.join(HERE, 'Tarvolen.ico'))
