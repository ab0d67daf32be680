"""Level props drawn by scripts/make-meshes: the army truck and rocks.

Shapes are in the game's space (Y up, +Z forward); write() turns them into
glTF's. Each part keeps one colour, picked to read at a distance in the fog.
"""
import math
import random


def _quad(part, corners, n):
    a, b, c, d = (part.vertex(q, n) for q in corners)
    part.triangle(a, b, c)
    part.triangle(a, c, d)


def _box(part, lo, hi):
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    _quad(part, [(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0))
    _quad(part, [(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)], (-1, 0, 0))
    _quad(part, [(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)], (0, 1, 0))
    _quad(part, [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], (0, -1, 0))
    _quad(part, [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], (0, 0, 1))
    _quad(part, [(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)], (0, 0, -1))


def _wheel(part, hub, x0, x1, radius, seg=10):
    """A wheel turning about X between x0 and x1, its centre at hub (y, z)."""
    cy, cz = hub
    for j in range(seg):
        t0, t1 = 2 * math.pi * j / seg, 2 * math.pi * (j + 1) / seg
        p = lambda t, x: (x, cy + radius * math.cos(t), cz + radius * math.sin(t))
        tm = (t0 + t1) / 2
        n = (0, math.cos(tm), math.sin(tm))
        _quad(part, [p(t0, x0), p(t1, x0), p(t1, x1), p(t0, x1)], n)
        for x, s in ((x0, -1), (x1, 1)):
            a, b, c = part.vertex((x, cy, cz), (s, 0, 0)), part.vertex(p(t0, x), (s, 0, 0)), part.vertex(p(t1, x), (s, 0, 0))
            part.triangle(a, b, c)


def truck(Part, write):
    """A canvas-covered army truck 2.4 m wide and 7 m long, its cab at +Z, on its origin."""
    paint, canvas = Part((0.31, 0.35, 0.22)), Part((0.42, 0.41, 0.3))
    glass, dark, steel = Part((0.42, 0.55, 0.62)), Part((0.09, 0.09, 0.09)), Part((0.5, 0.5, 0.48))
    _box(dark, (-1.0, 0.55, -3.4), (1.0, 0.85, 3.3))           # chassis
    _box(paint, (-1.1, 0.85, 1.6), (1.1, 2.5, 3.0))            # cab
    _box(paint, (-1.0, 0.85, 3.0), (1.0, 1.7, 3.5))            # bonnet
    _box(glass, (-0.95, 1.75, 2.99), (0.95, 2.35, 3.02))       # windscreen (just proud of the cab)
    _box(glass, (-1.11, 1.8, 1.9), (-1.09, 2.3, 2.7))          # side windows
    _box(glass, (1.09, 1.8, 1.9), (1.11, 2.3, 2.7))
    _box(steel, (-1.2, 0.6, 3.5), (1.2, 0.85, 3.62))           # bumper
    _box(steel, (-0.7, 1.0, 3.5), (0.7, 1.55, 3.53))           # grille
    _box(paint, (-1.2, 0.85, -3.5), (1.2, 1.3, 1.5))           # bed floor and sides
    _box(paint, (-1.2, 1.3, -3.5), (-1.12, 1.7, 1.5))
    _box(paint, (1.12, 1.3, -3.5), (1.2, 1.7, 1.5))
    # The canvas cover: a flat roof and sloped shoulders over the bed.
    _box(canvas, (-1.15, 1.7, -3.45), (1.15, 2.7, 1.45))
    _box(canvas, (-0.9, 2.7, -3.45), (0.9, 2.95, 1.45))
    for z in (2.4, -1.2, -2.6):                                # three axles, twin wheels behind
        for s in (-1, 1):
            _wheel(dark, (0.55, z), s * 0.78, s * 1.18, 0.55)
            _wheel(steel, (0.55, z), s * 1.18, s * 1.2, 0.28)
    write("Truck", [paint, canvas, glass, dark, steel])


def _rock(Part, write, name, seed, radius, squash, colour):
    """A faceted boulder: a jittered sphere, flat-shaded, its foot sunk a little."""
    rnd = random.Random(seed)
    stone = Part(colour)
    rings, seg = 5, 9
    centre = (0, -0.15 * radius, 0)
    pts = {}
    for i in range(1, rings):
        phi = math.pi * i / rings
        for j in range(seg):
            theta = 2 * math.pi * (j + 0.5 * (i % 2)) / seg
            r = radius * (0.8 + 0.35 * rnd.random())
            pts[i, j % seg] = (r * math.sin(phi) * math.cos(theta), centre[1] + r * math.cos(phi) * squash,
                               r * math.sin(phi) * math.sin(theta))
    top = (0, centre[1] + radius * squash * (0.9 + 0.2 * rnd.random()), 0)
    bottom = (0, centre[1] - radius * squash, 0)

    def face(a, b, c):
        u = [b[k] - a[k] for k in range(3)]
        v = [c[k] - a[k] for k in range(3)]
        n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        mid = [(a[k] + b[k] + c[k]) / 3 - centre[k] for k in range(3)]
        if sum(n[k] * mid[k] for k in range(3)) < 0:
            n = (-n[0], -n[1], -n[2])
        l = math.sqrt(sum(x * x for x in n)) or 1
        n = tuple(x / l for x in n)
        stone.triangle(stone.vertex(a, n), stone.vertex(b, n), stone.vertex(c, n))

    for j in range(seg):
        k = (j + 1) % seg
        face(top, pts[1, j], pts[1, k])
        for i in range(1, rings - 1):
            face(pts[i, j], pts[i, k], pts[i + 1, k])
            face(pts[i, j], pts[i + 1, k], pts[i + 1, j])
        face(pts[rings - 1, j], pts[rings - 1, k], bottom)
    write(name, [stone])


def rocks(Part, write):
    _rock(Part, write, "Rock", 11, 1.0, 0.75, (0.46, 0.45, 0.42))
    _rock(Part, write, "RockLarge", 12, 2.2, 0.6, (0.5, 0.48, 0.44))


def write_all(Part, write):
    truck(Part, write)
    rocks(Part, write)
