#!/usr/bin/env python3
"""Draws the five 16 x 16 pictures of the security-zone icon of the main window's status bar.

Pictures 7 to 11 of the session and zone icon list: 7 no zone (a grey circle), 8 local computer
(a monitor), 9 Internet (a globe), 10 trusted sites (a green shield with a check mark) and
11 restricted sites (a red shield with a bar). Each is drawn with 4 x 4 samples per pixel and
written as a 32-bit PNG into src/foundation/controlimages/. Run from the source tree's root:
    python3 tools/zoneicons/make_zone_icons.py
"""
import math
import struct
import zlib
from pathlib import Path

OUT = Path("src/foundation/controlimages")
SAMPLES = 4


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w):
    return lambda x, y: (r - w) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def shield(inset=0.0):
    # Flat top from x 2.5 to 13.5, straight sides down to y 7, then a curve to the point at (8, 15).
    def inside(x, y):
        top, left, right = 1.5 + inset, 2.5 + inset, 13.5 - inset
        if y < top or x < left or x > right:
            return False
        if y <= 7:
            return True
        t = (y - 7) / (15 - inset - 7)
        if t > 1:
            return False
        half = (right - left) / 2 * math.cos(t * math.pi / 2)
        return abs(x - 8) <= half
    return inside


def segment(x0, y0, x1, y1, w):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return inside


# Each picture: layers of (shape, colour), later ones on top.
PICTURES = {
    7: [(circle(8, 8, 6.5), (110, 110, 110)), (circle(8, 8, 5.3), (190, 190, 190))],
    8: [
        (rect(1.5, 2, 14.5, 11), (60, 60, 70)),
        (rect(2.8, 3.3, 13.2, 9.7), (120, 190, 240)),
        (rect(6.5, 11, 9.5, 13), (60, 60, 70)),
        (rect(4, 13, 12, 14.5), (60, 60, 70)),
    ],
    9: [
        (circle(8, 8, 7), (30, 90, 170)),
        (circle(8, 8, 5.9), (110, 180, 240)),
        (lambda x, y: abs(x - 8) <= 0.6 and (x - 8) ** 2 + (y - 8) ** 2 <= 36, (30, 90, 170)),
        (lambda x, y: abs(y - 8) <= 0.6 and (x - 8) ** 2 + (y - 8) ** 2 <= 36, (30, 90, 170)),
        (lambda x, y: abs(((x - 8) / 3.2) ** 2 + ((y - 8) / 6) ** 2 - 1) <= 0.18, (30, 90, 170)),
    ],
    10: [
        (shield(), (20, 110, 40)),
        (shield(1.2), (60, 180, 80)),
        (segment(4.8, 8.2, 7.2, 10.8, 1.9), (255, 255, 255)),
        (segment(7.2, 10.8, 11.4, 5.2, 1.9), (255, 255, 255)),
    ],
    11: [
        (shield(), (140, 20, 20)),
        (shield(1.2), (220, 50, 50)),
        (rect(4.5, 6.8, 11.5, 9.2), (255, 255, 255)),
    ],
}


def render(layers):
    rows = []
    for py in range(16):
        row = []
        for px in range(16):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = None
                    for inside, c in layers:
                        if inside(x, y):
                            colour = c
                    if colour:
                        r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            n = SAMPLES * SAMPLES
            row.append((round(r / a), round(g / a), round(b / a), round(255 * a / n)) if a else (0, 0, 0, 0))
        rows.append(row)
    return rows


def png(rows):
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", 16, 16, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    for index, layers in PICTURES.items():
        (OUT / f"ilistCorvalAndSessionICONS_{index}.png").write_bytes(png(render(layers)))


if __name__ == "__main__":
    main()
