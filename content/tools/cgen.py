"""Helpers the content scripts share: JSON nodes, mesh parts, rotations
and a writer that keeps short arrays and parts on one line so the files
stay readable.

The engine's conventions: Y up, X right, Z forward; Euler angles in degrees
applied Z, then X, then Y (a positive X angle tips the forward axis down).
"""

import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def r(v, nd=4):
    """Rounds numbers (recursively) so the files do not carry float noise."""
    if isinstance(v, float):
        x = round(v, nd)
        return 0.0 if x == 0 else x
    if isinstance(v, (list, tuple)):
        return [r(x, nd) for x in v]
    if isinstance(v, dict):
        return {k: r(x, nd) for k, x in v.items()}
    return v


def part(shape, material, pos=None, rot=None, scale=None, layer=None, **params):
    p = {"shape": shape}
    p.update(params)
    if pos is not None:
        p["position"] = list(pos)
    if rot is not None:
        p["rotation"] = list(rot)
    if scale is not None:
        p["scale"] = scale if isinstance(scale, (int, float)) else list(scale)
    p["material"] = material
    if layer is not None:
        p["layer"] = layer
    return r(p)


def mesh_part(name, pos=None, rot=None, scale=None):
    p = {"mesh": name}
    if pos is not None:
        p["position"] = list(pos)
    if rot is not None:
        p["rotation"] = list(rot)
    if scale is not None:
        p["scale"] = scale if isinstance(scale, (int, float)) else list(scale)
    return r(p)


def node(pos=None, rot=None, scale=None, parts=None, mesh=None, children=None, components=None, light=None,
         active=None, template=None, tag=None, cast_shadows=None, colliders=None):
    n = {}
    if template is not None:
        n["template"] = template
    if pos is not None:
        n["position"] = r(list(pos))
    if rot is not None:
        n["rotation"] = r(list(rot))
    if scale is not None:
        n["scale"] = r(scale if isinstance(scale, (int, float)) else list(scale))
    if active is not None:
        n["active"] = active
    if tag is not None:
        n["tag"] = tag
    if parts is not None:
        n["mesh"] = {"parts": parts}
    elif mesh is not None:
        n["mesh"] = mesh
    if cast_shadows is not None:
        n["castShadows"] = cast_shadows
    if light is not None:
        n["light"] = r(light)
    if colliders is not None:
        n["colliders"] = r(colliders)
    if components is not None:
        n["components"] = r(components)
    if children is not None:
        n["children"] = children
    return n


def align_y(d):
    """Euler angles (degrees) that turn +Y onto direction d (Z, X, Y order, Z = 0)."""
    x, y, z = d
    length = math.sqrt(x * x + y * y + z * z)
    x, y, z = x / length, y / length, z / length
    a = math.degrees(math.atan2(math.sqrt(x * x + z * z), y))
    b = math.degrees(math.atan2(x, z)) if (abs(x) + abs(z)) > 1e-9 else 0.0
    return [a, b, 0.0]


def segment(shape, material, a, b, **params):
    """A cylinder or capsule standing from point a to point b."""
    mid = [(a[i] + b[i]) / 2 for i in range(3)]
    d = [b[i] - a[i] for i in range(3)]
    length = math.sqrt(sum(c * c for c in d))
    if shape == "capsule":
        params.setdefault("height", length + 2 * params.get("radius", 0.05))
    else:
        params.setdefault("height", length)
    return part(shape, material, pos=mid, rot=align_y(d), **params)


def bar(material, a, b, radius=0.02, segments=12):
    return segment("cylinder", material, a, b, radius=radius, segments=segments)


def add(v, w):
    return [v[i] + w[i] for i in range(3)]


def mirror_x(p):
    return [-p[0], p[1], p[2]]


# --- writing ------------------------------------------------------------

def _inline(v):
    return json.dumps(v, separators=(", ", ": "))


def _is_scalar_list(v):
    return isinstance(v, list) and all(not isinstance(x, (list, dict)) for x in v)


def _dump(v, indent, out):
    pad = "  " * indent
    if isinstance(v, dict):
        flat = _inline(v)
        # Parts, colours, items and other small records stay on one line.
        if len(flat) <= 110 and all(not isinstance(x, dict) or len(_inline(x)) < 60 for x in v.values()) and \
                not any(k in v for k in ("children", "parts")):
            out.append(flat)
            return
        out.append("{\n")
        keys = list(v.keys())
        for i, k in enumerate(keys):
            out.append(pad + "  " + json.dumps(k) + ": ")
            _dump(v[k], indent + 1, out)
            out.append(",\n" if i + 1 < len(keys) else "\n")
        out.append(pad + "}")
    elif isinstance(v, list):
        if _is_scalar_list(v) or len(_inline(v)) <= 90:
            out.append(_inline(v))
            return
        out.append("[\n")
        for i, x in enumerate(v):
            out.append(pad + "  ")
            _dump(x, indent + 1, out)
            out.append(",\n" if i + 1 < len(v) else "\n")
        out.append(pad + "]")
    else:
        out.append(json.dumps(v))


def write(relpath, doc, header=None):
    path = os.path.join(ROOT, relpath)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    out = []
    if header:
        for line in header.strip().splitlines():
            out.append("// " + line + "\n")
    _dump(doc, 0, out)
    out.append("\n")
    with open(path, "w") as f:
        f.write("".join(out))
