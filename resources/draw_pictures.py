#!/usr/bin/env python3
"""Draws Pixelwren's five pictures: icon.png, disk.png, folder.png, copy.png
and paste.png, written beside this script (or into the folder given as the
only argument).

Standard library only: the PNG files are written by hand with zlib and
struct. Pure white (#FFFFFF) is drawn transparent by the program, so it is
the background colour of every picture and is used for nothing else.
"""

import math
import os
import struct
import sys
import zlib

WHITE = (255, 255, 255)


def write_png(path, pixels):
    """Writes rows of (r, g, b) tuples as an 8-bit RGB PNG."""
    height = len(pixels)
    width = len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter type None
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def from_art(art, colours):
    """Turns rows of characters into rows of colours; '.' is the background."""
    assert all(len(row) == len(art[0]) for row in art), "ragged picture"
    return [[WHITE if c == "." else colours[c] for c in row] for row in art]


# --- the four button pictures, 16 x 16 -------------------------------------

DISK = from_art([
    "................",
    ".KKKKKKKKKKKKK..",
    ".KBBKGGGGGGKBBK.",
    ".KBBKGGGSSGKBBBK",
    ".KBBKGGGSSGKBBBK",
    ".KBBKGGGSSGKBBBK",
    ".KBBBKKKKKKBBBBK",
    ".KBBBBBBBBBBBBBK",
    ".KBBLLLLLLLLLBBK",
    ".KBBLllllllllBBK",
    ".KBBLLLLLLLLLBBK",
    ".KBBLllllllllBBK",
    ".KBBLLLLLLLLLBBK",
    ".KDBLLLLLLLLLBDK",
    ".KKKKKKKKKKKKKKK",
    "................",
], {"K": (24, 28, 48), "B": (40, 88, 184), "D": (24, 52, 120), "G": (184, 188, 196),
    "S": (72, 76, 88), "L": (240, 236, 224), "l": (150, 160, 200)})

FOLDER = from_art([
    "................",
    "................",
    ".KKKKK..........",
    "KYYYYYK.........",
    "KYYYYYYKKKKKKK..",
    "KYYYYYYYYYYYYYK.",
    "KYYKKKKKKKKKKKKK",
    "KYKOOOOOOOOOOOOK",
    "KYKOOOOOOOOOOOK.",
    "KKOOOOOOOOOOOOK.",
    "KKOOOOOOOOOOOOK.",
    "KKOOOOOOOOOOOK..",
    "KOOOOOOOOOOOOK..",
    "KOOOOOOOOOOOOK..",
    "KKKKKKKKKKKKKK..",
    "................",
], {"K": (88, 52, 16), "Y": (208, 148, 48), "O": (248, 200, 88)})

COPY = from_art([
    "................",
    "KKKKKKKK........",
    "KPPPPPPKK.......",
    "KPllllPPPK......",
    "KPPPPPPPPK......",
    "KPlllKKKKKKKK...",
    "KPPPPKQQQQQQKK..",
    "KPlllKQmmmmQQQK.",
    "KPPPPKQQQQQQQQK.",
    "KPlllKQmmmmmmQK.",
    "KPPPPKQQQQQQQQK.",
    "KKKKKKQmmmmmmQK.",
    ".....KQQQQQQQQK.",
    ".....KQmmmmmmQK.",
    ".....KQQQQQQQQK.",
    ".....KKKKKKKKKK.",
], {"K": (40, 44, 64), "P": (208, 216, 232), "l": (128, 140, 168),
    "Q": (244, 246, 250), "m": (96, 112, 152)})

PASTE = from_art([
    ".....KKKKKK.....",
    "....KGGGGGGK....",
    ".KKKKGKKKKGKKKK.",
    ".KWWKGGGGGGKWWK.",
    ".KWWWKKKKKKWWWK.",
    ".KWWQQQQQQQQWWK.",
    ".KWWQmmmmmmQWWK.",
    ".KWWQQQQQQQQWWK.",
    ".KWWQmmmmmQQWWK.",
    ".KWWQQQQQQQQWWK.",
    ".KWWQmmmmmmQWWK.",
    ".KWWQQQQQQQQWWK.",
    ".KWWQmmmmQQQWWK.",
    ".KWWQQQQQQQQWWK.",
    ".KWWWWWWWWWWWWK.",
    ".KKKKKKKKKKKKKK.",
], {"K": (64, 36, 12), "W": (176, 112, 48), "G": (176, 180, 188),
    "Q": (244, 246, 250), "m": (96, 112, 152)})


# --- the 128 x 128 icon: a wren on a branch, on a 4 x 4 block of tiles -----

# The wren is drawn on a 32 x 32 grid (four 8 x 8 tiles a side) in four
# tones, each grid pixel shown as a 4 x 4 square.
GRID = 32
SCALE = 4
OUTLINE = (40, 24, 16)
BROWN = (140, 84, 36)
TAN = (212, 156, 88)
CREAM = (248, 224, 176)
TILE_LIGHT = (220, 220, 220)
TILE_DARK = (188, 188, 188)


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def near_segment(x, y, a, b, width):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width


def wren():
    """The wren as a GRID x GRID map of tones, None where nothing is drawn."""
    cells = [[None] * GRID for _ in range(GRID)]
    tail = ((21.0, 17.0), (28.5, 5.5))
    for y in range(GRID):
        for x in range(GRID):
            px, py = x + 0.5, y + 0.5
            body = inside_ellipse(px, py, 15.5, 18.5, 9.0, 6.5)
            head = inside_ellipse(px, py, 9.5, 12.5, 5.5, 5.0)
            if body or head:
                # Cream below a line from the throat to the base of the tail.
                cells[y][x] = CREAM if py > 14.0 + (px - 5.0) * 0.37 else BROWN
            elif near_segment(px, py, *tail, 1.9):
                cells[y][x] = TAN if (x + 2 * y) % 5 == 0 else BROWN  # barred tail
    # The barred wing, on the brown of the back only.
    for y in range(GRID):
        for x in range(GRID):
            if cells[y][x] == BROWN and inside_ellipse(x + 0.5, y + 0.5, 17.5, 16.5, 5.5, 3.6):
                cells[y][x] = TAN if x % 2 == 0 else BROWN
    # Lone cells sticking out of the shape would get a ragged edge.
    for y in range(1, GRID - 1):
        for x in range(1, GRID - 1):
            if cells[y][x] is not None:
                neighbours = sum(cells[y + dy][x + dx] is not None
                                 for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if neighbours <= 1:
                    cells[y][x] = None
    # Pale stripe over the eye, and the eye.
    for x in range(6, 12):
        cells[10][x] = CREAM
    cells[12][7] = OUTLINE
    # A dark edge around every drawn cell, so the bird reads on either tile tone.
    drawn = [[c is not None for c in row] for row in cells]
    for y in range(GRID):
        for x in range(GRID):
            if drawn[y][x]:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < GRID and 0 <= ny < GRID and drawn[ny][nx]:
                    cells[y][x] = OUTLINE
                    break
    # The thin beak, the legs and a branch to stand on.
    for x, y in ((1, 12), (2, 12), (3, 12), (3, 13)):
        cells[y][x] = OUTLINE
    for x in (13, 17):
        for y in range(25, 28):
            cells[y][x] = OUTLINE
    for x in range(3, 30):
        cells[27][x] = OUTLINE
        cells[28][x] = BROWN if x % 3 else TAN
        cells[29][x] = OUTLINE
    return cells


def icon():
    size = GRID * SCALE
    cells = wren()
    corner = 10
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            cx = min(x, size - 1 - x)
            cy = min(y, size - 1 - y)
            if cx < corner and cy < corner and math.hypot(corner - cx, corner - cy) > corner:
                row.append(WHITE)  # rounded corner, drawn transparent
                continue
            gx, gy = x // SCALE, y // SCALE
            tone = cells[gy][gx]
            if tone is None:
                tone = TILE_LIGHT if (gx // 8 + gy // 8) % 2 == 0 else TILE_DARK
            row.append(tone)
        rows.append(row)
    return rows


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    pictures = {"icon.png": icon(), "disk.png": DISK, "folder.png": FOLDER,
                "copy.png": COPY, "paste.png": PASTE}
    for name, pixels in pictures.items():
        write_png(os.path.join(folder, name), pixels)


if __name__ == "__main__":
    main()
