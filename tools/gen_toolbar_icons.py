#!/usr/bin/env python3
"""Draws the pictures of the 3D tool bar, the 3D view's built-in surface textures and its two
built-in skies (the cloudy and the night one, drawn by gen_sky3d.py) and writes them, with a
resource list naming them under the paths the plug-in asks for, into a build folder.

Usage: gen_toolbar_icons.py <output folder>

Each tool bar picture is a few flat shapes (rectangles, polygons, circles, rings, thick lines)
drawn on a 32 x 32 RGBA canvas with 4 x 4 supersampling. Each texture is a tile that repeats
without seams: a base colour shaded by periodic value noise. Everything is written as PNG with the
standard library alone (the toolkit reads an image by its content, so a texture whose name ends in
".jpg" holds PNG all the same). The output is the same at every run, so the build only redoes it
when this file changes.
"""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_sky3d  # noqa: E402

SIZE = 32
SUPER = 4

# Colours (r, g, b) in 0..255.
INK = (52, 73, 94)
BLUE = (41, 128, 185)
GREEN = (39, 174, 96)
DARK_GREEN = (30, 110, 60)
BROWN = (120, 80, 40)
ORANGE = (230, 126, 34)
RED = (220, 50, 47)
YELLOW = (241, 196, 15)
GREY = (127, 140, 141)
ROAD = (90, 90, 95)
WHITE = (250, 250, 250)


class Canvas:
    def __init__(self):
        n = SIZE * SUPER
        self.n = n
        self.pixels = [[None] * n for _ in range(n)]

    def _fill(self, inside, colour, box):
        x0, y0, x1, y1 = box
        lo_x = max(0, int(math.floor(x0 * SUPER)))
        hi_x = min(self.n, int(math.ceil(x1 * SUPER)) + 1)
        lo_y = max(0, int(math.floor(y0 * SUPER)))
        hi_y = min(self.n, int(math.ceil(y1 * SUPER)) + 1)
        for sy in range(lo_y, hi_y):
            y = (sy + 0.5) / SUPER
            row = self.pixels[sy]
            for sx in range(lo_x, hi_x):
                if inside((sx + 0.5) / SUPER, y):
                    row[sx] = colour

    def rect(self, x0, y0, x1, y1, colour):
        self._fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, colour, (x0, y0, x1, y1))

    def polygon(self, points, colour):
        def inside(x, y):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self._fill(inside, colour, (min(xs), min(ys), max(xs), max(ys)))

    def circle(self, cx, cy, r, colour):
        self._fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour, (cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r, width, colour):
        inner = r - width

        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            return inner * inner <= d <= r * r

        self._fill(inside, colour, (cx - r, cy - r, cx + r, cy + r))

    def line(self, x0, y0, x1, y1, width, colour):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], colour)

    def arrow(self, x0, y0, x1, y1, width, head, colour):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        bx, by = x1 - ux * head, y1 - uy * head
        self.line(x0, y0, bx, by, width, colour)
        self.polygon([(x1, y1), (bx - uy * head * 0.7, by + ux * head * 0.7), (bx + uy * head * 0.7, by - ux * head * 0.7)],
                     colour)

    def png(self):
        raw = bytearray()
        for y in range(SIZE):
            raw.append(0)
            for x in range(SIZE):
                r = g = b = a = 0
                for sy in range(y * SUPER, (y + 1) * SUPER):
                    for sx in range(x * SUPER, (x + 1) * SUPER):
                        c = self.pixels[sy][sx]
                        if c is not None:
                            r += c[0]
                            g += c[1]
                            b += c[2]
                            a += 1
                if a:
                    raw += bytes((r // a, g // a, b // a, a * 255 // (SUPER * SUPER)))
                else:
                    raw += bytes(4)

        return png_bytes(SIZE, SIZE, 6, raw)


def png_bytes(width, height, colour_type, raw):
    """A PNG of 8-bit samples (colour type 2 RGB, 6 RGBA) from rows that each start with filter 0."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def cube(c, x, y, s, top, left, right):
    h = s / 2
    c.polygon([(x, y), (x + s, y - h), (x + 2 * s, y), (x + s, y + h)], top)
    c.polygon([(x, y), (x + s, y + h), (x + s, y + h + s), (x, y + s)], left)
    c.polygon([(x + s, y + h), (x + 2 * s, y), (x + 2 * s, y + s), (x + s, y + h + s)], right)


def plan_board(c):  # the 2D mode: a flat plan with a grid
    c.rect(4, 4, 28, 28, INK)
    c.rect(6, 6, 26, 26, WHITE)
    for k in (12.5, 19.5):
        c.rect(k, 6, k + 1, 26, GREY)
        c.rect(6, k, 26, k + 1, GREY)
    c.line(8, 22, 24, 10, 2, BLUE)


def solid_cube(c):  # the 3D mode
    cube(c, 4, 11, 12, (93, 173, 226), BLUE, (31, 97, 141))


def library(c):  # the model library: four tiles
    for x, y in ((4, 4), (17, 4), (4, 17), (17, 17)):
        c.rect(x, y, x + 11, y + 11, INK)
        c.rect(x + 1.5, y + 1.5, x + 9.5, y + 9.5, WHITE)
    cube(c, 5.5, 9, 4, (93, 173, 226), BLUE, (31, 97, 141))
    c.circle(22.5, 9.5, 3.5, GREEN)
    c.polygon([(10, 19), (13.5, 26), (6.5, 26)], ORANGE)
    c.rect(19, 22, 26, 25, GREY)


def move(c):  # four-way arrows
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        c.arrow(16, 16, 16 + dx * 13, 16 + dy * 13, 2.5, 5, INK)
    c.circle(16, 16, 3, BLUE)


def adjust(c):  # sliders
    for y, knob in ((8, 20), (16, 10), (24, 16)):
        c.line(4, y, 28, y, 2, GREY)
        c.rect(knob - 2.5, y - 4, knob + 2.5, y + 4, BLUE)


def single_object(c):  # one tree
    c.rect(14.5, 18, 17.5, 28, BROWN)
    c.circle(16, 12, 9, GREEN)
    c.circle(13, 10, 3, (88, 214, 141))


def object_row(c):  # a row of cones along a line
    c.line(3, 26, 29, 26, 2, INK)
    for x in (8, 16, 24):
        c.polygon([(x, 10), (x + 4, 24), (x - 4, 24)], ORANGE)
        c.rect(x - 2.6, 17, x + 2.6, 19, WHITE)


def surface(c):  # a face filled with trees
    c.polygon([(2, 26), (10, 12), (30, 12), (22, 26)], (171, 235, 198))
    c.polygon([(2, 26), (10, 12), (30, 12), (22, 26), (20.5, 24.5), (27.5, 13.5), (10.8, 13.5), (4.6, 24.5)],
              DARK_GREEN)
    for x, y in ((12, 16), (19, 16), (25, 16), (9, 22), (16, 22), (22, 22)):
        c.circle(x, y, 2, GREEN)


def lamp(c):  # a signal head
    c.rect(10, 2, 22, 30, INK)
    c.circle(16, 8, 3.5, RED)
    c.circle(16, 16, 3.5, YELLOW)
    c.circle(16, 24, 3.5, GREEN)


def link_face(c):  # a road surface with its lane dashes
    c.polygon([(11, 3), (21, 3), (30, 29), (2, 29)], ROAD)
    for y0, y1 in ((5, 9), (12, 17), (20, 26)):
        c.polygon([(15.3, y0), (16.7, y0), (16.9 + (y1 - 3) * 0.02, y1), (15.1 - (y1 - 3) * 0.02, y1)], WHITE)
    c.line(11, 3, 2, 29, 1.2, YELLOW)
    c.line(21, 3, 30, 29, 1.2, YELLOW)


def viaduct(c):  # a deck on two pillars
    c.rect(2, 8, 30, 13, GREY)
    c.rect(2, 13, 30, 14.5, INK)
    for x in (7, 22):
        c.rect(x, 14.5, x + 4, 28, GREY)
        c.rect(x - 1.5, 27, x + 5.5, 29, INK)


def flight(c):  # a paper plane over a dashed path
    c.polygon([(3, 14), (29, 4), (17, 28), (14, 18)], BLUE)
    c.polygon([(14, 18), (29, 4), (17, 21)], (31, 97, 141))
    for x in (4, 9):
        c.line(x, 28, x + 3, 26, 1.5, GREY)


def follow_car(c):  # a car followed by the camera
    c.rect(4, 18, 16, 26, GREY)
    c.rect(17, 8, 29, 16, BLUE)
    c.circle(7, 26, 2, INK)
    c.circle(13, 26, 2, INK)
    c.circle(20, 16, 2, INK)
    c.circle(26, 16, 2, INK)
    c.arrow(10, 16, 18, 6, 1.6, 3.5, ORANGE)


def driver(c):  # a steering wheel
    c.ring(16, 16, 13, 3, INK)
    c.circle(16, 16, 3.5, INK)
    c.line(4, 15, 28, 15, 3, INK)
    c.line(16, 16, 16, 28, 3, INK)


def recording(c):  # a camera with its red light
    c.rect(3, 10, 22, 25, INK)
    c.polygon([(22, 15), (29, 10), (29, 25), (22, 20)], INK)
    c.circle(9, 17.5, 3.5, RED)


def recording_blink(c):  # the blinking light while recording
    c.circle(16, 16, 11, RED)
    c.circle(13, 13, 3, (245, 130, 120))


def display_settings(c):  # a gear over a cube
    for k in range(8):
        a = k * math.pi / 4
        c.line(16 + math.cos(a) * 8, 16 + math.sin(a) * 8, 16 + math.cos(a) * 14, 16 + math.sin(a) * 14, 4, INK)
    c.ring(16, 16, 11, 4, INK)
    c.circle(16, 16, 4, BLUE)


TEXTURE_SIZE = 128


def lattice(seed, period, i, j):
    """A value in [0, 1) fixed by the seed and the lattice point, the lattice wrapping at period."""
    h = (seed * 374761393 + (i % period) * 668265263 + (j % period) * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(1 << 24)


def noise(seed, x, y, octaves):
    """Periodic value noise in [0, 1) at pixel (x, y) of a TEXTURE_SIZE tile: octave k has 2^(k+2)
    cells across the tile, so every octave, and their sum, repeats exactly at the tile's edges."""
    total = weight = 0.0
    for k in range(octaves):
        cells = 4 << k
        step = TEXTURE_SIZE / cells
        fx, fy = x / step, y / step
        i, j = int(fx), int(fy)
        tx, ty = fx - i, fy - j
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = lattice(seed + k, cells, i, j)
        b = lattice(seed + k, cells, i + 1, j)
        c = lattice(seed + k, cells, i, j + 1)
        d = lattice(seed + k, cells, i + 1, j + 1)
        value = (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty
        w = 0.6 ** (octaves - 1 - k)  # the fine grain weighs most
        total += value * w
        weight += w
    return total / weight


def texture(colour_at):
    raw = bytearray()
    for y in range(TEXTURE_SIZE):
        raw.append(0)
        for x in range(TEXTURE_SIZE):
            raw += bytes(max(0, min(255, int(round(v)))) for v in colour_at(x, y))
    return png_bytes(TEXTURE_SIZE, TEXTURE_SIZE, 2, raw)


# The textures' mean colours are the 3D view's plain ones (RoadSceneBuilder::roadColour() and
# groundColour()), so a textured road or ground reads as the same surface, grained.
def asphalt(x, y):  # dark grey with a fine grain and the odd light stone
    n = noise(11, x, y, 5) - 0.5
    stone = 14 if lattice(97, TEXTURE_SIZE, x, y) > 0.985 else 0
    v = 76 + 40 * n + stone
    return (v, v, v + 5)


def bus_lane(x, y):  # the red surfacing of a bus lane, slightly grained
    n = noise(23, x, y, 5) - 0.5
    return (168 + 40 * n, 44 + 18 * n, 40 + 16 * n)


def ground(x, y):  # grass with darker patches and a little bare soil
    patches = noise(37, x, y, 3) - 0.5
    grain = noise(53, x, y, 5) - 0.5
    soil = max(0.0, noise(71, x, y, 2) - 0.68) * 3  # 0 almost everywhere
    grass = (97 + 36 * patches + 26 * grain, 133 + 46 * patches + 32 * grain, 77 + 20 * patches + 16 * grain)
    return tuple(g + (s - g) * soil for g, s in zip(grass, (124, 98, 66)))


# Resource path -> texture.
TEXTURES = {
    "/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg": asphalt,
    "/KOVA_API_EXAMPLE/tupian/RED.png": bus_lane,
    "/KOVA_API_EXAMPLE/tupian/ground.jpg": ground,
}


# The skies built into the program; the sunny one is read from the models folder.
BUILT_IN_SKIES = ("cloudy", "night")


# Resource path -> picture.
ICONS = {
    "/KovaRiicon/icon/画板 6.png": plan_board,
    "/KovaRiicon/icon/2D切换图标.png": solid_cube,
    "/KovaRiicon/icon/KOVA-icons_101.png": library,
    "/KovaRiicon/icon/KOVA-icons_46.png": move,
    "/KovaRiicon/icon/KOVA-icons_38.png": adjust,
    "/KovaRiicon/icon/KOVA-icons_39.png": single_object,
    "/KovaRiicon/icon/35.png": object_row,
    "/KovaRiicon/icon/KOVA-icons_40.png": surface,
    "/KovaRiicon/icon/lamp.png": lamp,
    "/KovaRiicon/icon/KOVA-icons_47.png": link_face,
    "/KovaRiicon/icon/viaduct.png": viaduct,
    "/KovaRiicon/icon/KOVA-icons_41.png": flight,
    "/KovaRiicon/icon/KOVA-icons_100.png": follow_car,
    "/KovaRiicon/icon/KOVA-icons_42.png": driver,
    "/KovaRiicon/icon/KOVA-icons_99.png": recording,
    "/KovaRiicon/icon/KOVA-icons_96.png": recording_blink,
    "/KOVA_API_EXAMPLE/icon/3DDisplaySetting.png": display_settings,
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    by_prefix = {}

    def write(path, data):
        prefix, name = path.rsplit("/", 1)
        folder = os.path.join(out, prefix.strip("/").replace("/", "_"))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        by_prefix.setdefault(prefix, []).append((os.path.basename(folder) + "/" + name, name))

    for path, draw in ICONS.items():
        canvas = Canvas()
        draw(canvas)
        write(path, canvas.png())
    for path, colour_at in TEXTURES.items():
        write(path, texture(colour_at))
    for kind in BUILT_IN_SKIES:
        for name, png in gen_sky3d.faces(kind):
            write("/KOVA_API_EXAMPLE/tupian/" + name, png)
    lines = ['<!DOCTYPE RCC><RCC version="1.0">']
    for prefix, files in sorted(by_prefix.items()):
        lines.append('<qresource prefix="%s">' % prefix)
        for source, alias in files:
            lines.append('    <file alias="%s">%s</file>' % (alias, source))
        lines.append("</qresource>")
    lines.append("</RCC>")
    with open(os.path.join(out, "ToolBarIcons3D.qrc"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
