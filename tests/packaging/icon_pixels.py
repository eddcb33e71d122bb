#!/usr/bin/env python3
"""Fails when an icon's checkered flag is not pixel-crisp: inside the box its light checks
span, every pixel must be a light check, a dark check or the flag's edge, never a blend of
two that a check on half pixels leaves.
    usage: icon_pixels.py ICON.png..."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, head = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    w, h, depth, colour, _, _, interlace = head
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"unexpected PNG format (depth {depth}, colour type {colour})")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(w)])
        prev = line
    return rows


def check(path):
    rows = read_png(path)
    light = max((px for row in rows for px in row), key=sum)
    spots = [(x, y) for y, row in enumerate(rows) for x, px in enumerate(row) if px == light]
    x0, x1 = min(x for x, _ in spots), max(x for x, _ in spots)
    y0, y1 = min(y for _, y in spots), max(y for _, y in spots)
    colours = {}
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            colours[rows[y][x]] = colours.get(rows[y][x], 0) + 1
    # Light checks, dark checks and (on the larger icons) the flag's edge.
    if len(colours) > 3:
        return f"{path}: {len(colours)} colours in the flag ({x0},{y0})-({x1},{y1}): blurred checks"
    if x1 - x0 < 2 or y1 - y0 < 2:
        return f"{path}: no flag found"
    return None


def main():
    problems = [p for p in map(check, sys.argv[1:]) if p]
    for p in problems:
        print("FAIL:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
