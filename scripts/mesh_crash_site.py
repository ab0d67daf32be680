"""The downed-pilot level's landmarks for scripts/make-meshes: the wrecked
fuselage the pilot shelters in, its torn-off tail, the troop truck, a
boulder and the landing zone's smoke pot. The fuselage's boxes are also its
colliders in templates/levels/Level3.json; keep the two in step.
"""

HULL = (0.36, 0.4, 0.3)
SCORCH = (0.14, 0.13, 0.12)
GLASS = (0.3, 0.38, 0.42)
CANVAS = (0.5, 0.47, 0.33)
TYRE = (0.1, 0.1, 0.1)
ROCK = (0.46, 0.45, 0.42)
SMOKE_POT = (0.85, 0.45, 0.1)

# The fuselage 9.6 m along x, 3.4 m wide, 2.9 m to the top of its roof, lying
# on its belly. The door gap (2 m wide, 2.3 m high: a man walks through
# upright) is in the south wall (-z), the only way in; the cabin inside is
# 9 x 2.8 m.
FUSELAGE_WALLS = [
    ((-4.5, 0, 1.4), (4.5, 2.6, 1.7)),      # north wall
    ((-4.5, 0, -1.7), (-1.0, 2.6, -1.4)),   # south wall, west of the door
    ((1.0, 0, -1.7), (4.5, 2.6, -1.4)),     # south wall, east of the door
    ((-1.0, 2.3, -1.7), (1.0, 2.6, -1.4)),  # over the door
    ((-4.8, 0, -1.7), (-4.5, 2.6, 1.7)),    # nose bulkhead
    ((4.5, 0, -1.7), (4.8, 2.6, 1.7)),      # where the tail tore off
    ((-4.8, 2.6, -1.7), (4.8, 2.9, 1.7)),   # roof
]


def write_all(Part, write, box):
    fuselage(Part, write, box)
    tail(Part, write, box)
    truck(Part, write, box)
    boulder(Part, write, box)
    smoke_pot(Part, write, box)


def fuselage(Part, write, box):
    hull, scorch, glass = Part(HULL), Part(SCORCH), Part(GLASS)
    for lo, hi in FUSELAGE_WALLS:
        box(hull, lo, hi)
    box(glass, (-5.1, 1.2, -1.2), (-4.8, 2.2, 1.2))          # the cockpit glazing
    box(scorch, (4.8, 0.2, -1.5), (5.0, 2.7, 1.5))           # the torn end, burnt
    box(scorch, (1.5, 2.9, -1.0), (3.5, 3.0, 0.8))           # soot on the roof
    box(hull, (-2.5, 0.6, 1.7), (0.5, 0.8, 6.5))             # the stub of the north wing
    write("Fuselage", [hull, scorch, glass])


def tail(Part, write, box):
    hull, scorch = Part(HULL), Part(SCORCH)
    box(hull, (-0.4, 0, -3.0), (0.4, 0.8, 3.0))              # the boom on the ground
    box(hull, (-0.1, 0.8, 1.8), (0.1, 2.4, 3.0))             # the fin
    box(scorch, (-0.45, 0, -3.2), (0.45, 0.85, -3.0))
    write("FuselageTail", [hull, scorch])


def truck(Part, write, box):
    body, canvas, tyre, glass = Part((0.3, 0.34, 0.22)), Part(CANVAS), Part(TYRE), Part(GLASS)
    box(body, (-1.2, 0.6, 1.6), (1.2, 2.4, 3.4))             # cab, facing +z
    box(glass, (-1.0, 1.6, 3.4), (1.0, 2.2, 3.45))
    box(body, (-1.2, 0.6, -3.4), (1.2, 1.1, 1.6))            # the bed
    box(canvas, (-1.2, 1.1, -3.4), (1.2, 3.0, 1.4))          # the covered back
    for x in (-1.3, 1.0):
        for z in (-2.4, 0.2, 2.6):
            box(tyre, (x, 0.0, z - 0.5), (x + 0.3, 1.0, z + 0.5))
    write("Truck", [body, canvas, tyre, glass])


def boulder(Part, write, box):
    rock = Part(ROCK)
    # About 2.4 m across and 1.2 m high: cover for one kneeling man.
    box(rock, (-1.2, 0.0, -0.6), (1.2, 0.9, 0.6))
    box(rock, (-0.9, 0.9, -0.45), (0.7, 1.2, 0.45))
    box(rock, (0.6, 0.0, -0.8), (1.1, 0.6, -0.6))
    write("Boulder", [rock])


def smoke_pot(Part, write, box):
    pot = Part(SMOKE_POT)
    box(pot, (-0.12, 0.0, -0.12), (0.12, 0.3, 0.12))
    write("SmokePot", [pot])
