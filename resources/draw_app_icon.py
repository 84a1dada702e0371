#!/usr/bin/env python3
"""Draws the desktop icon of Pixelwren in every hicolor size, each size drawn
on its own pixel grid (not scaled from another), into the folder given as the
only argument (resources/desktop/icons beside this script when none is given):
NxN.png for each size in SIZES.

It is the wren of icon.png: a wren on a branch, in front of a 4 x 4 block of
tiles. The shapes are described on the same 32 x 32 design grid as there, but
as curves, and every output pixel is worked out from them at its own size and
smoothed by sampling it several times. Strokes never get thinner than a pixel,
so the small sizes keep their outline.

Standard library only, as draw_pictures.py.
"""

import math
import os
import struct
import sys
import zlib

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
DESIGN = 32.0  # the design grid, as in draw_pictures.py

CLEAR = (0, 0, 0, 0)
OUTLINE = (40, 24, 16, 255)
BROWN = (140, 84, 36, 255)
TAN = (212, 156, 88, 255)
CREAM = (248, 224, 176, 255)
TILE_LIGHT = (220, 220, 220, 255)
TILE_DARK = (188, 188, 188, 255)

BODY = (15.5, 18.5, 9.0, 6.5)
HEAD = (9.5, 12.5, 5.5, 5.0)
WING = (17.5, 16.5, 5.5, 3.6)
TAIL = ((21.0, 17.0), (28.5, 5.5), 1.9)
EYE = (7.5, 12.5)
BEAK = ((0.8, 12.4), (4.5, 12.9))
LEGS = (13.5, 17.5)
CORNER = 10.0 / 4.0  # the rounded corner of icon.png, in design units


def ellipse_distance(x, y, shape):
    """Roughly how far (x, y) is outside the ellipse; negative inside. Exact on
    the curve and close to it, which is all the outline needs."""
    cx, cy, rx, ry = shape
    dx, dy = x - cx, y - cy
    q = math.sqrt((dx / rx) ** 2 + (dy / ry) ** 2)
    if q == 0.0:
        return -min(rx, ry)
    gradient = math.hypot(dx / (rx * rx), dy / (ry * ry)) / q
    return (q - 1.0) / gradient


def segment_distance(x, y, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)), t


class Painter:
    """The colour at any point of the design grid for one icon size."""

    def __init__(self, size):
        self.pixel = DESIGN / size  # one output pixel in design units
        self.stroke = max(1.0, self.pixel)  # a one-cell stroke of icon.png
        # Where a pixel is larger than a design cell the eye sits on a whole
        # pixel, else it would smear into a grey blot over four.
        snap = (lambda v: (math.floor(v / self.pixel) + 0.5) * self.pixel) if self.pixel > 1.0 else (lambda v: v)
        self.eye = (snap(EYE[0]), snap(EYE[1]))

    def bird_distance(self, x, y):
        tail_a, tail_b, tail_width = TAIL
        tail, _ = segment_distance(x, y, tail_a, tail_b)
        return min(ellipse_distance(x, y, BODY), ellipse_distance(x, y, HEAD), tail - tail_width)

    def bird_tone(self, x, y):
        tail_a, tail_b, tail_width = TAIL
        in_tail = segment_distance(x, y, tail_a, tail_b)[0] <= tail_width
        in_body = ellipse_distance(x, y, BODY) <= 0 or ellipse_distance(x, y, HEAD) <= 0
        if not in_body and in_tail:
            # Bars across the tail, two and a half strokes apart.
            _, t = segment_distance(x, y, tail_a, tail_b)
            length = math.dist(tail_a, tail_b)
            return TAN if (t * length / (2.5 * self.stroke)) % 1.0 < 0.4 else BROWN
        if abs(y - 10.5) <= self.stroke / 2 and 6.0 <= x <= 12.0:
            return CREAM  # the pale stripe over the eye
        if y > 14.0 + (x - 5.0) * 0.37:
            return CREAM  # the breast, below a line from the throat to the tail
        if ellipse_distance(x, y, WING) <= 0:
            return TAN if (x / self.stroke) % 2.0 < 1.0 else BROWN  # the barred wing
        return BROWN

    def colour(self, x, y):
        if self.outside_corner(x, y):
            return CLEAR
        half = self.stroke / 2
        if 3.0 <= x <= 30.0 and 27.0 <= y <= 30.0:
            # The branch: dark edges, wood between with a knot every third cell.
            if y < 27.0 + self.stroke or y > 30.0 - self.stroke:
                return OUTLINE
            return TAN if int(x) % 3 == 0 else BROWN
        if any(abs(x - leg) <= half for leg in LEGS) and 24.5 <= y <= 27.0:
            return OUTLINE
        if segment_distance(x, y, *BEAK)[0] <= half:
            return OUTLINE
        if math.dist((x, y), self.eye) <= max(0.6, 0.6 * self.pixel):
            return OUTLINE
        distance = self.bird_distance(x, y)
        if distance <= 0:
            return self.bird_tone(x, y)
        if distance <= self.stroke:
            return OUTLINE
        tile = int(x // 8) + int(y // 8)
        return TILE_LIGHT if tile % 2 == 0 else TILE_DARK

    def outside_corner(self, x, y):
        cx = min(x, DESIGN - x)
        cy = min(y, DESIGN - y)
        return cx < CORNER and cy < CORNER and math.hypot(CORNER - cx, CORNER - cy) > CORNER


def samples_per_side(size):
    # Enough samples to smooth the curves; the large sizes need fewer per pixel.
    return 4 if size <= 64 else 3


def draw(size):
    """Rows of (r, g, b, a) for the icon of size x size pixels."""
    painter = Painter(size)
    n = samples_per_side(size)
    step = painter.pixel / n
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    x = px * painter.pixel + (sx + 0.5) * step
                    y = py * painter.pixel + (sy + 0.5) * step
                    r, g, b, a = painter.colour(x, y)
                    # Weighted by alpha so that the clear corner does not darken the edge.
                    total[0] += r * a
                    total[1] += g * a
                    total[2] += b * a
                    total[3] += a
            alpha = total[3]
            if alpha == 0:
                row.append(CLEAR)
            else:
                row.append(tuple(round(c / alpha) for c in total[:3]) + (round(alpha / (n * n)),))
        rows.append(row)
    return rows


def write_rgba_png(path, pixels):
    """Writes rows of (r, g, b, a) tuples as an 8-bit RGBA PNG."""
    height = len(pixels)
    width = len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter type None
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "desktop", "icons")
    os.makedirs(folder, exist_ok=True)
    for size in SIZES:
        write_rgba_png(os.path.join(folder, f"{size}x{size}.png"), draw(size))


if __name__ == "__main__":
    main()
