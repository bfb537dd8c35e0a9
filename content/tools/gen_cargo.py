#!/usr/bin/env python3
"""Writes ../missions/cargo.json: the cargo loads a mission can carry on the
trolley, and the destination marker.

A load's origin is the middle of its underside, so it sits on the trolley's
cargo attach point (the bed's top, centred) and on a loading dock alike. Its
items (bales, sacks, crates, cans) are loose: each is its own rigid body with
a CargoManager, so any one of them falling onto the road loses the mission.
The trolley's bed is 1.98 m x 3.28 m inside walls 0.55 m high: the lower
layer sits between the walls, the top layer rides above them and slides off
in a hard turn or a jolt, which is what makes careful driving matter. Mass
and friction set how easily each kind slides: sacks grip, cans tip over.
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


def piece(parts, collider, mass, friction, com_y):
    """One loose item of a load: its own body, so it can slide and fall."""
    return {
        "mesh": {"parts": parts},
        "colliders": [dict(collider, friction=friction)],
        "components": {
            "Rigidbody": {"mass": mass, "drag": 0.05, "angularDrag": 0.3, "centerOfMass": [0, com_y, 0]},
            "CargoManager": {},
        },
    }


def load(pieces):
    """A load: a root without a body at the bed's centre, its items around it."""
    return {"children": {f"Item{i + 1:02d}": dict(p, position=list(pos)) for i, (pos, p) in enumerate(pieces)}}


def hay_bale(size):
    w, h, l = size
    parts = [box(size, (0, h / 2, 0), "CargoHay", radius=0.06),
             box((w + 0.01, h + 0.01, 0.03), (0, h / 2, -l * 0.25), "CargoHayTwine"),
             box((w + 0.01, h + 0.01, 0.03), (0, h / 2, l * 0.25), "CargoHayTwine")]
    return piece(parts, {"type": "box", "center": [0, h / 2, 0], "size": list(size)}, 45, 0.75, h / 2)


def hay_bales():
    pieces = []
    for row in range(3):
        for col in range(2):
            pieces.append((((col - 0.5) * 0.97, 0.0, (row - 1) * 1.07), hay_bale((0.95, 0.5, 1.05))))
    for row in range(3):  # the top layer rides above the walls
        pieces.append(((0, 0.51, (row - 1) * 1.07), hay_bale((0.95, 0.5, 1.05))))
    return load(pieces)


def grain_sacks():
    pieces = []
    sack = lambda: piece([box((0.78, 0.34, 0.68), (0, 0.17, 0), "CargoSack", radius=0.14),
                          box((0.36, 0.02, 0.3), (0, 0.345, 0), "CargoSackPrint")],
                         {"type": "box", "center": [0, 0.17, 0], "size": [0.78, 0.34, 0.68]}, 50, 0.95, 0.15)
    for row in range(4):
        for col in range(2):
            pieces.append((((col - 0.5) * 0.82, 0.0, (row - 1.5) * 0.74), sack()))
    for row in range(2):
        for col in range(2):
            pieces.append((((col - 0.5) * 0.82, 0.35, (row - 0.5) * 0.74), sack()))
    return load(pieces)


def crates():
    def crate(s, h):
        parts = [box((s, h, s), (0, h / 2, 0), "CargoCrate", radius=0.03)]
        for dz in (-0.3, 0.3):
            parts.append(box((s + 0.02, h + 0.02, 0.07), (0, h / 2, dz * s / 0.88), "CargoCrateDark"))
        return piece(parts, {"type": "box", "center": [0, h / 2, 0], "size": [s, h, s]}, 60, 0.55, h / 2)
    pieces = []
    for row in range(3):
        for col in range(2):
            pieces.append((((col - 0.5) * 0.94, 0.0, (row - 1) * 1.0), crate(0.88, 0.7)))
    pieces.append(((0, 0.71, 0), crate(0.8, 0.65)))
    return load(pieces)


def milk_cans():
    can = lambda: piece([cyl(0.22, 0.62, (0, 0.31, 0), "CargoMilkCan"),
                         cyl(0.12, 0.14, (0, 0.69, 0), "CargoMilkCan")],
                        {"type": "capsule", "center": [0, 0.38, 0], "radius": 0.22, "height": 0.76, "direction": "y"},
                        30, 0.45, 0.3)
    pieces = []
    for row in range(4):
        for col in range(3):
            pieces.append((((col - 1) * 0.56, 0.0, (row - 1.5) * 0.6), can()))
    return load(pieces)


def water_tank():
    parts = [box((1.5, 0.2, 2.8), (0, 0.1, 0), "CargoTankBand"),
             cyl(0.72, 2.7, (0, 0.92, 0), "CargoTank", rot=(90, 0, 0), seg=28),
             cyl(0.2, 0.2, (0, 1.7, 0.6), "CargoTankBand")]
    for z in (-0.9, 0, 0.9):
        parts.append({"shape": "torus", "radius": 0.73, "thickness": 0.04, "position": [0, 0.92, z],
                      "rotation": [90, 0, 0], "material": "CargoTankBand"})
    # One heavy piece standing well above the walls: it slides and rocks in
    # a hard turn and goes over the side if it is thrown.
    tank = {
        "mesh": {"parts": parts},
        "colliders": [{"type": "box", "center": [0, 0.1, 0], "size": [1.5, 0.2, 2.8], "friction": 0.5},
                      {"type": "capsule", "center": [0, 0.92, 0], "radius": 0.72, "height": 2.7, "direction": "z",
                       "friction": 0.5}],
        "components": {
            "Rigidbody": {"mass": 900, "drag": 0.05, "angularDrag": 0.2, "centerOfMass": [0, 0.7, 0]},
            "CargoManager": {},
        },
    }
    return load([((0, 0, 0), tank)])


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
