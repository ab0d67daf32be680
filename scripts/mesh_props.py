"""Level props drawn by scripts/make-meshes: rocks.

Shapes are in the game's space (Y up, +Z forward); write() turns them into
glTF's. Each part keeps one colour, picked to read at a distance in the fog.
"""
import math
import random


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
    rocks(Part, write)
