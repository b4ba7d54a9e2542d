#!/usr/bin/env python3
"""Draws the network tree's images from their data file (tree_icons.txt) into PNG files.

Every image is 40 x 40 RGBA pixels, drawn shape after shape on a transparent background with 4 x 4
samples per pixel (smooth edges), and written as an 8-bit RGBA PNG with the standard library alone, so
the same data gives the same bytes on every machine.

Usage: make_icons.py --data tree_icons.txt --out DIR [--out DIR ...]
"""

import argparse
import math
import os
import struct
import sys
import zlib

SIZE = 40
SAMPLES = 4  # per pixel and axis


class DataError(Exception):
    pass


def parse_colour(text, where):
    if len(text) != 7 or text[0] != "#":
        raise DataError(f"{where}: colour {text!r} is not #rrggbb")
    try:
        return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))
    except ValueError:
        raise DataError(f"{where}: colour {text!r} is not #rrggbb") from None


ARGUMENTS = {"roundrect": 5, "rect": 4, "circle": 3, "line": 4, "wave": 5}


def parse(path):
    """The icons of the data file in order: [(file name, [(kind, numbers, options), ...]), ...]."""
    icons = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            where = f"{path}:{number}"
            # A colour also starts with '#': only a '#' at the start of a line opens a comment.
            line = raw.strip() if not raw.lstrip().startswith("#") else ""
            if not line:
                continue
            words = line.split()
            if words[0] == "icon":
                if len(words) != 2 or not words[1].endswith(".png") or "/" in words[1]:
                    raise DataError(f"{where}: icon needs one PNG file name")
                icons.append((words[1], []))
                continue
            if words[0] not in ARGUMENTS:
                raise DataError(f"{where}: unknown shape {words[0]!r}")
            if not icons:
                raise DataError(f"{where}: shape before the first icon")
            count = ARGUMENTS[words[0]]
            if len(words) < 1 + count:
                raise DataError(f"{where}: {words[0]} needs {count} numbers")
            try:
                numbers = [float(w) for w in words[1:1 + count]]
            except ValueError:
                raise DataError(f"{where}: {words[0]} needs {count} numbers") from None
            options = {}
            for option in words[1 + count:]:
                key, _, value = option.partition("=")
                if key in ("fill", "line"):
                    options[key] = parse_colour(value, where)
                elif key == "width":
                    try:
                        options[key] = float(value)
                    except ValueError:
                        raise DataError(f"{where}: width {value!r} is not a number") from None
                else:
                    raise DataError(f"{where}: unknown option {option!r}")
            if words[0] in ("line", "wave") and "line" not in options:
                raise DataError(f"{where}: {words[0]} needs line=")
            icons[-1][1].append((words[0], numbers, options))
    if not icons:
        raise DataError(f"{path}: no icon")
    return icons


def segment_distance(px, py, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
    cx, cy = x0 + t * dx, y0 + t * dy
    return math.hypot(px - cx, py - cy)


def roundrect_distance(px, py, x0, y0, x1, y1, r):
    """Signed distance to a rounded rectangle's edge (negative inside)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def shape_distance(kind, n, px, py):
    """Signed distance to the shape's edge, or for lines the distance to their middle."""
    if kind == "roundrect":
        return roundrect_distance(px, py, n[0], n[1], n[2], n[3], n[4])
    if kind == "rect":
        return roundrect_distance(px, py, n[0], n[1], n[2], n[3], 0.0)
    if kind == "circle":
        return math.hypot(px - n[0], py - n[1]) - n[2]
    if kind == "line":
        return segment_distance(px, py, n[0], n[1], n[2], n[3])
    raise AssertionError(kind)


def wave_points(x0, x1, cy, amplitude, periods, steps=48):
    return [(x0 + (x1 - x0) * i / steps, cy - amplitude * math.sin(2 * math.pi * periods * i / steps))
            for i in range(steps + 1)]


def draw(shapes):
    """The image as rows of (r, g, b, a) with straight alpha."""
    n = SIZE * SAMPLES
    # Each sample is transparent or holds the opaque colour painted on it last.
    canvas = [[(0.0, 0.0, 0.0, 0.0)] * n for _ in range(n)]

    def paint(sy, sx, colour):
        canvas[sy][sx] = (colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0, 1.0)

    for kind, numbers, options in shapes:
        fill, edge, width = options.get("fill"), options.get("line"), options.get("width", 1.0)
        if kind == "wave":
            points = wave_points(*numbers)
            segments = list(zip(points, points[1:]))
        for sy in range(n):
            py = (sy + 0.5) / SAMPLES
            for sx in range(n):
                px = (sx + 0.5) / SAMPLES
                if kind == "wave":
                    d = min(segment_distance(px, py, a[0], a[1], b[0], b[1]) for a, b in segments)
                    if d <= width / 2:
                        paint(sy, sx, edge)
                    continue
                d = shape_distance(kind, numbers, px, py)
                if kind == "line":
                    if d <= width / 2:
                        paint(sy, sx, edge)
                    continue
                if edge is not None and abs(d) <= width / 2:
                    paint(sy, sx, edge)
                elif fill is not None and d < 0:
                    paint(sy, sx, fill)

    rows = []
    area = SAMPLES * SAMPLES
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(y * SAMPLES, (y + 1) * SAMPLES):
                for sx in range(x * SAMPLES, (x + 1) * SAMPLES):
                    pr, pg, pb, pa = canvas[sy][sx]
                    r, g, b, a = r + pr, g + pg, b + pb, a + pa
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(255 * r / a), round(255 * g / a), round(255 * b / a), round(255 * a / area)))
        rows.append(row)
    return rows


def png_bytes(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for pixel in row:
            raw.extend(pixel)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True)
    parser.add_argument("--out", required=True, action="append")
    args = parser.parse_args()
    try:
        icons = parse(args.data)
    except (DataError, OSError) as e:
        print(f"make_icons: {e}", file=sys.stderr)
        return 1
    for name, shapes in icons:
        data = png_bytes(draw(shapes))
        for folder in args.out:
            os.makedirs(folder, exist_ok=True)
            path = os.path.join(folder, name)
            with open(path + ".tmp", "wb") as f:
                f.write(data)
            os.replace(path + ".tmp", path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
