"""The first-person weapons for scripts/make-meshes: one low-poly model each,
built around the weapon's "Mesh" object (bore along +Z at y = 0) with the
hands that hold it. Each model's sight line (the top of its sights) lies at
SIGHT_LINE[name] above the bore; the weapon templates place the sights pose
a little below the eye by it, so the target above the sights stays in view.
"""
import math

METAL = (0.34, 0.35, 0.38)
POLYMER = (0.2, 0.2, 0.21)
WOOD = (0.42, 0.26, 0.13)
OLIVE = (0.29, 0.32, 0.19)
GLOVE = (0.3, 0.27, 0.2)
SKIN = (0.78, 0.6, 0.46)
POST = (0.92, 0.55, 0.12)   # the front sight's tip, easy to find
STRING = (0.85, 0.82, 0.7)
BLADE = (0.7, 0.72, 0.75)

SIGHT_LINE = {"Pistol": 0.034, "SMG": 0.05, "AssaultRifle": 0.06, "Shotgun": 0.045, "SniperRifle": 0.085,
              "Bow": 0.0, "Grenade": 0.0, "Knife": 0.0, "NpcRifle": 0.06}


def box(part, center, size, tilt=0.0):
    """An axis-aligned box (or one pitched by `tilt` radians about X), flat-shaded."""
    cx, cy, cz = center
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    c, s = math.cos(tilt), math.sin(tilt)

    def at(x, y, z):
        return (cx + x, cy + y * c - z * s, cz + y * s + z * c)

    def nrm(x, y, z):
        return (x, y * c - z * s, y * s + z * c)

    faces = [((1, 0, 0), [(hx, -hy, -hz), (hx, hy, -hz), (hx, hy, hz), (hx, -hy, hz)]),
             ((-1, 0, 0), [(-hx, -hy, -hz), (-hx, -hy, hz), (-hx, hy, hz), (-hx, hy, -hz)]),
             ((0, 1, 0), [(-hx, hy, -hz), (-hx, hy, hz), (hx, hy, hz), (hx, hy, -hz)]),
             ((0, -1, 0), [(-hx, -hy, -hz), (hx, -hy, -hz), (hx, -hy, hz), (-hx, -hy, hz)]),
             ((0, 0, 1), [(-hx, -hy, hz), (hx, -hy, hz), (hx, hy, hz), (-hx, hy, hz)]),
             ((0, 0, -1), [(-hx, -hy, -hz), (-hx, hy, -hz), (hx, hy, -hz), (hx, -hy, -hz)])]
    for n, quad in faces:
        nn = nrm(*n)
        v = [part.vertex(at(*p), nn) for p in quad]
        part.triangle(v[0], v[1], v[2])
        part.triangle(v[0], v[2], v[3])


def tube(part, radius, z0, z1, x=0.0, y=0.0, seg=8):
    """A cylinder along Z with capped ends."""
    for j in range(seg):
        t0, t1 = 2 * math.pi * j / seg, 2 * math.pi * (j + 1) / seg
        p = [(x + radius * math.cos(t), y + radius * math.sin(t)) for t in (t0, t1)]
        n = [(math.cos(t), math.sin(t), 0) for t in (t0, t1)]
        a = part.vertex((p[0][0], p[0][1], z0), n[0])
        b = part.vertex((p[1][0], p[1][1], z0), n[1])
        c = part.vertex((p[1][0], p[1][1], z1), n[1])
        d = part.vertex((p[0][0], p[0][1], z1), n[0])
        part.triangle(a, b, c)
        part.triangle(a, c, d)
        for z, nz in ((z0, -1), (z1, 1)):
            m = part.vertex((x, y, z), (0, 0, nz))
            e = part.vertex((p[0][0], p[0][1], z), (0, 0, nz))
            f = part.vertex((p[1][0], p[1][1], z), (0, 0, nz))
            part.triangle(m, e, f)


def ball(part, radius, center, seg=8, rings=5):
    cx, cy, cz = center
    for i in range(rings):
        a0, a1 = math.pi * i / rings - math.pi / 2, math.pi * (i + 1) / rings - math.pi / 2
        for j in range(seg):
            t0, t1 = 2 * math.pi * j / seg, 2 * math.pi * (j + 1) / seg
            pts = [(math.cos(a) * math.cos(t), math.sin(a), math.cos(a) * math.sin(t)) for a, t in
                   ((a0, t0), (a0, t1), (a1, t1), (a1, t0))]
            v = [part.vertex((cx + radius * p[0], cy + radius * p[1], cz + radius * p[2]), p) for p in pts]
            part.triangle(v[0], v[1], v[2])
            part.triangle(v[0], v[2], v[3])


def hands(Part, grip_z, grip_y, support_z, support_y):
    """The right hand round the grip and the left under the fore-end."""
    glove, skin = Part(GLOVE), Part(SKIN)
    box(glove, (0.0, grip_y, grip_z), (0.05, 0.06, 0.05), tilt=-0.25)
    box(skin, (0.012, grip_y - 0.01, grip_z - 0.09), (0.055, 0.05, 0.13))   # the wrist going back
    if support_z is not None:
        box(glove, (-0.005, support_y, support_z), (0.055, 0.04, 0.07))
        box(skin, (-0.04, support_y - 0.02, support_z - 0.08), (0.05, 0.045, 0.14))
    return [glove, skin]


def iron_sights(Part, s, rear_z, front_z, body_top):
    """A rear sight with a notch and a slim front post, both topping out at s."""
    metal, post = Part(METAL), Part(POST)
    h = s - body_top
    box(metal, (-0.008, body_top + h / 2, rear_z), (0.01, h, 0.012))
    box(metal, (0.008, body_top + h / 2, rear_z), (0.01, h, 0.012))
    box(metal, (0.0, body_top + 0.002, front_z), (0.004, 0.004, 0.02))
    box(post, (0.0, body_top + h / 2, front_z), (0.003, h, 0.006))
    return [metal, post]


def pistol(Part, write):
    s = SIGHT_LINE["Pistol"]
    slide, frame = Part(METAL), Part(POLYMER)
    box(slide, (0, 0.012, 0.0), (0.03, 0.026, 0.19))
    tube(slide, 0.007, 0.095, 0.1, y=0.006)
    box(frame, (0, -0.006, 0.01), (0.028, 0.014, 0.16))
    box(frame, (0, -0.045, -0.06), (0.028, 0.075, 0.04), tilt=-0.28)    # the grip
    box(frame, (0, -0.022, 0.0), (0.006, 0.02, 0.035))                  # the trigger guard's front
    parts = [slide, frame] + iron_sights(Part, s, -0.085, 0.085, 0.025)
    parts += hands(Part, -0.065, -0.05, None, 0)
    write("FPPistol", parts)


def rifle(Part, write, name, length, stock, mag, furniture, barrel_r=0.007, scope=False, with_hands=True, out=None):
    s = SIGHT_LINE[name]
    body, metal, wood = Part(METAL), Part(METAL), Part(furniture)
    box(body, (0, 0.005, 0.0), (0.04, 0.05, 0.26))                     # the receiver
    box(wood, (0, -0.002, 0.2), (0.042, 0.045, 0.16))                  # the fore-end
    tube(metal, barrel_r, 0.13, length, y=0.008)
    box(wood, (0, -0.045, -0.09), (0.034, 0.07, 0.04), tilt=-0.3)      # the grip
    if stock:
        box(wood, (0, -0.01, -0.22), (0.036, 0.06, 0.18))
    if mag:
        box(body, (0, -0.06, 0.06), (0.028, mag, 0.05), tilt=0.15)
    parts = [body, metal, wood]
    if scope:
        glass = Part(POLYMER)
        tube(glass, 0.02, -0.09, 0.16, y=s - 0.02, seg=10)
        tube(glass, 0.026, -0.1, -0.06, y=s - 0.02, seg=10)
        tube(glass, 0.026, 0.12, 0.17, y=s - 0.02, seg=10)
        box(glass, (0, 0.035, 0.03), (0.012, 0.03, 0.12))
        parts.append(glass)
    else:
        parts += iron_sights(Part, s, -0.08, length - 0.03, 0.03)
    if with_hands:
        parts += hands(Part, -0.1, -0.05, 0.2, -0.035)
    write(out or ("FP" if with_hands else "") + name, parts)


def shotgun(Part, write, out="FPShotgun", with_hands=True):
    s = SIGHT_LINE["Shotgun"]
    body, metal, wood = Part(METAL), Part(METAL), Part(WOOD)
    box(body, (0, 0.005, 0.0), (0.04, 0.05, 0.22))
    tube(metal, 0.011, 0.1, 0.6, y=0.014)
    tube(metal, 0.009, 0.1, 0.52, y=-0.012)                            # the magazine tube
    tube(wood, 0.017, 0.2, 0.33, y=-0.012)                             # the pump
    box(wood, (0, -0.04, -0.09), (0.034, 0.07, 0.04), tilt=-0.3)
    box(wood, (0, -0.02, -0.23), (0.036, 0.065, 0.2))
    parts = [body, metal, wood]
    bead = Part(POST)
    box(bead, (0, (0.025 + s) / 2, 0.58), (0.005, s - 0.025, 0.006))
    box(metal, (0, 0.028, -0.05), (0.03, 0.006, 0.02))
    parts.append(bead)
    if with_hands:
        parts += hands(Part, -0.1, -0.045, 0.26, -0.03)
    write(out, parts)


def bow(Part, write):
    wood, grip, string = Part(WOOD), Part(GLOVE), Part(STRING)
    box(grip, (0, 0, 0.1), (0.035, 0.11, 0.04))
    for sign in (1, -1):
        box(wood, (0, sign * 0.17, 0.09), (0.025, 0.24, 0.03), tilt=sign * 0.12)
        box(wood, (0, sign * 0.36, 0.06), (0.02, 0.16, 0.025), tilt=sign * 0.35)
    box(string, (0, 0, 0.02), (0.003, 0.84, 0.003))
    write("FPBow", [wood, grip, string] + hands(Part, 0.1, 0.0, None, 0))


def grenade(Part, write):
    body, cap = Part(OLIVE), Part(METAL)
    ball(body, 0.032, (0, 0, 0.05))
    tube(cap, 0.012, 0.04, 0.06, y=0.035)
    box(cap, (0.014, 0.02, 0.05), (0.008, 0.05, 0.012))                 # the lever
    write("FPGrenade", [body, cap] + hands(Part, 0.04, -0.025, None, 0))


def knife(Part, write):
    blade, handle = Part(BLADE), Part(POLYMER)
    box(blade, (0, 0.0, 0.08), (0.004, 0.028, 0.15))
    box(handle, (0, -0.002, -0.02), (0.018, 0.024, 0.06))
    box(handle, (0, 0.0, 0.01), (0.02, 0.04, 0.006))
    write("FPKnife", [blade, handle] + hands(Part, -0.02, -0.01, None, 0))


def write_all(Part, write):
    pistol(Part, write)
    rifle(Part, write, "SMG", 0.3, stock=False, mag=0.11, furniture=POLYMER)
    rifle(Part, write, "AssaultRifle", 0.5, stock=True, mag=0.14, furniture=OLIVE)
    rifle(Part, write, "SniperRifle", 0.7, stock=True, mag=0.05, furniture=WOOD, barrel_r=0.009, scope=True)
    shotgun(Part, write)
    bow(Part, write)
    grenade(Part, write)
    knife(Part, write)
