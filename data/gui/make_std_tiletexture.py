#!/usr/bin/env python3
"""Draws gui_std_tiletexture_set0.tif: 128 x 128 RGB, 4 x 4 tiles of 32 x 32,
white symbols on black (the GUI turns brightness into opacity). Each texel is
sampled 4 x 4 times, so the edges are smooth and the output is reproducible.

Each tile holds what the standard tile table (gui/stdtiletextures.cpp) names
there. Tiles (row, column): (0,0) close cross, (0,1) check mark, (0,2) radio
disc, (0,3) arrow pointing right, (1,0) cursor arrow, (1,1) move arrows,
(1,2) left-right resize arrow, (1,3) resize arrow bottom-left to top-right,
(2,0) maximise box, (2,1) restore boxes, (2,2) the mark of a pane that opens
centred (triangles up and down), (2,3) the framework's logo (a "Q" whose tail
is a quill; the "std/stop" cursor shows it too); (3,0) minimise bar, which
the table does not name. The rest of row 3 stays empty.

Usage: make_std_tiletexture.py [output path]
"""
import math
import struct
import sys

TILE = 32
SIZE = 4 * TILE
SUB = 4


def segment(px, py, ax, ay, bx, by, half):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy)) <= half


def triangle(px, py, a, b, c):
    def side(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    s1, s2, s3 = side(a, b, (px, py)), side(b, c, (px, py)), side(c, a, (px, py))
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def box(px, py, x0, y0, x1, y1):
    return x0 <= px <= x1 and y0 <= py <= y1


def frame(px, py, x0, y0, x1, y1, w, top):
    return box(px, py, x0, y0, x1, y1) and not box(px, py, x0 + w, y0 + top, x1 - w, y1 - w)


def double_arrow(px, py, ax, ay, bx, by):
    # A shaft with a head at both ends, from a to b.
    length = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / length, (by - ay) / length
    nx, ny = -uy, ux
    head = 8.0
    def head_at(tx, ty, sx, sy):
        base = (tx - sx * head, ty - sy * head)
        return triangle(px, py, (tx, ty), (base[0] + nx * 6, base[1] + ny * 6),
                        (base[0] - nx * 6, base[1] - ny * 6))
    return (segment(px, py, ax + ux * 4, ay + uy * 4, bx - ux * 4, by - uy * 4, 1.6)
            or head_at(bx, by, ux, uy) or head_at(ax, ay, -ux, -uy))


def check(px, py):
    return segment(px, py, 6, 17, 13, 24, 2.6) or segment(px, py, 13, 24, 26, 8, 2.6)


def radio(px, py):
    # Nearly the whole tile: radio looks draw it in layers, each inset in the
    # last (outline, disc, dot).
    return math.hypot(px - 16, py - 16) <= 15


def cross(px, py):
    return segment(px, py, 8, 8, 24, 24, 2.2) or segment(px, py, 24, 8, 8, 24, 2.2)


def arrow_right(px, py):
    return triangle(px, py, (11, 7), (23, 16), (11, 25))


def cursor(px, py):
    # The classic pointer: tip at the top-left texel, so a hot spot (0, 0) fits.
    outline = [(0.5, 0.5), (0.5, 17), (4.5, 13), (8, 20), (10.5, 19), (7.2, 12.2), (12.5, 12.2)]
    inside = False
    j = len(outline) - 1
    for i in range(len(outline)):
        xi, yi = outline[i]
        xj, yj = outline[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def move(px, py):
    return double_arrow(px, py, 3, 16, 29, 16) or double_arrow(px, py, 16, 3, 16, 29)


def resize_horizontal(px, py):
    return double_arrow(px, py, 3, 16, 29, 16)


def resize_diagonal(px, py):
    return double_arrow(px, py, 6, 26, 26, 6)


def minimise(px, py):
    return box(px, py, 7, 21, 25, 24)


def maximise(px, py):
    return frame(px, py, 7, 7, 25, 25, 1.5, 4)


def restore(px, py):
    return frame(px, py, 6, 12, 20, 26, 1.5, 3.5) or (
        frame(px, py, 12, 6, 26, 20, 1.5, 3.5) and not box(px, py, 6, 12, 20, 26))


def up_and_down(px, py):
    return triangle(px, py, (16, 5), (24, 13), (8, 13)) or triangle(px, py, (8, 19), (24, 19), (16, 27))


def logo(px, py):
    # The framework's logo: a "Q" whose tail is a quill. A ring, and a feather
    # that crosses it from inside the bowl down to the right, with its shaft
    # drawn dark along the lower vane, two barbs cut into its outer edge and
    # the nib reaching the corner. The ring stops short of the feather on
    # both sides, so the two read as strokes of their own.
    cx, cy = 13.0, 13.0
    ax, ay, bx, by = 12.5, 12.5, 26.0, 26.0
    length = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / length, (by - ay) / length
    u = (px - ax) * ux + (py - ay) * uy
    v = (py - ay) * ux - (px - ax) * uy
    t = u / length
    half = 4.4 * math.sin(math.pi * t) ** 0.6 * (1.0 - 0.45 * t) if 0.0 <= t <= 1.0 else -1.0
    shaft = abs(v) <= 0.4 and 0.45 <= t <= 1.0
    barb = v < 0 and abs(v) > half - 1.8 and any(
        abs(u - k * length + 0.9 * (half - abs(v))) <= 0.5 for k in (0.42, 0.66))
    feather = abs(v) <= half and not shaft and not barb
    nib = segment(px, py, bx - ux * 1.5, by - uy * 1.5, 30.5, 30.5, 0.9)
    ring = 7.0 <= math.hypot(px - cx, py - cy) <= 11.8
    beside_feather = abs(v) <= half + 1.4 and -1.0 <= u <= length
    return feather or nib or (ring and not beside_feather)


TILES = {
    (0, 0): cross, (0, 1): check, (0, 2): radio, (0, 3): arrow_right,
    (1, 0): cursor, (1, 1): move, (1, 2): resize_horizontal, (1, 3): resize_diagonal,
    (2, 0): maximise, (2, 1): restore, (2, 2): up_and_down, (2, 3): logo,
    (3, 0): minimise,
}


def draw():
    pixels = bytearray(SIZE * SIZE * 3)
    for (row, column), shape in TILES.items():
        for y in range(TILE):
            for x in range(TILE):
                hits = sum(shape(x + (i + 0.5) / SUB, y + (j + 0.5) / SUB)
                           for j in range(SUB) for i in range(SUB))
                value = (hits * 255 + SUB * SUB // 2) // (SUB * SUB)
                offset = ((row * TILE + y) * SIZE + column * TILE + x) * 3
                pixels[offset:offset + 3] = bytes((value, value, value))
    return bytes(pixels)


def tiff(pixels):
    # Little-endian baseline RGB TIFF, one uncompressed strip.
    entries = [
        (256, 3, 1, SIZE), (257, 3, 1, SIZE), (258, 3, 3, 8 + 2 + 12 * 11 + 4),
        (259, 3, 1, 1), (262, 3, 1, 2), (273, 4, 1, 8 + 2 + 12 * 11 + 4 + 6),
        (277, 3, 1, 3), (278, 3, 1, SIZE), (279, 4, 1, len(pixels)),
        (284, 3, 1, 1), (296, 3, 1, 1),
    ]
    out = bytearray(b"II*\0" + struct.pack("<I", 8))
    out += struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        packed = struct.pack("<H", value) + b"\0\0" if kind == 3 and count == 1 else struct.pack("<I", value)
        out += struct.pack("<HHI", tag, kind, count) + packed
    out += struct.pack("<I", 0)
    out += struct.pack("<HHH", 8, 8, 8)
    out += pixels
    return bytes(out)


if __name__ == "__main__":
    path = sys.argv[1] if len(sys.argv) > 1 else "gui_std_tiletexture_set0.tif"
    with open(path, "wb") as f:
        f.write(tiff(draw()))
