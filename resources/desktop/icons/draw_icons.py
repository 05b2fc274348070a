#!/usr/bin/env python3
"""Draws the suite's desktop icons: one picture per window program, made of
circles, boxes and lines on a 64-unit square, written as an SVG file
(<program>.svg) and rendered as PNG files (<size>/<program>.png).

Run it from anywhere after changing a picture; the files it writes are kept
in the tree beside it, so the build needs no drawing tool:
    python3 resources/desktop/icons/draw_icons.py
Needs only the Python standard library.
"""

import math
import os
import struct
import zlib

SIZES = (16, 32, 48, 64)
UNITS = 64.0
SAMPLES = 4  # samples per pel along each axis

NAVY, BLUE, RED, GREEN = "#000080", "#2050c0", "#c02020", "#208040"
WHITE, LIGHT, GREY, DARK = "#ffffff", "#e0e0e0", "#a0a0a0", "#404040"
YELLOW, OCHRE, PAPER = "#f0c040", "#c09020", "#fffff0"


def circle(cx, cy, r, fill=None, stroke=None, width=0.0):
    return ("circle", (cx, cy, r), fill, stroke, width)


def box(x, y, w, h, fill=None, stroke=None, width=0.0):
    return ("box", (x, y, w, h), fill, stroke, width)


def line(x1, y1, x2, y2, stroke, width):
    return ("line", (x1, y1, x2, y2), None, stroke, width)


def clock_face():
    shapes = [circle(32, 32, 28, WHITE, NAVY, 5)]
    for hour in range(12):
        a = math.radians(hour * 30)
        inner = 19 if hour % 3 == 0 else 22
        shapes.append(line(32 + inner * math.sin(a), 32 - inner * math.cos(a),
                           32 + 24 * math.sin(a), 32 - 24 * math.cos(a),
                           DARK, 3 if hour % 3 == 0 else 1.5))
    shapes += [line(32, 32, 21, 25, NAVY, 4.5),   # hour hand at ten past ten
               line(32, 32, 45, 20, NAVY, 3),     # minute hand
               line(32, 32, 32, 10, RED, 1.5),    # second hand
               circle(32, 32, 3.5, RED)]
    return shapes


def adding_machine():
    shapes = [box(18, 2, 28, 16, PAPER, GREY, 1.5)]  # the tally roll
    for y in (7, 12):
        shapes.append(line(22, y, 42, y, GREY, 1.5))
    shapes += [box(8, 14, 48, 48, LIGHT, DARK, 3),
               box(14, 20, 36, 10, GREEN, DARK, 1.5)]
    for row in range(3):
        for col in range(4):
            colour = RED if col == 3 else WHITE
            shapes.append(box(14 + col * 9.5, 35 + row * 8.5, 7, 6, colour, DARK, 1.2))
    return shapes


def card_file():
    shapes = [box(14, 6, 44, 30, LIGHT, DARK, 2),
               box(4, 20, 50, 38, WHITE, NAVY, 3),
               box(8, 14, 16, 8, WHITE, NAVY, 2.5),
               box(9.5, 18, 13, 5, WHITE)]
    for y in (32, 40, 48):
        shapes.append(line(10, y, 48, y, BLUE, 2))
    shapes.append(line(10, 26, 32, 26, RED, 2.5))
    return shapes


def spreadsheet():
    shapes = [box(6, 8, 52, 48, WHITE, DARK, 3),
              box(7.5, 9.5, 49, 9, LIGHT),
              box(7.5, 9.5, 12, 45, LIGHT)]
    for y in (18, 27, 36, 45):
        shapes.append(line(6, y, 58, y, GREY, 1.5))
    for x in (20, 33, 46):
        shapes.append(line(x, 8, x, 56, GREY, 1.5))
    shapes += [box(33, 36, 13, 9, None, BLUE, 2.5),
               line(36, 41, 43, 41, BLUE, 2)]
    return shapes


def utilities():
    shapes = [box(4, 14, 22, 10, YELLOW, OCHRE, 2),
              box(4, 20, 50, 34, YELLOW, OCHRE, 2.5),
              line(10, 30, 40, 30, OCHRE, 2),
              line(10, 38, 34, 38, OCHRE, 2),
              circle(42, 40, 10, WHITE, NAVY, 3.5),
              line(49, 47, 58, 56, NAVY, 5)]
    return shapes


def customiser():
    shapes = [box(6, 6, 52, 52, LIGHT, DARK, 3)]
    for x, knob, colour in ((18, 40, RED), (32, 22, GREEN), (46, 32, BLUE)):
        shapes += [line(x, 13, x, 51, DARK, 2.5),
                   box(x - 6, knob - 4, 12, 8, colour, DARK, 1.5)]
    return shapes


ICONS = {
    "kestrel": clock_face(),
    "ksadder": adding_machine(),
    "kscards": card_file(),
    "ksledger": spreadsheet(),
    "kssundry": utilities(),
    "ksadapt": customiser(),
}


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def svg(shapes):
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">']
    for kind, g, fill, stroke, width in shapes:
        paint = 'fill="%s"' % (fill or "none")
        if stroke:
            paint += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(width))
        if kind == "circle":
            out.append('<circle cx="%s" cy="%s" r="%s" %s/>' % (fmt(g[0]), fmt(g[1]), fmt(g[2]), paint))
        elif kind == "box":
            out.append('<rect x="%s" y="%s" width="%s" height="%s" %s/>'
                       % (fmt(g[0]), fmt(g[1]), fmt(g[2]), fmt(g[3]), paint))
        else:
            out.append('<line x1="%s" y1="%s" x2="%s" y2="%s" %s stroke-linecap="round"/>'
                       % (fmt(g[0]), fmt(g[1]), fmt(g[2]), fmt(g[3]), paint))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def paint_at(shapes, x, y):
    """The colour of the top shape covering (x, y), strokes centred on the
    outline as in SVG, or None."""
    found = None
    for kind, g, fill, stroke, width in shapes:
        half = width / 2
        if kind == "circle":
            d = math.hypot(x - g[0], y - g[1])
            if stroke and abs(d - g[2]) <= half:
                found = stroke
            elif fill and d <= g[2]:
                found = fill
        elif kind == "box":
            x0, y0, x1, y1 = g[0], g[1], g[0] + g[2], g[1] + g[3]
            inside = x0 <= x <= x1 and y0 <= y <= y1
            outer = x0 - half <= x <= x1 + half and y0 - half <= y <= y1 + half
            inner = x0 + half < x < x1 - half and y0 + half < y < y1 - half
            if stroke and outer and not inner:
                found = stroke
            elif fill and inside:
                found = fill
        else:
            x0, y0, x1, y1 = g
            dx, dy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
            if math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= half:
                found = stroke
    return found


def render(shapes, size):
    rows = []
    step = UNITS / size / SAMPLES
    for py in range(size):
        row = bytearray([0])  # filter type of the row
        for px in range(size):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = paint_at(shapes, (px * SAMPLES + sx + 0.5) * step,
                                      (py * SAMPLES + sy + 0.5) * step)
                    if colour:
                        cr, cg, cb = rgb(colour)
                        r, g, b, a = r + cr, g + cg, b + cb, a + 1
            if a:
                row += bytes((r // a, g // a, b // a, round(255 * a / SAMPLES ** 2)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return png(size, b"".join(rows))


def png(size, raw):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, shapes in ICONS.items():
        with open(os.path.join(here, name + ".svg"), "w") as f:
            f.write(svg(shapes))
        for size in SIZES:
            os.makedirs(os.path.join(here, str(size)), exist_ok=True)
            with open(os.path.join(here, str(size), name + ".png"), "wb") as f:
                f.write(render(shapes, size))


if __name__ == "__main__":
    main()
