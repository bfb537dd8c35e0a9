"""Body parts: bumpers and what hangs on them, roofs, music systems,
steering wheels, silencers and their accessories, mudguard rods and the
indicator lights.

Every tractor places its roof mount ("roofRoot") FENDER_DROP above the top of
its rear mudguards, with the rear axle 0.1 m behind it, so the parts that
hang on the roof mount (roof posts, music-system racks, mudguard rods,
indicator lights) land on every tractor's mudguards. Bumpers, steering
wheels and silencers sit on their own mounts.
"""

import math

from cgen import add, bar, node, part, segment, write

FENDER_DROP = 1.35       # roof mount above the mudguard tops
POST_X = 0.62            # roof posts stand on the mudguards' inner halves
POST_Z = (0.38, -0.62)
FENDER_X = 0.8           # the mudguards' centre line
STEERING_RADIUS = 0.19   # every steering wheel's rim; the tractors put the hand targets there


# Lamps on parts follow the tractor's light state through ExtraLightAttach.
EXTRA_LIGHTS = True


def lamp_light(kind, colour, rng=8.0, angle=60.0, spot=True):
    """A lamp's light, driven by the tractor's light state (ExtraLightAttach)."""
    light = {"type": "spot" if spot else "point", "color": colour, "intensity": 0.0, "range": rng,
             "spotAngle": angle}
    return light, ({"ExtraLightAttach": {"lightType": kind}} if EXTRA_LIGHTS else None)


# --- bumpers ---------------------------------------------------------------

def bumper_common(plate_pos, plate_size):
    """The decal plate's picture and text children, and the mounts."""
    w, h = plate_size[0] * 0.9, plate_size[1] * 0.8
    front = plate_pos[2] + plate_size[2] / 2
    return {
        "Decal": node(pos=[plate_pos[0], plate_pos[1], front + 0.004], rot=[0, 180, 0], active=False,
                      parts=[part("quad", "DecalBumper", scale=[w, h, 1])], cast_shadows=False),
        "Text": node(pos=[plate_pos[0], plate_pos[1], front + 0.006], rot=[0, 180, 0], active=False,
                     components={"TextMesh": {"text": "", "fontSize": 48, "characterSize": h * 0.5 / 4.8 * 10 / 10,
                                              "color": [1, 0.95, 0.8, 1], "bold": True}}),
        "TopMount": node(pos=[0, 0.24, 0.04]),
        "BottomMount": node(pos=[0, -0.2, 0.06]),
        "FlagLeft": node(pos=[-0.55, 0.1, -0.02]),
        "FlagRight": node(pos=[0.55, 0.1, -0.02]),
        "ChainsMount": node(pos=[0, -0.02, 0.1]),
    }


BUMPER_PROFILE = {"BumperProfile": {"topAttachRoot": "TopMount", "bottomAttachRoot": "BottomMount",
                                    "leftFlagRoot": "FlagLeft", "rightFlagRoot": "FlagRight",
                                    "chainsRoot": "ChainsMount"}}


def bumper(style):
    P, C, D = "BumperPaint", "Chrome", "SteelDark"
    parts = []
    plate = ([0, 0, 0.06], [0.42, 0.2, 0.03])
    children = {}
    if style == "farm":
        parts += [bar(P, [-0.58, 0, 0], [0.58, 0, 0], 0.045, 16)]
        for x in (-0.35, 0.35):
            parts += [bar(P, [x, 0, 0], [x, 0, -0.25], 0.035, 12), part("box", D, pos=[x, 0, -0.27],
                                                                        size=[0.1, 0.1, 0.04])]
        for x in (-0.58, 0.58):
            parts.append(part("sphere", P, pos=[x, 0, 0], radius=0.05, segments=14, rings=8))
        parts.append(part("roundedBox", P, pos=plate[0], size=plate[1], radius=0.02, segments=2))
    elif style == "bull":
        for y in (0.12, -0.1):
            parts.append(bar(P, [-0.6, y, 0], [0.6, y, 0], 0.04, 16))
        for x in (-0.6, -0.3, 0.3, 0.6):
            parts.append(bar(P, [x, -0.16, 0.0], [x, 0.2, 0.0], 0.032, 12))
        for x in (-0.3, 0.3):
            parts.append(bar(D, [x, 0, 0], [x, 0, -0.3], 0.035, 12))
        plate = ([0, 0.01, 0.05], [0.5, 0.24, 0.035])
        parts.append(part("roundedBox", P, pos=plate[0], size=plate[1], radius=0.02, segments=2))
        parts.append(part("box", C, pos=[0, -0.16, 0.03], size=[1.3, 0.03, 0.06]))
    elif style == "deluxe":
        parts += [bar(C, [-0.62, 0.05, 0], [0.62, 0.05, 0], 0.04, 16), bar(C, [-0.5, -0.12, 0.02], [0.5, -0.12, 0.02], 0.03, 16)]
        for x in (-0.62, 0.62):
            parts.append(bar(C, [x, 0.05, 0], [x * 0.8, -0.12, 0.02], 0.03, 12))
        for x in (-0.3, 0.3):
            parts.append(bar(D, [x, 0, 0], [x, 0, -0.3], 0.035, 12))
        plate = ([0, -0.03, 0.05], [0.46, 0.2, 0.03])
        parts.append(part("roundedBox", P, pos=plate[0], size=plate[1], radius=0.03, segments=3))
        for x in (-0.45, 0.45):
            light, comps = lamp_light("HeadLight", [1, 0.95, 0.85, 1], 35, 55)
            children["Lamp" + ("L" if x < 0 else "R")] = node(pos=[x, 0.05, 0.05], parts=[
                part("cylinder", "BlackPlastic", rot=[90, 0, 0], radius=0.075, height=0.08, segments=20),
                part("cylinder", "HeadlightLens", pos=[0, 0, 0.042], rot=[90, 0, 0], radius=0.062, height=0.01,
                     segments=20),
                part("torus", C, pos=[0, 0, 0.042], rot=[90, 0, 0], radius=0.068, thickness=0.008, segments=20,
                     sides=6)], light=light, components=comps)
    elif style == "rally":
        plate = ([0, 0.0, 0.04], [1.0, 0.3, 0.05])
        parts.append(part("roundedBox", P, pos=plate[0], size=plate[1], radius=0.04, segments=3))
        parts.append(part("box", "BlackPlastic", pos=[0, -0.17, 0.03], size=[1.15, 0.05, 0.1]))
        for x in (-0.45, -0.15, 0.15, 0.45):
            parts.append(part("cylinder", C, pos=[x, 0.11, 0.068], rot=[90, 0, 0], radius=0.012, height=0.01,
                              segments=8))
        for x in (-0.3, 0.3):
            parts.append(bar(D, [x, 0, 0], [x, 0, -0.3], 0.035, 12))
    elif style == "double":
        for y, rad in ((0.1, 0.05), (-0.12, 0.05)):
            parts.append(bar(P, [-0.5, y, 0], [0.5, y, 0], rad, 16))
            for x in (-0.5, 0.5):
                parts.append(part("sphere", P, pos=[x, y, 0], radius=rad, segments=14, rings=8))
                parts.append(bar(P, [x, y, 0], [x * 1.12, y, -0.18], rad, 12))
        for x in (-0.2, 0.2):
            parts.append(bar(C, [x, -0.12, 0], [x, 0.1, 0], 0.025, 10))
        plate = ([0, -0.01, 0.04], [0.34, 0.16, 0.03])
        parts.append(part("roundedBox", C, pos=plate[0], size=plate[1], radius=0.02, segments=2))
        for x in (-0.3, 0.3):
            parts.append(bar(D, [x, 0, 0], [x, 0, -0.3], 0.035, 12))
    children.update(bumper_common(*plate))
    return node(parts=parts, components=BUMPER_PROFILE, children=children)


BUMPERS = [("FARM GUARD", 3000, "farm"), ("BULL BAR", 6500, "bull"), ("CHROME DELUXE", 12000, "deluxe"),
           ("RALLY PLATE", 8000, "rally"), ("TWIN TUBE", 9500, "double")]


# --- bumper accessories, flags, chains --------------------------------------

def fog_lamps():
    children = {}
    for x in (-0.16, 0.16):
        light, comps = lamp_light("HeadLight", [1, 0.9, 0.6, 1], 20, 70)
        children["Fog" + ("L" if x < 0 else "R")] = node(pos=[x, 0.06, 0.03], parts=[
            part("cylinder", "FlagYellow", pos=[0, 0, 0.045], rot=[90, 0, 0], radius=0.052, height=0.01, segments=18),
            part("cylinder", "BlackPlastic", rot=[90, 0, 0], radius=0.06, height=0.08, segments=18)],
            light=light, components=comps)
    return node(parts=[bar("Chrome", [-0.25, 0, 0], [0.25, 0, 0], 0.015, 10),
                       bar("Chrome", [-0.16, 0, 0], [-0.16, 0.06, 0.0], 0.012, 8),
                       bar("Chrome", [0.16, 0, 0], [0.16, 0.06, 0.0], 0.012, 8)], children=children)


def tow_hook():
    return node(parts=[
        part("box", "SteelDark", pos=[0, 0, 0.0], size=[0.22, 0.12, 0.03]),
        part("cylinder", "SteelDark", pos=[0, 0, 0.07], rot=[90, 0, 0], radius=0.025, height=0.14, segments=12),
        part("torus", "FlagRed", pos=[0, -0.02, 0.16], rot=[0, 0, 90], radius=0.05, thickness=0.016, segments=20,
             sides=8)])


def bull_horns():
    parts = [part("roundedBox", "Brass", size=[0.12, 0.08, 0.06], radius=0.02, segments=2)]
    for s in (-1, 1):
        pts = [[0.04 * s, 0.0, 0.0], [0.16 * s, 0.03, 0.02], [0.26 * s, 0.09, 0.03], [0.32 * s, 0.18, 0.02]]
        radii = [0.035, 0.028, 0.02, 0.012]
        for k in range(3):
            parts.append(segment("cylinder", "BeadWhite", pts[k], pts[k + 1], radius=radii[k], segments=10))
        parts.append(segment("cone", "BeadWhite", pts[3], [0.34 * s, 0.24, 0.01], radius=0.012, segments=8))
    return node(parts=parts)


def spot_light():
    light, comps = lamp_light("HighBeamHeadLight", [1, 1, 0.95, 1], 60, 35)
    return node(parts=[part("box", "SteelDark", pos=[0, 0.03, 0], size=[0.04, 0.06, 0.04])], children={
        "Lamp": node(pos=[0, 0.13, 0], parts=[
            part("cylinder", "Chrome", rot=[90, 0, 0], radius=0.1, height=0.12, segments=24),
            part("cylinder", "HeadlightLens", pos=[0, 0, 0.062], rot=[90, 0, 0], radius=0.088, height=0.01,
                 segments=24)], light=light, components=comps)})


def eagle():
    parts = [part("sphere", "Gold", pos=[0, 0.06, 0.02], radius=0.04, segments=12, rings=8),
             part("cone", "Gold", pos=[0, 0.06, 0.075], rot=[90, 0, 0], radius=0.015, height=0.04, segments=8),
             part("box", "SteelDark", pos=[0, -0.0, 0.0], size=[0.08, 0.04, 0.04])]
    for s in (-1, 1):
        for k in range(4):
            parts.append(part("wedge", "Gold", pos=[s * (0.07 + 0.05 * k), 0.08 + 0.025 * k, 0],
                              rot=[0, 90 * s, 25 * s], size=[0.03, 0.012, 0.12 - 0.015 * k], taper=0.3))
    return node(parts=parts)


BUMPER_ACCESSORIES = [("FOG LAMPS", 5000, fog_lamps), ("TOW HOOK", 2000, tow_hook), ("BULL HORNS", 4500, bull_horns),
                      ("SPOT LIGHT", 6000, spot_light), ("GOLD EAGLE", 8000, eagle)]


def flag(cloth):
    pole = [bar("Chrome", [0, 0, 0], [0, 0.95, 0], 0.011, 8),
            part("sphere", "Gold", pos=[0, 0.97, 0], radius=0.022, segments=10, rings=6),
            part("cylinder", "SteelDark", pos=[0, 0.02, 0], radius=0.025, height=0.05, segments=10)]
    return node(parts=pole + cloth)


def cloth_stripes(colours, top=0.92, height=0.3, length=0.44):
    out = []
    h = height / len(colours)
    for k, c in enumerate(colours):
        out.append(part("box", c, pos=[0, top - h * (k + 0.5), -0.01 - length / 2], size=[0.006, h, length]))
    return out


def cloth_checks():
    out = []
    rows, cols = 3, 5
    for i in range(rows):
        for j in range(cols):
            c = "FlagBlack" if (i + j) % 2 == 0 else "FlagWhite"
            out.append(part("box", c, pos=[0, 0.92 - 0.05 - 0.1 * i, -0.01 - 0.044 - 0.088 * j], size=[0.006, 0.1, 0.088]))
    return out


def cloth_pennant():
    # A triangle flying back from the pole.
    return [part("wedge", "FlagRed", pos=[0, 0.8, -0.25], rot=[0, 180, 90], size=[0.26, 0.006, 0.48], taper=0.0)]


def cloth_star():
    out = cloth_stripes(["FlagBlue"])
    for k in range(5):
        a = 72.0 * k
        rad = math.radians(a)
        out.append(part("wedge", "FlagWhite", pos=[0.006, 0.77 + 0.035 * math.cos(rad), -0.23 + 0.035 * math.sin(rad)],
                        rot=[a, 0, 90], size=[0.04, 0.004, 0.07], taper=0.0))
    return out


FLAGS = [("SAFFRON", 1500, lambda: flag(cloth_stripes(["FlagSaffron"]))),
         ("GREEN FIELD", 1500, lambda: flag(cloth_stripes(["FlagGreen", "FlagWhite", "FlagGreen"]))),
         ("CHEQUERED", 2500, lambda: flag(cloth_checks())),
         ("RED PENNANT", 2000, lambda: flag(cloth_pennant())),
         ("BLUE STAR", 3000, lambda: flag(cloth_star()))]


def chain_points(n, width=0.8, sag=0.12):
    pts = []
    for k in range(n):
        t = k / (n - 1)
        x = -width / 2 + width * t
        y = -sag * (1 - (2 * t - 1) ** 2)
        pts.append([x, y, 0])
    return pts


def chain(material, n=22):
    parts = []
    for k, p in enumerate(chain_points(n)):
        parts.append(part("torus", material, pos=p, rot=[90 if k % 2 == 0 else 0, 0, 90], radius=0.022,
                          thickness=0.006, segments=12, sides=5))
    return node(parts=parts)


def beads():
    colours = ["BeadRed", "BeadWhite", "BeadBlue", "Gold"]
    return node(parts=[part("sphere", colours[k % 4], pos=p, radius=0.02, segments=10, rings=6)
                       for k, p in enumerate(chain_points(24))])


def bells():
    n = chain(("Brass"), 20)
    for k, x in enumerate((-0.25, 0.0, 0.25)):
        y = -0.12 * (1 - (2 * (x + 0.4) / 0.8 - 1) ** 2)
        n["mesh"]["parts"] += [bar("Brass", [x, y, 0], [x, y - 0.07, 0], 0.004, 6),
                               part("cone", "Brass", pos=[x, y - 0.1, 0], radius=0.035, height=0.06, segments=14),
                               part("sphere", "Brass", pos=[x, y - 0.13, 0], radius=0.012, segments=8, rings=4)]
    return n


def tassels():
    parts = [part("sphere", "FlagRed", pos=p, radius=0.014, segments=8, rings=4) for p in chain_points(28)]
    for p in chain_points(9)[1:-1]:
        parts.append(part("cone", "FlagYellow", pos=[p[0], p[1] - 0.07, 0], rot=[180, 0, 0], radius=0.02, height=0.1,
                          segments=10))
    return node(parts=parts)


CHAINS = [("SILVER CHAIN", 2500, lambda: chain("Chrome")), ("GOLD CHAIN", 5000, lambda: chain("Gold")),
          ("PARTY BEADS", 2000, beads), ("TEMPLE BELLS", 3500, bells), ("TASSELS", 1800, tassels)]


# --- roof, music systems ----------------------------------------------------

def posts(material, extra=0.0, radius=0.03):
    """Four posts down to the mudguards; `extra` more below, for a roof that can rise."""
    out = []
    for x in (-POST_X, POST_X):
        for z in POST_Z:
            out.append(bar(material, [x, -0.02, z], [x, -FENDER_DROP - 0.08 - extra, z], radius, 10))
    return out


def roof(style):
    R, D = "RoofPaint", "SteelDark"
    if style == "canopy":
        parts = [part("roundedBox", R, pos=[0, 0.03, -0.12], size=[1.5, 0.05, 1.45], radius=0.02, segments=2)]
        parts += posts(D, 0.4)
        return node(parts=parts, components={"RoofProfile": {"isHeightAdjustable": True}})
    if style == "shade":
        # A canvas vault from side to side over the posts, on two rails.
        parts = [part("arc", "Canvas", pos=[0, -0.93, -0.12], rot=[0, 90, 0], outerRadius=0.95, innerRadius=0.93,
                      width=1.55, startAngle=-40, endAngle=40, segments=14)]
        parts += [bar(R, [x, -0.2, 0.5], [x, -0.2, -0.74], 0.02, 8) for x in (-POST_X, POST_X)]
        parts += posts(R, 0.4, 0.025)
        return node(parts=parts, components={"RoofProfile": {"isHeightAdjustable": True}})
    if style == "cab":
        parts = [part("roundedBox", R, pos=[0, 0.04, -0.12], size=[1.56, 0.08, 1.5], radius=0.03, segments=2),
                 part("box", "Glass", pos=[0, -0.55, POST_Z[0] + 0.01], size=[1.2, 1.0, 0.012]),
                 part("box", "Glass", pos=[0, -0.55, POST_Z[1] - 0.01], size=[1.2, 1.0, 0.012])]
        for x in (-POST_X, POST_X):
            parts.append(part("box", "Glass", pos=[x + (0.02 if x > 0 else -0.02), -0.5, -0.12], size=[0.012, 0.8, 0.9]))
        parts += posts(R, 0.0, 0.035)
        light, comps = lamp_light("HeadLight", [1, 0.97, 0.9, 1], 30, 70)
        return node(parts=parts, components={"RoofProfile": {"isHeightAdjustable": False}},
                    children={"WorkLight": node(pos=[0, 0.0, 0.65], rot=[20, 0, 0], parts=[
                        part("box", "BlackPlastic", size=[0.3, 0.06, 0.06]),
                        part("box", "HeadlightLens", pos=[0, 0, 0.031], size=[0.26, 0.04, 0.005])],
                        light=light, components=comps)})
    if style == "safari":
        parts = [part("roundedBox", R, pos=[0, 0.03, -0.12], size=[1.5, 0.05, 1.45], radius=0.02, segments=2),
                 part("box", D, pos=[0, 0.12, 0.55], size=[1.2, 0.05, 0.05])]
        for x in (-0.7, 0.7):
            parts.append(bar(D, [x, 0.06, 0.55], [x, 0.06, -0.8], 0.018, 8))
        parts += [bar(D, [-0.7, 0.06, z], [0.7, 0.06, z], 0.018, 8) for z in (0.55, -0.8)]
        parts += posts(D, 0.4)
        children = {}
        for k, x in enumerate((-0.45, -0.15, 0.15, 0.45)):
            light, comps = lamp_light("HighBeamHeadLight", [1, 1, 0.95, 1], 70, 30)
            children["Spot%d" % k] = node(pos=[x, 0.13, 0.58], parts=[
                part("cylinder", "Chrome", rot=[90, 0, 0], radius=0.055, height=0.07, segments=16),
                part("cylinder", "HeadlightLens", pos=[0, 0, 0.036], rot=[90, 0, 0], radius=0.047, height=0.005,
                     segments=16)], light=light, components=comps)
        return node(parts=parts, components={"RoofProfile": {"isHeightAdjustable": True}}, children=children)
    if style == "tin":
        parts = []
        for k in range(9):
            z = 0.55 - k * 0.17
            parts.append(part("cylinder", R, pos=[0, 0.03, z], rot=[0, 0, 90], radius=0.035, height=1.56, segments=10))
        parts.append(part("box", R, pos=[0, 0.03, -0.12], size=[1.56, 0.03, 1.44]))
        parts += posts(D, 0.4)
        return node(parts=parts, components={"RoofProfile": {"isHeightAdjustable": True}})


ROOFS = [("CANOPY", 6000, "canopy"), ("SUN SHADE", 4500, "shade"), ("STEEL CAB", 22000, "cab"),
         ("SAFARI RACK", 15000, "safari"), ("TIN SHED", 3500, "tin")]


def speaker(pos, radius, facing=-1):
    """A speaker cone facing backwards (-z) on a box face at `pos`."""
    z = pos[2]
    return [part("cylinder", "SpeakerGrille", pos=[pos[0], pos[1], z], rot=[90, 0, 0], radius=radius, height=0.02,
                 segments=24),
            part("cone", "SpeakerCone", pos=[pos[0], pos[1], z + facing * 0.012], rot=[-90 * facing, 0, 0],
                 radius=radius * 0.85, height=radius * 0.5, segments=24),
            part("sphere", "Chrome", pos=[pos[0], pos[1], z + facing * 0.02], radius=radius * 0.18, segments=10,
                 rings=6),
            part("torus", "Chrome", pos=[pos[0], pos[1], z + facing * 0.005], rot=[90, 0, 0], radius=radius * 0.97,
                 thickness=0.01, segments=24, sides=5)]


def rack(base_y, width=0.9):
    D = "SteelDark"
    out = [part("box", D, pos=[0, base_y, -0.62], size=[width, 0.04, 0.45])]
    for x in (-width / 2 + 0.03, width / 2 - 0.03):
        for z in (-0.42, -0.82):
            out.append(bar(D, [x, base_y, z], [x, -FENDER_DROP + 0.05, z], 0.018, 8))
    return out


def woofer(style):
    W = "WooferPaint"
    children = {}
    base = -FENDER_DROP + 0.55
    if style == "twin":
        top = base + 0.42
        parts = rack(base) + [part("roundedBox", W, pos=[0, base + 0.21, -0.62], size=[0.86, 0.42, 0.4], radius=0.03,
                                   segments=2)]
        parts += speaker([-0.22, base + 0.21, -0.825], 0.15) + speaker([0.22, base + 0.21, -0.825], 0.15)
        plate = [0, base + 0.39, -0.83]
        decal = (0.6, 0.05)
    elif style == "tower":
        top = base + 1.05
        parts = rack(base) + [part("roundedBox", W, pos=[0, base + 0.52, -0.62], size=[0.7, 1.04, 0.42], radius=0.03,
                                   segments=2)]
        for y in (0.2, 0.52):
            parts += speaker([-0.16, base + y, -0.835], 0.12) + speaker([0.16, base + y, -0.835], 0.12)
        parts += speaker([0, base + 0.86, -0.835], 0.1)
        plate = [0, base + 0.99, -0.84]
        decal = (0.5, 0.06)
    elif style == "cannon":
        top = base + 0.6
        parts = rack(base) + [part("cylinder", W, pos=[0, base + 0.3, -0.62], rot=[90, 0, 0], radius=0.3,
                                   height=0.42, segments=32)]
        parts += speaker([0, base + 0.3, -0.835], 0.26)
        parts.append(part("torus", "Chrome", pos=[0, base + 0.3, -0.84], rot=[90, 0, 0], radius=0.29, thickness=0.015,
                          segments=32, sides=6))
        plate = [0, base + 0.3, -0.415]
        decal = (0.3, 0.1)
    elif style == "party":
        top = base + 0.5
        parts = rack(base) + [part("roundedBox", W, pos=[0, base + 0.25, -0.62], size=[0.92, 0.5, 0.4], radius=0.04,
                                   segments=3)]
        parts += speaker([-0.28, base + 0.25, -0.825], 0.12) + speaker([0.28, base + 0.25, -0.825], 0.12)
        parts += speaker([0, base + 0.25, -0.825], 0.07)
        parts.append(part("box", "LedPink", pos=[0, base + 0.02, -0.825], size=[0.9, 0.02, 0.01]))
        parts.append(part("box", "LedBlue", pos=[0, base + 0.48, -0.825], size=[0.9, 0.02, 0.01]))
        plate = [0, base + 0.42, -0.83]
        decal = (0.3, 0.05)
    else:  # horns
        top = base + 0.45
        parts = rack(base) + [part("roundedBox", W, pos=[0, base + 0.1, -0.62], size=[0.8, 0.2, 0.38], radius=0.03,
                                   segments=2)]
        for x in (-0.22, 0.22):
            parts.append(part("cone", "Chrome", pos=[x, base + 0.32, -0.72], rot=[90, 0, 0], radius=0.16, height=0.3,
                              segments=24, capped=False))
            parts.append(part("cylinder", W, pos=[x, base + 0.32, -0.55], rot=[90, 0, 0], radius=0.05, height=0.1,
                              segments=12))
        plate = [0, base + 0.1, -0.815]
        decal = (0.5, 0.12)
    # The same speakers on the front face, over the driver's shoulders.
    front = []
    for q in parts:
        if q.get("material") in ("SpeakerGrille", "SpeakerCone", "Chrome", "LedPink", "LedBlue") and \
                q.get("position", [0, 0, 0])[2] < -0.8:
            m = dict(q)
            pos = list(m["position"])
            pos[2] = -0.62 - (pos[2] + 0.62)
            m["position"] = pos
            if "rotation" in m and m.get("shape") == "cone":
                m["rotation"] = [-m["rotation"][0], m["rotation"][1], m["rotation"][2]]
            front.append(m)
    parts += front
    # The decal and its text sit on the front, where the garage shows them.
    plate = [plate[0], plate[1], -0.62 - (plate[2] + 0.62)]
    children["Decal"] = node(pos=plate, rot=[0, 180, 0], active=False, parts=[part("quad", "DecalWoofer", scale=[decal[0], decal[1] * 2, 1])],
                             cast_shadows=False)
    children["Text"] = node(pos=[plate[0], plate[1], plate[2] + 0.004], rot=[0, 180, 0], active=False, components={
        "TextMesh": {"text": "", "fontSize": 48, "characterSize": decal[1] * 1.6 / 4.8, "color": [1, 1, 1, 1],
                     "bold": True}})
    # The roof rises to clear the top of the system (canopy at the mount's height).
    offset = max(0.0, top + 0.08)
    return node(parts=parts, children=children, components={"MusicSystemDJProfile": {"roofHeightOffset": offset}})


WOOFERS = [("TWIN BOX", 9000, "twin"), ("DJ TOWER", 24000, "tower"), ("BASS CANNON", 16000, "cannon"),
           ("PARTY RACK", 19000, "party"), ("PA HORNS", 12000, "horns")]


# --- steering wheels --------------------------------------------------------

def spokes(n, material, radius=STEERING_RADIUS, drop=0.0, width=0.03, phase=90.0):
    out = []
    for k in range(n):
        a = math.radians(phase + 360.0 * k / n)
        out.append(segment("cylinder", material, [0, -drop, 0], [radius * math.cos(a), 0, radius * math.sin(a)],
                           radius=width / 2, segments=8))
    return out


def steering(style):
    R = STEERING_RADIUS
    hub = [part("cylinder", "BlackPlastic", pos=[0, -0.03, 0], radius=0.045, height=0.06, segments=16),
           part("cylinder", "SteelDark", pos=[0, -0.12, 0], radius=0.02, height=0.12, segments=10)]
    if style == "stock":
        parts = [part("torus", "BlackPlastic", radius=R, thickness=0.017, segments=36, sides=8)]
        parts += spokes(3, "BlackPlastic", drop=0.02, phase=-90)
    elif style == "sport":
        parts = [part("torus", "Rubber", radius=R, thickness=0.02, segments=36, sides=8)]
        parts += spokes(3, "Chrome", drop=0.0, width=0.04, phase=-90)
        hub = [part("cylinder", "FlagRed", pos=[0, 0.0, 0], radius=0.05, height=0.03, segments=16)] + hub[1:]
    elif style == "wood":
        parts = [part("torus", "Wood", radius=R, thickness=0.019, segments=36, sides=8)]
        parts += spokes(4, "Chrome", drop=0.03, width=0.014, phase=45)
        hub = [part("cylinder", "Chrome", pos=[0, -0.03, 0], radius=0.04, height=0.05, segments=16)] + hub[1:]
    elif style == "chain":
        parts = []
        n = 28
        for k in range(n):
            a = 2 * math.pi * k / n
            parts.append(part("torus", "Chrome", pos=[R * math.cos(a), 0, R * math.sin(a)],
                              rot=[0, -math.degrees(a) + 90, 90 if k % 2 else 0], radius=0.025, thickness=0.007,
                              segments=12, sides=5))
        parts += spokes(3, "Chrome", drop=0.01, width=0.02, phase=-90)
    elif style == "dish":
        parts = [part("torus", "BlackPlastic", radius=R, thickness=0.018, segments=36, sides=8)]
        parts += spokes(4, "Chrome", drop=0.09, width=0.02, phase=0)
        hub = [part("cylinder", "Chrome", pos=[0, -0.09, 0], radius=0.05, height=0.04, segments=16)] + \
              [part("cylinder", "SteelDark", pos=[0, -0.16, 0], radius=0.02, height=0.1, segments=10)]
    else:  # racing
        parts = [part("torus", "SeatRed", radius=R, thickness=0.021, segments=36, sides=8)]
        parts += spokes(2, "SteelDark", drop=0.0, width=0.045, phase=0)
        parts.append(part("sphere", "Chrome", pos=[R * math.cos(math.radians(-40)), 0.04, R * math.sin(math.radians(-40))],
                          radius=0.025, segments=10, rings=6))
    return node(parts=parts + hub)


STEERINGS = [("STOCK WHEEL", 0, "stock"), ("SPORT THREE", 3500, "sport"), ("TEAK WOOD", 6000, "wood"),
             ("CHAIN LINK", 7500, "chain"), ("DEEP DISH", 5000, "dish"), ("RACING RED", 8500, "racing")]


# --- silencers and their accessories ----------------------------------------

def silencer(style):
    S, C, D = "SilencerPaint", "Chrome", "SteelDark"
    base = [part("cylinder", D, pos=[0, 0.01, 0], radius=0.07, height=0.02, segments=16)]
    if style == "stock":
        tip = 0.85
        parts = base + [part("cylinder", S, pos=[0, 0.25, 0], radius=0.065, height=0.35, segments=18),
                        part("cylinder", S, pos=[0, 0.6, 0], radius=0.038, height=0.5, segments=14),
                        part("cylinder", D, pos=[0, tip - 0.02, 0], radius=0.042, height=0.04, segments=14)]
    elif style == "straight":
        tip = 1.0
        parts = base + [part("cylinder", S, pos=[0, 0.5, 0], radius=0.042, height=1.0, segments=16)]
        for y in (0.25, 0.35, 0.45, 0.55, 0.65):
            parts.append(part("torus", C, pos=[0, y, 0], radius=0.05, thickness=0.008, segments=16, sides=5))
        parts.append(part("cylinder", S, pos=[0, 0.45, 0], radius=0.052, height=0.5, segments=16))
    elif style == "curved":
        tip = 0.95
        pts = [[0, 0, 0], [0, 0.5, 0], [0, 0.72, -0.03], [0, 0.85, -0.1], [0, 0.93, -0.2]]
        parts = base + [part("cylinder", S, pos=[0, 0.22, 0], radius=0.06, height=0.3, segments=16)]
        for k in range(len(pts) - 1):
            parts.append(segment("cylinder", S, pts[k], pts[k + 1], radius=0.038, segments=14))
            parts.append(part("sphere", S, pos=pts[k + 1], radius=0.038, segments=12, rings=6))
        parts.append(part("cylinder", D, pos=[0, 0.935, -0.2], rot=[-60, 0, 0], radius=0.042, height=0.04, segments=14))
    elif style == "stack":
        tip = 1.12
        parts = base + [part("cylinder", S, pos=[0, 0.55, 0], radius=0.06, height=1.05, segments=18),
                        part("cone", C, pos=[0, 1.06, 0], rot=[180, 0, 0], radius=0.09, height=0.12, segments=18,
                             capped=False),
                        part("tube", C, pos=[0, 1.11, 0], outerRadius=0.09, innerRadius=0.08, height=0.02, segments=18)]
    elif style == "turbo":
        tip = 0.75
        parts = base + [part("cylinder", S, pos=[0, 0.3, 0], radius=0.11, height=0.5, segments=24)]
        for y in (0.08, 0.52):
            parts.append(part("torus", C, pos=[0, y, 0], radius=0.11, thickness=0.012, segments=24, sides=6))
        parts.append(part("cylinder", S, pos=[0, 0.64, 0], radius=0.04, height=0.22, segments=14))
    else:  # rocket
        tip = 1.05
        parts = base + [part("cylinder", S, pos=[0, 0.5, 0], radius=0.05, height=0.9, segments=16),
                        part("cone", C, pos=[0, 0.1, 0], rot=[180, 0, 0], radius=0.08, height=0.16, segments=16)]
        for k in range(4):
            a = 90.0 * k + 45
            rad = math.radians(a)
            parts.append(part("wedge", "FlagRed", pos=[0.08 * math.sin(rad), 0.25, 0.08 * math.cos(rad)],
                              rot=[-90, a, 0], size=[0.006, 0.08, 0.2], taper=1.0, drop=0.06))
        parts.append(part("cylinder", C, pos=[0, 0.98, 0], radius=0.055, height=0.04, segments=16))
    tip_pos = [0, tip, 0] if style != "curved" else [0, 0.95, -0.22]
    tip_rot = [0, 0, 0] if style != "curved" else [-60, 0, 0]
    return node(parts=parts, components={"SilencerProfile": {"attachmentRoot": "Tip"}}, children={
        "Tip": node(pos=tip_pos, rot=tip_rot, children={
            "Smoke": node(pos=[0, 0.03, 0], components={"ExhaustEffect": {}})})})


SILENCERS = [("STOCK PIPE", 0, "stock"), ("STRAIGHT SHIELD", 3500, "straight"), ("SWAN NECK", 4500, "curved"),
             ("BIG STACK", 6000, "stack"), ("TURBO CAN", 7000, "turbo"), ("ROCKET", 9000, "rocket")]


def silencer_accessory(style):
    C = "Chrome"
    if style == "vane":
        moving = node(pos=[0, 0.06, 0], parts=[
            part("box", "FlagRed", pos=[0, 0.06, -0.1], size=[0.006, 0.08, 0.16]),
            bar(C, [0, 0, 0], [0, 0.1, 0], 0.006, 6),
            part("cone", C, pos=[0, 0.06, 0.04], rot=[90, 0, 0], radius=0.015, height=0.05, segments=8)])
        mod = {"movementRoot": "Vane", "type": "FixedRotation", "value": 120}
        base = [part("tube", C, pos=[0, 0.02, 0], outerRadius=0.05, innerRadius=0.035, height=0.04, segments=16)]
        name = "Vane"
    elif style == "fan":
        blades = [part("cylinder", C, rot=[0, 0, 90], radius=0.02, height=0.03, segments=10)]
        for k in range(4):
            a = 90.0 * k
            rad = math.radians(a)
            blades.append(part("box", "FlagYellow", pos=[0, 0.055 * math.cos(rad), 0.055 * math.sin(rad)],
                               rot=[a, 0, 0], size=[0.008, 0.08, 0.03]))
        moving = node(pos=[0, 0.09, 0], parts=blades)
        mod = {"movementRoot": "Fan", "type": "ContinousRotation", "value": 900}
        base = [bar(C, [0, 0, 0], [0, 0.09, 0], 0.01, 6)]
        name = "Fan"
    elif style == "whistle":
        moving = node(pos=[0, 0.05, 0], parts=[
            part("cylinder", "Brass", pos=[0, 0.06, 0], radius=0.03, height=0.12, segments=14),
            part("cone", "Brass", pos=[0, 0.14, 0], radius=0.03, height=0.04, segments=14),
            part("box", "SteelDark", pos=[0, 0.06, 0.03], size=[0.03, 0.02, 0.01])])
        mod = {"movementRoot": "Whistle", "type": "FixedRotation", "value": 45}
        base = [part("tube", C, pos=[0, 0.02, 0], outerRadius=0.048, innerRadius=0.034, height=0.04, segments=16)]
        name = "Whistle"
    elif style == "turbine":
        rotor = [part("cylinder", "SteelDark", rot=[0, 0, 90], radius=0.05, height=0.06, segments=16)]
        for k in range(8):
            a = 45.0 * k
            rad = math.radians(a)
            rotor.append(part("box", C, pos=[0, 0.055 * math.cos(rad), 0.055 * math.sin(rad)], rot=[a, 0, 20],
                              size=[0.05, 0.03, 0.006]))
        moving = node(pos=[0, 0.1, 0], parts=rotor)
        mod = {"movementRoot": "Rotor", "type": "ContinousRotation", "value": 540}
        base = [part("box", "SteelDark", pos=[0, 0.04, 0], size=[0.09, 0.08, 0.02])]
        name = "Rotor"
    else:  # flame
        moving = node(pos=[0, 0.03, 0], parts=[
            part("cone", "IndicatorAmber", pos=[0, 0.06, 0], radius=0.04, height=0.12, segments=12),
            part("cone", "LedYellow", pos=[0, 0.05, 0], radius=0.025, height=0.09, segments=10)], cast_shadows=False)
        mod = {"movementRoot": "Flame", "type": "FixedRotation", "value": 180}
        base = [part("tube", C, pos=[0, 0.015, 0], outerRadius=0.05, innerRadius=0.03, height=0.03, segments=16)]
        name = "Flame"
    return node(parts=base, components={"SilencerAttachmentMod": mod}, children={name: moving})


SILENCER_ACCESSORIES = [("WIND VANE", 2000, "vane"), ("TURBO FAN", 3500, "fan"), ("BRASS WHISTLE", 2500, "whistle"),
                        ("TURBINE", 4500, "turbine"), ("FLAME TIP", 3000, "flame")]


# --- on the mudguards: rods and indicator lights ----------------------------

def rods(style):
    C = "Chrome"
    parts = []
    y0 = -FENDER_DROP + 0.08
    for s in (-1, 1):
        x = s * 0.98
        for z in (0.15, -0.35):
            if style in ("standard", "loop", "rail", "star"):
                h = 0.55
                parts.append(bar(C, [x, y0, z], [x, y0 + h, z], 0.012, 8))
                parts.append(part("cylinder", C, pos=[x, y0 + 0.01, z], radius=0.03, height=0.03, segments=10))
                if style == "standard":
                    parts.append(part("sphere", C, pos=[x, y0 + h + 0.02, z], radius=0.03, segments=12, rings=8))
                elif style == "loop":
                    parts.append(part("torus", C, pos=[x, y0 + h + 0.06, z], rot=[0, 0, 90], radius=0.06,
                                      thickness=0.01, segments=16, sides=5))
                elif style == "star":
                    for k in range(5):
                        a = 72.0 * k
                        parts.append(part("wedge", "Gold", pos=[x, y0 + h + 0.04 + 0.03 * math.cos(math.radians(a)),
                                                                z + 0.03 * math.sin(math.radians(a))],
                                          rot=[a, 0, 90], size=[0.035, 0.01, 0.06], taper=0.0))
                else:
                    parts.append(part("sphere", C, pos=[x, y0 + h + 0.015, z], radius=0.022, segments=10, rings=6))
            else:  # spikes
                parts.append(part("cone", C, pos=[x, y0 + 0.2, z], radius=0.03, height=0.4, segments=12))
        if style == "rail":
            parts.append(bar(C, [x, y0 + 0.45, 0.15], [x, y0 + 0.45, -0.35], 0.012, 8))
            parts.append(bar(C, [x, y0 + 0.25, 0.15], [x, y0 + 0.25, -0.35], 0.012, 8))
    return node(parts=parts)


RODS = [("STANDARD RODS", 0, "standard"), ("CHROME LOOPS", 3000, "loop"), ("TWIN RAILS", 4000, "rail"),
        ("STAR TOPS", 5000, "star"), ("SPIKES", 3500, "spikes")]


def indicator_lamp(shape, kind, material, at):
    """One lamp on a stalk down to the mudguard at `at` (x, z)."""
    x, z = at
    y = -FENDER_DROP - 0.03
    light, comps = lamp_light(kind, [1, 0.55, 0.1, 1] if material != "BrakeRed" else [1, 0.1, 0.05, 1], 3.0, 90.0,
                              spot=False)
    stalk = bar("SteelDark", [0, -0.22, 0], [0, 0, 0], 0.012, 8)
    if shape == "round":
        lens = [part("sphere", material, pos=[0, 0.04, 0], scale=[1, 1, 0.7], radius=0.045, segments=14, rings=8),
                part("cylinder", "Chrome", pos=[0, 0.04, -0.02], rot=[90, 0, 0], radius=0.048, height=0.02, segments=14)]
    elif shape == "square":
        lens = [part("roundedBox", "BlackPlastic", pos=[0, 0.04, 0], size=[0.1, 0.07, 0.05], radius=0.01, segments=2),
                part("box", material, pos=[0, 0.04, 0.026], size=[0.085, 0.055, 0.004])]
    elif shape == "strip":
        lens = [part("box", "BlackPlastic", pos=[0, 0.03, 0], size=[0.18, 0.05, 0.04]),
                part("box", material, pos=[-0.045, 0.03, 0.021], size=[0.07, 0.03, 0.004]),
                part("box", material, pos=[0.045, 0.03, 0.021], size=[0.07, 0.03, 0.004])]
    elif shape == "bullet":
        lens = [part("capsule", "Chrome", pos=[0, 0.04, -0.02], rot=[90, 0, 0], radius=0.035, height=0.13, segments=14,
                     rings=4),
                part("sphere", material, pos=[0, 0.04, 0.045], radius=0.03, segments=12, rings=6)]
    else:  # arrow
        lens = [part("wedge", material, pos=[0, 0.04, 0.0], rot=[0, 90 if x > 0 else -90, 0], size=[0.09, 0.05, 0.12],
                     taper=0.05)]
    return node(pos=[x, y + 0.22, z], parts=[stalk] + lens, light=light, components=comps)


def indicators(shape, front):
    children = {}
    z = 0.45 if front else -0.7
    for s in (-1, 1):
        side = "L" if s < 0 else "R"
        lamp = indicator_lamp(shape, "Indicator", "IndicatorAmber", (s * FENDER_X, z))
        if not front:
            lamp["rotation"] = [0, 180, 0]
        children["Indicator" + side] = lamp
        if not front:
            brake = indicator_lamp("square" if shape != "round" else "round", "BrakeLight", "BrakeRed",
                                   (s * (FENDER_X - 0.17), z))
            brake["rotation"] = [0, 180, 0]
            children["Brake" + side] = brake
    return node(children=children)


INDICATOR_SHAPES = [("ROUND AMBER", 2000, "round"), ("SQUARE LED", 3000, "square"), ("TWIN STRIP", 3500, "strip"),
                    ("CHROME BULLET", 4500, "bullet"), ("ARROW", 4000, "arrow")]


def make_list(prefix, label, entries, builder, templates, empty_first=True):
    items = [{"name": "NONE", "price": 0}] if empty_first else []
    for name, price, style in entries:
        tname = prefix + "_" + name.title().replace(" ", "")
        templates[tname] = builder(style) if not callable(style) else style()
        items.append({"name": name, "price": price, "itemTemplate": tname})
    return {"listName": label, "items": items}


def main():
    t = {}
    lists = {
        "Bumpers": make_list("Bumper", "Bumpers", BUMPERS, bumper, t),
        "BumperAccessories": make_list("BumperAcc", "Bumper Accessories", BUMPER_ACCESSORIES, None, t),
        "BumperFlags": make_list("Flag", "Flags", FLAGS, None, t),
        "BumperChains": make_list("Chains", "Chains", CHAINS, None, t),
    }
    write("items/bumpers.json", {"templates": t, "itemLists": lists},
          "Bumpers (with their BumperProfile mounts and decal children) and what hangs on them:\n"
          "accessories, flags and chains. Generated by tools/gen_body_items.py.")

    t = {}
    lists = {
        "Roofs": make_list("Roof", "Roofs", ROOFS, roof, t),
        "MusicSystems": make_list("Music", "Music Systems", WOOFERS, woofer, t),
        # Item 1 is every tractor's default mudguard rods.
        "MudguardRods": make_list("Rods", "Mudguard Rods", RODS, rods, t),
        "FrontIndicators": make_list("FrontLights", "Front Indicator Lights", INDICATOR_SHAPES,
                                     lambda s: indicators(s, True), t),
        "RearIndicators": make_list("RearLights", "Rear Indicator Lights", INDICATOR_SHAPES,
                                    lambda s: indicators(s, False), t),
    }
    write("items/roof.json", {"templates": t, "itemLists": lists},
          "Parts on the roof mount: roofs, music systems, mudguard rods and indicator lights.\n"
          "Generated by tools/gen_body_items.py.")

    t = {}
    lists = {
        # A tractor always shows a steering wheel and one silencer: item 0 is a real part.
        "SteeringWheels": make_list("Steering", "Steering Wheels", STEERINGS, steering, t, empty_first=False),
        "Silencers": make_list("Silencer", "Silencers", SILENCERS, silencer, t, empty_first=False),
        "SilencerAccessories": make_list("SilencerAcc", "Silencer Accessories", SILENCER_ACCESSORIES,
                                         silencer_accessory, t),
    }
    write("items/cockpit.json", {"templates": t, "itemLists": lists},
          "Steering wheels, silencers and silencer accessories. Generated by tools/gen_body_items.py.")


if __name__ == "__main__":
    main()
