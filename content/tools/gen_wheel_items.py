"""Wheel parts: tyres (TireProfile), rims, wheel spinners and LED rings.

A tyre is authored as a unit tyre (0.5 m radius, 0.3 m wide) whose "Scale"
child the profile scales per axle: x and y are the diameter, z the width, so
"Scale" is turned a quarter about Y to put its z on the axle (the wheel
slot's x). The default sizes make the front tyre 0.387 m in radius at size
factor 0.4 and the rear 0.633 x the rear scale: the radii the profile's
wheel-model lift keeps on the ground at any size (see the tractors'
wheel radii). Rims, spinners and LED rings hang on "Scale/Turn", in the
same unit space with the axle along z; they are symmetric front to back
so they look right on both sides of the tractor.
"""

import math

from cgen import node, part, write

FRONT_SIZE = [0.7734, 0.7734, 1.0]
REAR_SIZE = [1.2658, 1.2658, 1.45]

TYRES = [
    # name, price, tread blocks, tread depth, bulge, width factor
    ("FRONT RIB", 0, 40, 0.012, 0.03, 1.0),
    ("ALL TERRAIN", 3500, 28, 0.03, 0.035, 1.05),
    ("REAR LUG", 0, 20, 0.05, 0.04, 1.0),
    ("DEEP LUG", 6500, 16, 0.06, 0.045, 1.1),
    ("ROAD KING", 5000, 56, 0.008, 0.025, 0.9),
    ("SAND GRIP", 9000, 24, 0.022, 0.06, 1.25),
]


def tyre(i, row):
    name, price, blocks, depth, bulge, wide = row
    t = node(components={"TireProfile": {
        "scaleTrans": "Scale", "tireTrans": "Scale/Turn",
        "defaultFrontSize": [FRONT_SIZE[0], FRONT_SIZE[1], FRONT_SIZE[2] * wide],
        "defaultRearSize": [REAR_SIZE[0], REAR_SIZE[1], REAR_SIZE[2] * wide]}},
        children={"Scale": node(rot=[0, 90, 0], parts=[
            part("tyre", "TyrePaint", rot=[0, 90, 0], radius=0.5, width=0.3, rimRadius=0.31, treadBlocks=blocks,
                 treadDepth=depth, sidewallBulge=bulge, segments=64),
        ], children={"Turn": node()})})
    return "Tyre_" + name.title().replace(" ", ""), t, name, price


AXLE = [90, 0, 0]  # cylinders and tubes stand along y; this lays them on the axle (z)


def studs(n, radius, material, length=0.16, r=0.013, phase=0.0):
    out = []
    for k in range(n):
        a = 2 * math.pi * k / n + phase
        out.append(part("cylinder", material, pos=[radius * math.cos(a), radius * math.sin(a), 0], rot=AXLE,
                        radius=r, height=length, segments=8))
    return out


def barrel():
    # The lip that meets the tyre: the rim shader's fixed chrome layer.
    return [part("tube", "RimPaint", rot=AXLE, layer=2, outerRadius=0.312, innerRadius=0.29, height=0.27,
                 segments=40)]


def rim_parts(style):
    p = barrel()
    if style == "disc":
        p += [part("cylinder", "RimPaint", rot=AXLE, radius=0.292, height=0.05, segments=40),
              part("cylinder", "RimPaint", rot=AXLE, layer=2, radius=0.085, height=0.14, segments=20)]
        p += studs(6, 0.13, "Chrome")
    elif style == "eight":
        p += [part("cylinder", "RimPaint", rot=AXLE, radius=0.292, height=0.05, segments=40),
              part("cylinder", "RimPaint", rot=AXLE, layer=2, radius=0.07, height=0.15, segments=20)]
        for k in range(8):
            a = 2 * math.pi * k / 8
            p.append(part("cylinder", "GrilleBlack", pos=[0.2 * math.cos(a), 0.2 * math.sin(a), 0], rot=AXLE,
                          radius=0.035, height=0.056, segments=12))
    elif style == "farm":
        # The classic rear rim: a dished centre on a bolt ring inside a deep well.
        p += [part("tube", "RimPaint", rot=AXLE, outerRadius=0.292, innerRadius=0.2, height=0.04, segments=40),
              part("cylinder", "RimPaint", rot=AXLE, radius=0.2, height=0.09, segments=32),
              part("cylinder", "RimPaint", rot=AXLE, layer=2, radius=0.09, height=0.16, segments=20),
              part("tube", "SteelDark", rot=AXLE, outerRadius=0.205, innerRadius=0.19, height=0.1, segments=32)]
        p += studs(8, 0.145, "Chrome", length=0.12)
        p += studs(10, 0.245, "Chrome", length=0.07, r=0.01)
    elif style == "star":
        p += [part("cylinder", "RimPaint", rot=AXLE, layer=2, radius=0.1, height=0.16, segments=20),
              part("tube", "RimPaint", rot=AXLE, outerRadius=0.29, innerRadius=0.26, height=0.06, segments=40)]
        for k in range(5):
            a = 360.0 * k / 5
            rad = math.radians(a)
            p.append(part("box", "RimPaint", pos=[0.18 * math.sin(rad), 0.18 * math.cos(rad), 0], rot=[0, 0, -a],
                          size=[0.05, 0.17, 0.05]))
    elif style == "dish":
        p += [part("cylinder", "RimPaint", rot=AXLE, radius=0.292, height=0.04, segments=40),
              part("sphere", "RimPaint", layer=2, scale=[1, 1, 0.35], radius=0.24, segments=32, rings=14),
              part("cylinder", "Chrome", rot=AXLE, radius=0.05, height=0.2, segments=16)]
    elif style == "split":
        p += [part("cylinder", "RimPaint", rot=AXLE, radius=0.2, height=0.06, segments=36),
              part("tube", "Chrome", rot=AXLE, outerRadius=0.292, innerRadius=0.2, height=0.045, segments=40),
              part("cylinder", "RimPaint", rot=AXLE, layer=2, radius=0.08, height=0.15, segments=20)]
        p += studs(12, 0.245, "BlackPlastic", length=0.06, r=0.012)
    return p


RIMS = [
    ("STEEL DISC", 0, "disc"),
    ("EIGHT HOLE", 2500, "eight"),
    ("FARM RIM", 0, "farm"),
    ("STAR SPOKE", 5500, "star"),
    ("CHROME DISH", 8000, "dish"),
    ("SPLIT TONE", 6500, "split"),
]


def both_faces(parts_at_plus_z):
    """The same parts on the outer face (+z) and, mirrored, on the other."""
    out = []
    for p in parts_at_plus_z:
        out.append(p)
        q = dict(p)
        pos = list(q.get("position", [0, 0, 0]))
        pos[2] = -pos[2]
        q["position"] = pos
        out.append(q)
    return out


def spinner_parts(style):
    z = 0.19
    p = []
    if style == "propeller":
        p.append(part("sphere", "Chrome", pos=[0, 0, z], scale=[1, 1, 0.6], radius=0.05, segments=16, rings=8))
        for k in range(3):
            a = 120.0 * k
            rad = math.radians(a)
            p.append(part("wedge", "Chrome", pos=[0.13 * math.sin(rad), 0.13 * math.cos(rad), z], rot=[0, 0, -a],
                          size=[0.07, 0.02, 0.2], taper=0.3, drop=0.0))
    elif style == "star":
        p.append(part("cylinder", "Gold", pos=[0, 0, z], rot=AXLE, radius=0.05, height=0.03, segments=16))
        for k in range(5):
            a = 72.0 * k
            rad = math.radians(a)
            p.append(part("wedge", "Gold", pos=[0.1 * math.sin(rad), 0.1 * math.cos(rad), z], rot=[-90, 0, -a],
                          size=[0.07, 0.02, 0.16], taper=0.0))
    elif style == "trident":
        p.append(part("cylinder", "Chrome", pos=[0, 0, z], rot=AXLE, radius=0.04, height=0.04, segments=16))
        for k in range(3):
            a = 120.0 * k
            rad = math.radians(a)
            p.append(part("box", "Chrome", pos=[0.1 * math.sin(rad), 0.1 * math.cos(rad), z], rot=[0, 0, -a],
                          size=[0.025, 0.16, 0.02]))
            p.append(part("cone", "Chrome", pos=[0.2 * math.sin(rad), 0.2 * math.cos(rad), z], rot=[0, 0, -a],
                          radius=0.03, height=0.06, segments=10))
    elif style == "disc":
        p.append(part("cylinder", "Chrome", pos=[0, 0, z], rot=AXLE, radius=0.2, height=0.012, segments=32))
        p.append(part("torus", "LedBlue", pos=[0, 0, z + 0.008], rot=AXLE, radius=0.14, thickness=0.008, segments=32,
                      sides=6))
        p.append(part("cone", "Chrome", pos=[0, 0, z + 0.02], rot=AXLE, radius=0.05, height=0.05, segments=16))
    elif style == "cross":
        p.append(part("sphere", "Brass", pos=[0, 0, z], radius=0.04, segments=12, rings=6))
        for k in range(4):
            a = 90.0 * k + 45
            rad = math.radians(a)
            p.append(part("roundedBox", "Brass", pos=[0.11 * math.sin(rad), 0.11 * math.cos(rad), z],
                          rot=[0, 0, -a], size=[0.045, 0.2, 0.02], radius=0.008, segments=2))
    return both_faces(p)


SPINNERS = [
    ("PROPELLER", 4000, "propeller"),
    ("GOLD STAR", 6000, "star"),
    ("TRIDENT", 5000, "trident"),
    ("NEON DISC", 7500, "disc"),
    ("BRASS CROSS", 4500, "cross"),
]


def led_parts(colours):
    z = 0.16
    if len(colours) == 1:
        return both_faces([part("torus", colours[0], pos=[0, 0, z], rot=AXLE, radius=0.3, thickness=0.014,
                                segments=48, sides=6)])
    p = []
    n = 30
    for k in range(n):
        a = 2 * math.pi * k / n
        p.append(part("sphere", colours[k % len(colours)], pos=[0.3 * math.cos(a), 0.3 * math.sin(a), z],
                      radius=0.02, segments=8, rings=4))
    return both_faces(p)


LEDS = [
    ("RED RING", 3000, ["LedRed"]),
    ("ICE BLUE", 3000, ["LedBlue"]),
    ("GREEN GLOW", 3000, ["LedGreen"]),
    ("RAINBOW", 6000, ["LedRed", "LedYellow", "LedGreen", "LedBlue", "LedPink"]),
    ("WHITE STAR", 4000, ["LedWhite"]),
]


def main():
    templates = {}
    lists = {}

    items = []
    for i, row in enumerate(TYRES):
        tname, t, name, price = tyre(i, row)
        templates[tname] = t
        items.append({"name": name, "price": price, "itemTemplate": tname})
    lists["Tyres"] = {"listName": "Tyres", "items": items}

    items = []
    for name, price, style in RIMS:
        tname = "Rim_" + name.title().replace(" ", "")
        templates[tname] = node(parts=rim_parts(style))
        items.append({"name": name, "price": price, "itemTemplate": tname})
    lists["Rims"] = {"listName": "Rims", "items": items}

    items = [{"name": "NONE", "price": 0}]
    for name, price, style in SPINNERS:
        tname = "Spinner_" + name.title().replace(" ", "")
        templates[tname] = node(parts=spinner_parts(style), components={"WheelSpinner": {}})
        items.append({"name": name, "price": price, "itemTemplate": tname})
    lists["WheelSpinners"] = {"listName": "Wheel Spinners", "items": items}

    items = [{"name": "NONE", "price": 0}]
    for name, price, colours in LEDS:
        tname = "Led_" + name.title().replace(" ", "")
        templates[tname] = node(parts=led_parts(colours), cast_shadows=False)
        items.append({"name": name, "price": price, "itemTemplate": tname})
    lists["WheelLeds"] = {"listName": "LED Rings", "items": items}

    write("items/wheels.json", {"templates": templates, "itemLists": lists},
          "Tyres, rims, wheel spinners and LED rings. Generated by tools/gen_wheel_items.py.")


if __name__ == "__main__":
    main()
