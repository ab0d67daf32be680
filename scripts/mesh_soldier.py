"""The soldiers' rigid parts for scripts/make-meshes: head, helmet, cap,
torso, upper and lower arms and legs, hands and boots, and the rifle a
soldier carries. Each part is centred on its own middle (limbs along Y), so
the same part serves the standing soldier and the ragdoll's bone. Uniform
parts are white where the cloth goes: the soldier's MeshRenderer colour
tints them in its side's colours; skin, gloves, belts and boots keep their
own colour.
"""
from mesh_weapons import OLIVE, POLYMER, WOOD, box, rifle, shotgun

CLOTH = (1.0, 1.0, 1.0)
SKIN = (0.8, 0.62, 0.48)
GLOVE = (0.16, 0.14, 0.12)
BOOT = (0.11, 0.1, 0.09)
STRAP = (0.22, 0.2, 0.15)

# Sizes (width, height, depth) in metres: the soldier templates place the
# parts from these so that neighbours meet.
SIZE = {"Torso": (0.4, 0.6, 0.24), "Head": (0.2, 0.24, 0.22), "UpperArm": (0.11, 0.32, 0.12),
        "LowerArm": (0.1, 0.3, 0.1), "Hand": (0.09, 0.1, 0.1), "UpperLeg": (0.16, 0.42, 0.17),
        "LowerLeg": (0.13, 0.42, 0.14), "Boot": (0.12, 0.1, 0.26)}


def write_all(Part, write, ring):
    cloth, strap = Part(CLOTH), Part(STRAP)
    w, h, d = SIZE["Torso"]
    box(cloth, (0, 0, 0), (w, h, d))
    box(cloth, (0, 0.05, 0.005), (w * 0.8, h * 0.55, d + 0.03))          # the vest over it
    box(strap, (0, -h / 2 + 0.06, 0), (w + 0.01, 0.06, d + 0.01))        # the belt
    box(strap, (0.07, 0.06, d / 2 + 0.02), (0.07, 0.09, 0.03))           # pouches
    box(strap, (-0.07, 0.06, d / 2 + 0.02), (0.07, 0.09, 0.03))
    write("SoldierTorso", [cloth, strap])

    skin, dark = Part(SKIN), Part(BOOT)
    w, h, d = SIZE["Head"]
    box(skin, (0, 0, 0), (w, h, d))
    box(skin, (0, -h / 2 - 0.02, -0.01), (0.1, 0.06, 0.1))                # the neck
    box(dark, (0.045, 0.02, d / 2), (0.03, 0.02, 0.005))                   # eyes
    box(dark, (-0.045, 0.02, d / 2), (0.03, 0.02, 0.005))
    write("SoldierHead", [skin, dark])

    helmet = Part(CLOTH)
    ring(helmet, 0.15, 0.13, 0.0, 0.06, seg=10)
    ring(helmet, 0.13, 0.0, 0.06, 0.13, seg=10)
    write("SoldierHelmet", [helmet])
    cap = Part(CLOTH)
    ring(cap, 0.12, 0.115, 0.0, 0.07, seg=10)
    box(cap, (0, 0.01, 0.14), (0.18, 0.015, 0.1))                          # the peak
    write("SoldierCap", [cap])

    for name in ("UpperArm", "LowerArm", "UpperLeg", "LowerLeg"):
        part = Part(CLOTH)
        box(part, (0, 0, 0), SIZE[name])
        write("Soldier" + name, [part])
    hand = Part(GLOVE)
    box(hand, (0, 0, 0), SIZE["Hand"])
    write("SoldierHand", [hand])
    boot = Part(BOOT)
    w, h, d = SIZE["Boot"]
    box(boot, (0, 0, 0), (w, h, d))
    box(boot, (0, h / 2 + 0.04, -0.04), (w * 0.95, 0.08, d * 0.55))        # the shaft
    write("SoldierBoot", [boot])

    # The weapons soldiers carry: each held by its grip and under the
    # fore-end at the same two places (scripts/make-soldiers poses the hands).
    rifle(Part, write, "NpcRifle", 0.5, stock=True, mag=0.14, furniture=OLIVE, with_hands=False)
    rifle(Part, write, "SMG", 0.3, stock=False, mag=0.11, furniture=POLYMER, with_hands=False, out="NpcSMG")
    rifle(Part, write, "SniperRifle", 0.7, stock=True, mag=0.05, furniture=WOOD, barrel_r=0.009, scope=True,
          with_hands=False, out="NpcSniper")
    shotgun(Part, write, out="NpcShotgun", with_hands=False)
