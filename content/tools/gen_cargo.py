#!/usr/bin/env python3
"""Writes ../missions/cargo.json: the cargo loads a mission can carry on the
trolley, and the destination marker.

Every load is one rigid body whose origin is the middle of its underside, so
it sits on the trolley's cargo attach point (the bed's top, centred) and on a
loading dock alike. The trolley's bed is 1.98 m x 3.28 m inside walls 0.55 m
high: a load that rises far above the walls tips over them in a hard turn or
a bump, which is what makes careful driving matter. Mass and friction set how
easily each kind slides: sacks grip, milk cans and the tank slide and slosh.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "missions", "cargo.json")

materials = {
    "CargoHay": {"color": [0.86, 0.72, 0.36], "smoothness": 0.08},
    "CargoHayTwine": {"color": [0.55, 0.32, 0.12], "smoothness": 0.2},
    "CargoSack": {"color": [0.78, 0.7, 0.52], "smoothness": 0.1},
    "CargoSackPrint": {"color": [0.2, 0.35, 0.65], "smoothness": 0.15},
    "CargoCrate": {"color": [0.6, 0.42, 0.22], "smoothness": 0.3},
    "CargoCrateDark": {"color": [0.38, 0.25, 0.12], "smoothness": 0.3},
    "CargoMilkCan": {"color": [0.8, 0.82, 0.85], "metallic": 0.85, "smoothness": 0.7},
    "CargoPallet": {"color": [0.5, 0.36, 0.2], "smoothness": 0.2},
    "CargoTank": {"color": [0.12, 0.32, 0.62], "metallic": 0.3, "smoothness": 0.55},
    "CargoTankBand": {"color": [0.25, 0.26, 0.28], "metallic": 0.7, "smoothness": 0.45},
    "MarkerGlow": {"color": [1.0, 0.82, 0.15], "emission": [1.0, 0.78, 0.1], "smoothness": 0.5},
    "MarkerPad": {"shader": "Unlit/Transparent", "color": [1.0, 0.85, 0.2, 0.28], "renderQueue": 3000},
    "MarkerBeacon": {"shader": "Unlit/Transparent", "color": [1.0, 0.9, 0.35, 0.22], "renderQueue": 3001},
}


def box(size, pos, mat, rot=(0, 0, 0), radius=None):
    if radius:
        return {"shape": "roundedBox", "size": list(size), "radius": radius, "position": list(pos),
                "rotation": list(rot), "material": mat}
    return {"shape": "box", "size": list(size), "position": list(pos), "rotation": list(rot), "material": mat}


def cyl(r, h, pos, mat, rot=(0, 0, 0), seg=20):
    return {"shape": "cylinder", "radius": r, "height": h, "segments": seg, "position": list(pos),
            "rotation": list(rot), "material": mat}


def load(parts, colliders, mass, friction, com_y):
    return {
        "mesh": {"parts": parts},
        "colliders": [dict(c, friction=friction) for c in colliders],
        "components": {
            "Rigidbody": {"mass": mass, "drag": 0.05, "angularDrag": 0.2, "centerOfMass": [0, com_y, 0]},
            "CargoManager": {},
        },
    }


def hay_bales():
    parts, w, h, l = [], 0.95, 0.5, 1.05
    for row in range(3):
        for col in range(2):
            x, z = (col - 0.5) * (w + 0.02), (row - 1) * (l + 0.02)
            parts.append(box((w, h, l), (x, h / 2, z), "CargoHay", radius=0.06))
            parts.append(box((w + 0.01, h + 0.01, 0.03), (x, h / 2, z - 0.25), "CargoHayTwine"))
            parts.append(box((w + 0.01, h + 0.01, 0.03), (x, h / 2, z + 0.25), "CargoHayTwine"))
    for row in range(2):  # the top layer, across
        z = (row - 0.5) * (w + 0.04)
        parts.append(box((l * 1.7, h, w), (0, h * 1.5, z), "CargoHay", radius=0.06))
    colliders = [{"type": "box", "center": [0, h / 2, 0], "size": [1.92, h, 3.15]},
                 {"type": "box", "center": [0, h * 1.5, 0], "size": [1.78, h, 1.94]}]
    return load(parts, colliders, 320, 0.7, 0.42)


def grain_sacks():
    parts = []
    for layer in range(2):
        for row in range(4):
            for col in range(2):
                if layer == 1 and row in (0, 3):
                    continue
                x, z = (col - 0.5) * 0.82, (row - 1.5) * 0.74
                y = 0.17 + layer * 0.32
                parts.append(box((0.78, 0.34, 0.68), (x, y, z), "CargoSack", radius=0.14))
                parts.append(box((0.36, 0.02, 0.3), (x, y + 0.17, z), "CargoSackPrint"))
    colliders = [{"type": "box", "center": [0, 0.17, 0], "size": [1.62, 0.34, 2.94]},
                 {"type": "box", "center": [0, 0.49, 0], "size": [1.62, 0.3, 1.46]}]
    return load(parts, colliders, 420, 0.9, 0.25)


def crates():
    parts = []
    for row in range(3):
        for col in range(2):
            x, z, s = (col - 0.5) * 0.94, (row - 1) * 1.0, 0.88
            parts.append(box((s, s * 0.8, s), (x, s * 0.4, z), "CargoCrate", radius=0.03))
            for dz in (-0.3, 0.3):
                parts.append(box((s + 0.02, s * 0.8 + 0.02, 0.07), (x, s * 0.4, z + dz), "CargoCrateDark"))
    parts.append(box((0.88, 0.7, 0.88), (0, 0.7 + 0.35, 0), "CargoCrate", radius=0.03))
    colliders = [{"type": "box", "center": [0, 0.35, 0], "size": [1.82, 0.7, 2.9]},
                 {"type": "box", "center": [0, 1.05, 0], "size": [0.88, 0.7, 0.88]}]
    return load(parts, colliders, 360, 0.55, 0.45)


def milk_cans():
    parts = [box((1.8, 0.12, 2.6), (0, 0.06, 0), "CargoPallet")]
    for row in range(4):
        for col in range(3):
            x, z = (col - 1) * 0.56, (row - 1.5) * 0.6
            parts.append(cyl(0.22, 0.62, (x, 0.12 + 0.31, z), "CargoMilkCan"))
            parts.append(cyl(0.12, 0.14, (x, 0.12 + 0.69, z), "CargoMilkCan"))
    colliders = [{"type": "box", "center": [0, 0.06, 0], "size": [1.8, 0.12, 2.6]},
                 {"type": "box", "center": [0, 0.47, 0], "size": [1.56, 0.7, 2.24]}]
    return load(parts, colliders, 280, 0.45, 0.4)


def water_tank():
    parts = [box((1.5, 0.2, 2.8), (0, 0.1, 0), "CargoTankBand"),
             cyl(0.72, 2.7, (0, 0.92, 0), "CargoTank", rot=(90, 0, 0), seg=28),
             cyl(0.2, 0.2, (0, 1.7, 0.6), "CargoTankBand")]
    for z in (-0.9, 0, 0.9):
        parts.append({"shape": "torus", "radius": 0.73, "thickness": 0.04, "position": [0, 0.92, z],
                      "rotation": [90, 0, 0], "material": "CargoTankBand"})
    colliders = [{"type": "box", "center": [0, 0.1, 0], "size": [1.5, 0.2, 2.8]},
                 {"type": "capsule", "center": [0, 0.92, 0], "radius": 0.72, "height": 2.7, "direction": "z"}]
    return load(parts, colliders, 900, 0.5, 0.7)


def marker():
    return {
        "light": {"type": "point", "color": [1.0, 0.82, 0.3], "intensity": 1.6, "range": 14, "shadows": "none"},
        "colliders": [{"type": "box", "center": [0, 2.0, 0], "size": [6.4, 4.0, 6.4], "trigger": True}],
        "components": {"CompletionMarker": {}, "DestinationMarker": {"ring": "Ring", "arrow": "Arrow"}},
        "children": {
            "Ring": {"position": [0, 0.18, 0], "castShadows": False, "mesh": {"parts": [
                {"shape": "torus", "radius": 3.2, "thickness": 0.16, "segments": 48, "sides": 8,
                 "material": "MarkerGlow"},
                {"shape": "box", "size": [0.5, 0.06, 0.9], "position": [0, 0.1, 3.2], "material": "MarkerGlow"},
                {"shape": "box", "size": [0.5, 0.06, 0.9], "position": [0, 0.1, -3.2], "material": "MarkerGlow"},
                {"shape": "box", "size": [0.9, 0.06, 0.5], "position": [3.2, 0.1, 0], "material": "MarkerGlow"},
                {"shape": "box", "size": [0.9, 0.06, 0.5], "position": [-3.2, 0.1, 0], "material": "MarkerGlow"}]}},
            "Pad": {"position": [0, 0.06, 0], "castShadows": False, "receiveShadows": False,
                    "mesh": {"parts": [{"shape": "cylinder", "radius": 3.1, "height": 0.02, "segments": 40,
                                        "material": "MarkerPad"}]}},
            "Beacon": {"position": [0, 15, 0], "castShadows": False, "receiveShadows": False,
                       "mesh": {"parts": [{"shape": "cylinder", "radius": 0.55, "height": 30, "segments": 16,
                                           "capped": False, "material": "MarkerBeacon"}]}},
            "Arrow": {"position": [0, 4.2, 0], "castShadows": False, "mesh": {"parts": [
                {"shape": "cone", "radius": 0.75, "height": 1.2, "segments": 4, "rotation": [180, 0, 0],
                 "material": "MarkerGlow"},
                {"shape": "box", "size": [0.5, 0.9, 0.5], "position": [0, 1.05, 0], "material": "MarkerGlow"}]}},
        },
    }


doc = {
    "materials": materials,
    "templates": {
        "Cargo_HayBales": hay_bales(),
        "Cargo_GrainSacks": grain_sacks(),
        "Cargo_Crates": crates(),
        "Cargo_MilkCans": milk_cans(),
        "Cargo_WaterTank": water_tank(),
        "DestinationMarker": marker(),
    },
}

with open(OUT, "w") as f:
    f.write("// Cargo loads and the destination marker. Generated by tools/gen_cargo.py.\n")
    json.dump(doc, f, indent=1)
    f.write("\n")
print("wrote", os.path.relpath(OUT))
