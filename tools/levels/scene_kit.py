"""Small builders for scene files: objects, components, meshes and colliders as plain dictionaries."""
import json
import os


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, active=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        o["rotation"] = list(rot)
    if scale is not None:
        o["scale"] = list(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def prefab(name, prefab_name, pos=None, rot=None, overrides=None, children=None, tag=None):
    o = {"prefab": prefab_name, "name": name}
    if tag:
        o["tag"] = tag
    if pos is not None:
        o["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        o["rotation"] = list(rot)
    if overrides:
        o["overrides"] = overrides
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def mesh(kind, color, size=None, offset=None, water=False):
    c = comp("MeshRenderer", mesh=kind, color=list(color))
    if size is not None:
        c["size"] = list(size)
    if offset is not None:
        c["offset"] = list(offset)
    if water:
        c["water"] = True
    return c


def box(size, center=None, trigger=False, enabled=True):
    c = comp("BoxCollider", size=list(size))
    if center is not None:
        c["center"] = list(center)
    if trigger:
        c["isTrigger"] = True
    if not enabled:
        c["enabled"] = False
    return c


def solid_box(name, pos, size, color, tag=None, rot=None, extra=None, children=None, collider=True):
    comps = [mesh("Box", color, size)]
    if collider:
        comps.append(box(size))
    comps += extra or []
    return obj(name, pos, rot=rot, comps=comps, tag=tag, children=children)


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
