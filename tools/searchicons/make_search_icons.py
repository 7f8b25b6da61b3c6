#!/usr/bin/env python3
"""Draws the 16 x 16 icons of the search engines shipped in data/kvdat/srch/.

Each icon is a rounded tile in the engine's colour with a white letter from a small 5 x 7
pixel font, written as an icon file (one 32-bit image with its mask). Run from the source
tree's root:  python3 tools/searchicons/make_search_icons.py
"""
import struct
from pathlib import Path

FONT = {
    "B": ["1111.", "1...1", "1...1", "1111.", "1...1", "1...1", "1111."],
    "D": ["111..", "1..1.", "1...1", "1...1", "1...1", "1..1.", "111.."],
    "e": [".....", ".....", ".111.", "1...1", "11111", "1....", ".1111"],
    "F": ["11111", "1....", "1....", "1111.", "1....", "1....", "1...."],
    "G": [".111.", "1...1", "1....", "1.111", "1...1", "1...1", ".1111"],
    "M": ["1...1", "11.11", "1.1.1", "1.1.1", "1...1", "1...1", "1...1"],
    "P": ["1111.", "1...1", "1...1", "1111.", "1....", "1....", "1...."],
    "S": [".1111", "1....", "1....", ".111.", "....1", "....1", "1111."],
    "W": ["1...1", "1...1", "1...1", "1.1.1", "1.1.1", "11.11", "1...1"],
}

# name: (letter, tile colour)
ENGINES = {
    "Google": ("G", (52, 110, 220)),
    "Google Images": ("P", (40, 150, 80)),
    "Bing": ("B", (0, 128, 128)),
    "Merriam-Webster": ("M", (200, 40, 40)),
    "Wikipedia": ("W", (90, 90, 90)),
    "SourceForge": ("S", (230, 120, 20)),
    "eBay": ("e", (210, 170, 0)),
    "IMDb": ("F", (120, 60, 160)),
    "DuckDuckGo": ("D", (222, 88, 51)),
}


def pixels(letter, colour):
    """Rows of (r, g, b, a), top row first."""
    rows = []
    glyph = FONT[letter]
    for y in range(16):
        row = []
        for x in range(16):
            corner = (x in (0, 15)) and (y in (0, 15))
            if corner:
                row.append((0, 0, 0, 0))
                continue
            # The letter, 5 x 7 pixels, in the middle of the tile (one pixel higher than low).
            gx, gy = x - 5, y - 4
            on = 0 <= gy < 7 and 0 <= gx < 5 and glyph[gy][gx] == "1"
            row.append((255, 255, 255, 255) if on else (*colour, 255))
        rows.append(row)
    return rows


def icon_file(rows):
    w = h = 16
    xor = bytearray()
    for row in reversed(rows):  # bottom-up
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_row_bytes = 4  # 16 bits padded to 32
    mask = bytearray()
    for row in reversed(rows):
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (15 - x)
        mask += struct.pack(">H", bits) + b"\0\0"
    assert len(mask) == mask_row_bytes * h
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(image), 22)
    return directory + image


def main():
    out = Path("data/kvdat/srch")
    out.mkdir(parents=True, exist_ok=True)
    for name, (letter, colour) in ENGINES.items():
        (out / (name + ".srch")).write_bytes(icon_file(pixels(letter, colour)))


if __name__ == "__main__":
    main()
