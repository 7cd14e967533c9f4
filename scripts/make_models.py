#!/usr/bin/env python3
"""Writes the game's models to content/models as glTF 2.0 (.gltf with its .bin).

The shapes are built from a few smooth primitives (superquadrics for rounded bodies, lathed
profiles for wheels, tubes and cones) with smooth normals, one primitive per material. Node
names are the names of the objects the game builds; their translations are those objects'.
The output depends on nothing but this file: running it again writes the same bytes.

    scripts/make_models.py [OUT_DIR]        (default: content/models beside this script)
"""
import json
import math
import os
import struct
import sys

TAU = 2 * math.pi


# ---- small vector helpers ----

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    n = math.sqrt(dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-12 else (0.0, 1.0, 0.0)


def rot_x(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((1, 0, 0), (0, c, -s), (0, s, c))


def rot_z(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, -s, 0), (s, c, 0), (0, 0, 1))


def rot_y(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, 0, s), (0, 1, 0), (-s, 0, c))


def apply(m, v):
    return (dot(m[0], v), dot(m[1], v), dot(m[2], v))


def basis_for(axis):
    """Columns (x, y, z) of a rotation taking +y to `axis`."""
    y = norm(axis)
    helper = (1.0, 0.0, 0.0) if abs(y[0]) < 0.9 else (0.0, 0.0, 1.0)
    x = norm(cross(y, helper))
    z = cross(x, y)
    return ((x[0], y[0], z[0]), (x[1], y[1], z[1]), (x[2], y[2], z[2]))


# ---- meshes: lists of vertices (position, normal, uv) and triangles ----

class Mesh:
    def __init__(self):
        self.p, self.n, self.uv, self.tri = [], [], [], []

    def extend(self, other):
        base = len(self.p)
        self.p += other.p
        self.n += other.n
        self.uv += other.uv
        self.tri += [(a + base, b + base, c + base) for a, b, c in other.tri]
        return self

    def placed(self, at=(0, 0, 0), rot=None, scale=(1, 1, 1)):
        out = Mesh()
        for p, n in zip(self.p, self.n):
            q = (p[0] * scale[0], p[1] * scale[1], p[2] * scale[2])
            m = (n[0] / scale[0], n[1] / scale[1], n[2] / scale[2])
            if rot:
                q, m = apply(rot, q), apply(rot, m)
            out.p.append(add(q, at))
            out.n.append(norm(m))
        out.uv = list(self.uv)
        flip = scale[0] * scale[1] * scale[2] < 0
        out.tri = [(a, c, b) if flip else (a, b, c) for a, b, c in self.tri]
        return out


def grid(mesh, cols, rows, point):
    """A (cols+1) x (rows+1) grid of point(i, j) -> (position, normal, uv); triangles wound
    so that they face along their normals; triangles of no area are left out."""
    base = len(mesh.p)
    for j in range(rows + 1):
        for i in range(cols + 1):
            p, n, uv = point(i, j)
            mesh.p.append(p)
            mesh.n.append(n)
            mesh.uv.append(uv)
    w = cols + 1
    for j in range(rows):
        for i in range(cols):
            a, b, c, d = base + j * w + i, base + j * w + i + 1, base + (j + 1) * w + i + 1, \
                base + (j + 1) * w + i
            for t in ((a, b, c), (a, c, d)):
                pa, pb, pc = mesh.p[t[0]], mesh.p[t[1]], mesh.p[t[2]]
                f = cross(sub(pb, pa), sub(pc, pa))
                if dot(f, f) < 1e-14:
                    continue
                nm = add(add(mesh.n[t[0]], mesh.n[t[1]]), mesh.n[t[2]])
                mesh.tri.append(t if dot(f, nm) >= 0 else (t[0], t[2], t[1]))
    return mesh


def spow(x, e):
    return math.copysign(abs(x) ** e, x)


def blob(radii, p=2.0, cols=18, rows=10):
    """A superquadric centred on the origin: p = 2 is an ellipsoid, larger p a rounder box."""
    a, b, c = radii
    e = 2.0 / p

    def point(i, j):
        u = TAU * i / cols
        v = -math.pi / 2 + math.pi * j / rows
        cu, su, cv, sv = math.cos(u), math.sin(u), math.cos(v), math.sin(v)
        if j == 0 or j == rows:
            cv = 0.0
        x = a * spow(cv, e) * spow(cu, e)
        y = b * spow(sv, e)
        z = c * spow(cv, e) * spow(su, e)
        g = (spow(x / a, p - 1) / a, spow(y / b, p - 1) / b, spow(z / c, p - 1) / c)
        return (x, y, z), norm(g), (i / cols, j / rows)

    return grid(Mesh(), cols, rows, point)


def lathe(strips, cols=24):
    """Profiles (radius, height) turned about +y. Each strip is smooth; strips meet at edges."""
    mesh = Mesh()
    for strip in strips:
        rows = len(strip) - 1
        normals = []
        for k in range(len(strip)):
            r0, y0 = strip[max(k - 1, 0)]
            r1, y1 = strip[min(k + 1, rows)]
            normals.append(norm((y1 - y0, 0.0, -(r1 - r0))))

        def point(i, j, strip=strip, normals=normals):
            u = TAU * i / cols
            r, y = strip[j]
            nr, ny = normals[j][0], normals[j][2]
            c, s = math.cos(u), math.sin(u)
            return (r * c, y, r * s), norm((nr * c, ny, nr * s)), (i / cols, j / max(rows, 1))

        grid(mesh, cols, rows, point)
    return mesh


def arc(cr, cy, radius, a0, a1, steps):
    return [(cr + radius * math.cos(math.radians(a0 + (a1 - a0) * k / steps)),
             cy + radius * math.sin(math.radians(a0 + (a1 - a0) * k / steps)))
            for k in range(steps + 1)]


def tube(a, b, radius, cols=10):
    """A capsule from a to b."""
    length = math.sqrt(dot(sub(b, a), sub(b, a)))
    profile = arc(0, 0, radius, -90, 0, 3) + arc(0, length, radius, 0, 90, 3)
    return lathe([profile], cols).placed(a, basis_for(sub(b, a)))


def disc(radius, width, cols=24):
    """A flat cylinder about +y with rounded rims."""
    h = width / 2
    e = min(0.08, h * 0.5)
    profile = [(0, -h)] + arc(radius - e, -h + e, e, -90, 0, 2) + \
        arc(radius - e, h - e, e, 0, 90, 2) + [(0, h)]
    return lathe([profile], cols)


# ---- models ----

class Model:
    def __init__(self, name):
        self.name = name
        self.materials = []  # (name, rgba, unlit)
        self.nodes = []      # (name, translation, children, {material: Mesh})

    def material(self, name, rgba, unlit=False, metal=0.0, rough=0.6):
        self.materials.append((name, rgba, unlit, metal, rough))

    def node(self, name, translation=(0, 0, 0), parent=None):
        entry = {"name": name, "t": translation, "children": [], "parts": {}}
        self.nodes.append(entry)
        if parent is not None:
            parent["children"].append(len(self.nodes) - 1)
        return entry


def part(node, material, mesh):
    node["parts"].setdefault(material, Mesh()).extend(mesh)


TYRE = (0.07, 0.07, 0.08, 1)
CHROME = (0.78, 0.80, 0.84, 1)
FRAME = (0.16, 0.16, 0.18, 1)
SEAT = (0.10, 0.09, 0.08, 1)
GLASS = (0.22, 0.30, 0.38, 1)
LAMP = (1.0, 0.95, 0.72, 1)
TAIL = (0.95, 0.10, 0.08, 1)


def wheel(node, radius, width, rim_material, spokes, tyre_tube=0.3):
    """A tyre (a torus about x) on a rim with spokes and a brake disc."""
    ring = radius - tyre_tube
    tyre = lathe([arc(ring, 0, tyre_tube, -180, 180, 12)], 28)
    part(node, "tyre", tyre.placed(rot=rot_z(90), scale=(1, width / (2 * tyre_tube), 1)))
    rim = lathe([[(ring - 0.02, -width * 0.42), (ring - 0.10, -width * 0.30),
                  (ring - 0.12, width * 0.30), (ring - 0.02, width * 0.42)]], 32)
    part(node, rim_material, rim.placed(rot=rot_z(90)))
    part(node, rim_material, disc(0.22, width * 0.9, 16).placed(rot=rot_z(90)))
    for k in range(spokes):
        a = TAU * (k + 0.5) / spokes
        tip = (0.0, (ring - 0.1) * math.cos(a), (ring - 0.1) * math.sin(a))
        part(node, rim_material, tube((0.0, 0.0, 0.0), tip, 0.06, 6))
    part(node, "chrome", disc(ring * 0.62, 0.06, 24).placed((width * 0.3, 0, 0), rot_z(90)))


def bike(number, paint, rim, style):
    m = Model("bike_%d" % number)
    m.material("paint", paint, metal=0.3, rough=0.3)
    m.material("frame", FRAME, metal=0.5)
    m.material("chrome", CHROME, metal=1.0, rough=0.2)
    m.material("seat", SEAT, rough=0.9)
    m.material("glass", GLASS, rough=0.1)
    m.material("lamp", LAMP, unlit=True)
    m.material("tyre", TYRE, rough=1.0)
    m.material("rim", rim, metal=0.8, rough=0.3)
    body = m.node("bike_crb")
    front = m.node("wheel_front", (0, 1.3, 3.0), body)
    back = m.node("wheel_back", (0, 1.3, -2.7), body)
    s = style
    wheel(front, 1.3, s.get("front_width", 0.55), "rim", s.get("spokes", 5))
    wheel(back, 1.3, s.get("back_width", 0.7), "rim", s.get("spokes", 5))

    head = (0, 3.55, 2.2)
    pivot = (0, 1.85, -0.7)
    # Frame rails from the steering head to the swing-arm pivot, one either side.
    for x in (-0.42, 0.42):
        if s.get("trellis"):
            part(body, "frame", tube((x * 0.6, head[1], head[2] - 0.1), (x, 2.9, 0.3), 0.09))
            part(body, "frame", tube((x, 2.9, 0.3), (x, 1.85, -0.7), 0.09))
            part(body, "frame", tube((x * 0.6, head[1] - 0.4, head[2]), (x, 1.6, 0.9), 0.08))
            part(body, "frame", tube((x, 1.6, 0.9), (x, 2.9, 0.3), 0.07))
        else:
            part(body, "frame", tube((x * 0.6, head[1], head[2]), (x, 2.6, -0.4), 0.13))
        # The swing arm to the rear axle and the fork legs to the front one.
        part(body, "frame", tube((x, pivot[1], pivot[2]), (x * 1.05, 1.3, -2.7), 0.11))
        fork_top = (x * 0.85, s.get("fork_top", 3.9), 2.25)
        part(body, "chrome", tube(fork_top, (x * 0.85, 1.3, 3.0), 0.11))
    part(body, "frame", tube((-0.5, 1.3, -2.7), (0.5, 1.3, -2.7), 0.07))
    part(body, "frame", tube((-0.5, 1.3, 3.0), (0.5, 1.3, 3.0), 0.07))
    part(body, "frame", tube((0, pivot[1], pivot[2] + 0.1), (0, 2.9, -1.6), 0.1))  # shock
    # The engine block and its cylinder head.
    part(body, "frame", blob((0.62, 0.6, 0.85), 4, 20, 10).placed((0, 1.85, 0.25), rot_x(-8)))
    part(body, "chrome", blob((0.66, 0.18, 0.5), 4, 20, 8).placed((0, 2.55, 0.65), rot_x(-25)))
    if s.get("fins"):
        for k in range(4):
            part(body, "chrome", disc(0.55 - 0.03 * k, 0.06, 20).placed(
                (0, 2.35 + 0.14 * k, 0.8)))
    # The tank, the seat and the tail.
    tank = s.get("tank", (0.72, 0.48, 1.0))
    part(body, "paint", blob(tank, s.get("tank_p", 3), 24, 14).placed(
        (0, 3.15, 0.75), rot_x(s.get("tank_tilt", -6))))
    seat_len = s.get("seat_len", 0.9)
    part(body, "seat", blob((0.58, 0.17, seat_len), 4, 20, 10).placed(
        (0, s.get("seat_y", 3.2), -0.7 - seat_len * 0.55), rot_x(-4)))
    part(body, "paint", blob((0.5, 0.42, 0.75), 3, 20, 10).placed((0, 2.65, -1.05), rot_x(-10)))
    tail = s.get("tail", (0.45, 0.32, 0.95))
    part(body, "paint", blob(tail, 3, 20, 10).placed((0, 3.15, -2.25), rot_x(-12)))
    part(body, "lamp", blob((0.25, 0.08, 0.06), 3, 12, 6).placed((0, 3.2, -3.18), rot_x(-12)))
    # The front: a full fairing or a bare lamp, and the screen.
    if s.get("fairing"):
        fw, fh, fl = s["fairing"]
        # The upper cowl, narrow at the nose, and the side panels over the engine's front.
        part(body, "paint", blob((fw * 0.78, fh * 0.62, fl * 1.1), 2.6, 28, 16).placed(
            (0, 3.4, 2.2), rot_x(-22)))
        part(body, "paint", blob((fw * 0.82, fh * 0.75, fl * 1.1), 3, 24, 12).placed(
            (0, 2.65, 1.45), rot_x(-30)))
        if s.get("belly"):
            part(body, "paint", blob((0.68, 0.45, 1.3), 2.6, 24, 12).placed(
                (0, 1.55, 0.4), rot_x(-4)))
        if s.get("wings"):
            for x in (-1, 1):
                part(body, "paint", blob((0.05, 0.12, 0.45), 2.5, 8, 6).placed(
                    (x * (fw + 0.02), 3.1, 2.3), rot_x(-10)))
        for x in (-1, 1):
            part(body, "lamp", blob((0.2, 0.12, 0.1), 2.5, 12, 6).placed(
                (x * 0.24, 3.28, 2.2 + fl * 1.02), rot_x(-22)))
        sh = s.get("screen", 0.45)
        part(body, "glass", blob((fw * 0.7, sh, 0.06), 2.2, 20, 10).placed(
            (0, 3.75 + sh * 0.8, 2.0 + fl * 0.45), rot_x(-60 + sh * 30)))
    else:
        part(body, "chrome", lathe([[(0, -0.25), (0.42, -0.25), (0.5, 0.0), (0.5, 0.05)]], 20)
             .placed((0, 3.45, 2.65), rot_x(90)))
        part(body, "lamp", blob((0.44, 0.44, 0.1), 2, 20, 10).placed((0, 3.45, 2.72)))
    # The front fender: low over the tyre, or high like a beak.
    if s.get("beak"):
        part(body, "paint", blob((0.32, 0.1, 1.0), 2.5, 16, 8).placed((0, 3.05, 3.25), rot_x(14)))
    else:
        part(body, "paint", blob((0.36, 0.12, 0.85), 2.5, 16, 8).placed((0, 2.75, 3.0), rot_x(-8)))
    # Handlebars: clip-ons low on the fork or a wide bar on risers.
    bar_y, bar_w = s.get("bar", (3.95, 1.25))
    part(body, "frame", tube((-bar_w, bar_y, 1.95), (bar_w, bar_y, 1.95), 0.07))
    for x in (-1, 1):
        part(body, "seat", tube((x * bar_w * 0.75, bar_y, 1.95), (x * bar_w, bar_y, 1.95), 0.1))
        if bar_y > 4.0:
            part(body, "chrome", tube((x * 0.35, 3.85, 2.2), (x * 0.4, bar_y, 1.95), 0.06))
        mirror = (x * (bar_w * 0.8), bar_y + 0.75, 1.85)
        part(body, "frame", tube((x * bar_w * 0.6, bar_y, 1.95), mirror, 0.035))
        part(body, "chrome", blob((0.22, 0.14, 0.05), 2.5, 10, 6).placed(mirror))
    # Exhausts.
    for x in s.get("pipes", (0.62,)):
        start = (x * 0.6, 2.1, 1.05)
        mid = (x, 1.25, -0.2)
        end = (x, s.get("pipe_end_y", 2.0), -2.3)
        part(body, "chrome", tube(start, mid, 0.12))
        part(body, "chrome", tube(mid, end, 0.13))
        can = lathe([[(0, -0.6), (0.24, -0.6), (0.28, -0.45), (0.28, 0.45), (0.2, 0.6),
                      (0, 0.6)]], 16)
        part(body, "chrome", can.placed(end, basis_for(sub(end, mid))))
    if s.get("panniers"):
        for x in (-1, 1):
            part(body, "frame", blob((0.35, 0.65, 0.85), 5, 16, 10).placed(
                (x * 1.05, 2.75, -2.1)))
    return m


def rider(name, upright):
    m = Model(name)
    m.material("suit", (0.12, 0.22, 0.55, 1), rough=0.7)
    m.material("leather", (0.09, 0.08, 0.08, 1), rough=0.8)
    if upright:
        m.material("skin", (0.86, 0.66, 0.52, 1), rough=0.8)
        m.material("helmet", (0.14, 0.14, 0.15, 1), metal=0.2, rough=0.4)
    m.material("visor", (0.06, 0.09, 0.13, 1), metal=0.6, rough=0.05)
    b = m.node("biker-v3")
    if upright:
        hip, shoulder, head, hands, z_knee = (0, 3.15, -0.9), (0, 5.35, -0.85), (0, 6.3, -0.7), \
            (1.55, 5.55, 2.1), 0.5
        foot_y, foot_z = 1.35, 1.6
    else:
        hip, shoulder, head, hands, z_knee = (0, 3.55, -0.95), (0, 5.05, 0.05), (0, 5.95, 0.45), \
            (1.15, 3.98, 1.92), 0.7
        foot_y, foot_z = 1.95, -0.1
    chest = mul(add(hip, shoulder), 0.5)
    lean = math.degrees(math.atan2(shoulder[2] - hip[2], shoulder[1] - hip[1]))
    part(b, "suit", blob((0.86, 1.12, 0.6), 2.3, 24, 14).placed(chest, rot_x(lean)))
    part(b, "suit", blob((0.78, 0.5, 0.62), 2.5, 20, 10).placed(add(hip, (0, 0.05, 0))))
    part(b, "suit", tube(add(shoulder, (0, -0.2, 0)), add(head, (0, -0.5, 0)), 0.28))
    for x in (-1, 1):
        hipx = add(hip, (x * 0.42, 0, 0.1))
        knee = (x * 0.72, hip[1] + 0.05, z_knee + 0.4 if not upright else z_knee + 0.7)
        foot = (x * 0.62, foot_y, foot_z)
        part(b, "suit", tube(hipx, knee, 0.4))
        part(b, "suit", tube(knee, add(foot, (0, 0.25, 0)), 0.3))
        part(b, "leather", blob((0.26, 0.28, 0.5), 3, 12, 8).placed(add(foot, (0, 0.1, 0.15))))
        sh = add(shoulder, (x * 0.7, -0.15, 0))
        hand = (x * hands[0], hands[1], hands[2])
        elbow = add(mul(add(sh, hand), 0.5), (x * 0.22, -0.25 if not upright else -0.1, -0.2))
        part(b, "suit", blob((0.36, 0.36, 0.36), 2).placed(sh))
        part(b, "suit", tube(sh, elbow, 0.27))
        part(b, "suit", tube(elbow, hand, 0.22))
        part(b, "leather", blob((0.22, 0.2, 0.26), 2.5, 10, 6).placed(hand))
    if upright:
        # An open helmet over a face, with goggles.
        part(b, "skin", blob((0.44, 0.52, 0.46), 2, 20, 12).placed(add(head, (0, -0.05, 0.02))))
        part(b, "helmet", blob((0.52, 0.36, 0.55), 2, 20, 10).placed(add(head, (0, 0.22, -0.05))))
        part(b, "visor", blob((0.42, 0.11, 0.1), 3, 16, 6).placed(add(head, (0, 0.1, 0.42))))
    else:
        # A full-face helmet in the suit's colour with a dark visor across its front.
        part(b, "suit", blob((0.62, 0.64, 0.7), 2, 24, 14).placed(head, rot_x(10)))
        part(b, "visor", blob((0.5, 0.24, 0.3), 2.3, 20, 10).placed(
            add(head, (0, 0.05, 0.46)), rot_x(10)))
        part(b, "suit", blob((0.1, 0.08, 0.35), 2.5, 8, 6).placed(add(head, (0, 0.62, -0.2))))
    return m


def cruiser():
    m = Model("cruiser")
    m.material("paint", (0.55, 0.55, 0.58, 1), metal=0.4, rough=0.3)
    m.material("chrome", CHROME, metal=1.0, rough=0.2)
    m.material("frame", FRAME, metal=0.5)
    m.material("seat", (0.20, 0.12, 0.07, 1), rough=0.9)
    m.material("tyre", TYRE, rough=1.0)
    m.material("lamp", LAMP, unlit=True)
    m.material("tail", TAIL, unlit=True)
    body = m.node("bike_crb")
    front = m.node("wheel_front", (0, 1.15, 3.6), body)
    back = m.node("wheel_back", (0, 1.15, -2.7), body)
    wheel(front, 1.15, 0.55, "chrome", 12, 0.28)
    wheel(back, 1.15, 0.85, "chrome", 12, 0.32)
    for x in (-0.4, 0.4):
        part(body, "frame", tube((x * 0.5, 3.4, 2.3), (x, 1.5, -0.6), 0.12))
        part(body, "frame", tube((x, 1.5, -0.6), (x, 1.15, -2.7), 0.1))
        part(body, "chrome", tube((x * 0.8, 4.0, 2.5), (x * 0.8, 1.15, 3.6), 0.12))
    part(body, "paint", blob((0.75, 0.55, 1.15), 2.4, 24, 12).placed((0, 2.8, 1.1), rot_x(-4)))
    part(body, "paint", blob((0.95, 0.25, 1.3), 2.4, 20, 10).placed((0, 2.25, -2.6), rot_x(6)))
    part(body, "paint", blob((0.6, 0.2, 0.9), 2.4, 16, 8).placed((0, 2.35, 3.55), rot_x(-12)))
    # The V-twin: two chrome cylinders with fins.
    for tilt, z in ((-30, 0.55), (30, -0.35)):
        part(body, "chrome", lathe([[(0, 0), (0.34, 0), (0.34, 1.1), (0.3, 1.2), (0, 1.2)]], 16)
             .placed((0, 1.5, z), rot_x(tilt)))
    part(body, "frame", blob((0.55, 0.5, 0.8), 4, 16, 8).placed((0, 1.35, 0.1)))
    part(body, "seat", blob((0.8, 0.22, 1.05), 3.5, 20, 10).placed((0, 2.65, -1.0)))
    part(body, "frame", blob((1.3, 0.08, 0.3), 5, 12, 6).placed((0, 1.2, 1.6)))
    part(body, "chrome", tube((-1.7, 5.6, 2.1), (1.7, 5.6, 2.1), 0.09))
    for x in (-1, 1):
        part(body, "chrome", tube((x * 0.4, 4.0, 2.45), (x * 1.5, 5.6, 2.1), 0.08))
        part(body, "frame", tube((x * 1.4, 5.6, 2.1), (x * 1.75, 5.6, 2.1), 0.12))
        part(body, "chrome", tube((x * 0.5, 1.6, 0.8), (x * 0.9, 1.25, -0.6), 0.13))
        part(body, "chrome", tube((x * 0.9, 1.25, -0.6), (x * 0.9, 1.3, -3.5), 0.15))
    part(body, "chrome", lathe([[(0, -0.3), (0.5, -0.3), (0.6, 0), (0.6, 0.05)]], 20)
         .placed((0, 3.5, 3.1), rot_x(90)))
    part(body, "lamp", blob((0.52, 0.52, 0.12), 2, 20, 10).placed((0, 3.5, 3.2)))
    part(body, "tail", blob((0.3, 0.12, 0.08), 3, 12, 6).placed((0, 2.5, -3.85)))
    return m


def ambulance():
    m = Model("ambulance")
    m.material("white", (0.95, 0.95, 0.95, 1), rough=0.4)
    m.material("red", (0.88, 0.12, 0.12, 1), rough=0.4)
    m.material("glass", (0.20, 0.35, 0.50, 1), rough=0.05)
    m.material("dark", (0.10, 0.10, 0.12, 1), rough=0.8)
    m.material("tyre", TYRE, rough=1.0)
    m.material("rim", CHROME, metal=1.0, rough=0.3)
    m.material("lamp_red", (1.0, 0.15, 0.1, 1), unlit=True)
    m.material("lamp_blue", (0.2, 0.4, 1.0, 1), unlit=True)
    root = m.node("ambulance_hurdle")
    body = m.node("ambulance_body", (0, 0, 0), root)
    part(body, "white", blob((5.5, 2.75, 2.6), 6, 32, 16).placed((0, 4.3, 0)))
    part(body, "white", blob((1.8, 1.9, 2.5), 4, 24, 14).placed((6.7, 3.2, 0)))
    part(body, "glass", blob((0.2, 0.85, 2.1), 4, 12, 8).placed((8.3, 4.1, 0), rot_z(-18)))
    for z in (-1, 1):
        part(body, "glass", blob((0.9, 0.6, 0.05), 4, 12, 8).placed((6.9, 4.2, z * 2.5)))
    part(body, "red", blob((7.15, 0.45, 2.66), 8, 32, 8).placed((1.5, 3.6, 0)))
    for z in (-1, 1):
        part(body, "red", blob((0.45, 1.3, 0.05), 6, 8, 8).placed((0, 5.4, z * 2.62)))
        part(body, "red", blob((1.3, 0.45, 0.05), 6, 8, 8).placed((0, 5.4, z * 2.62)))
    part(body, "dark", blob((7.3, 0.45, 2.7), 6, 32, 8).placed((1.5, 1.1, 0)))
    part(body, "lamp_red", blob((0.5, 0.3, 0.6), 3, 12, 6).placed((6.2, 5.3, 1.3)))
    part(body, "lamp_blue", blob((0.5, 0.3, 0.6), 3, 12, 6).placed((6.2, 5.3, -1.3)))
    for x in (-3.8, 6.6):
        for z in (-2.4, 2.4):
            tyre = lathe([arc(1.0, 0, 0.35, -180, 180, 12)], 24)
            part(body, "tyre", tyre.placed((x, 1.3, z), rot_x(90), (1, 1.1, 1)))
            part(body, "rim", disc(0.75, 0.7, 20).placed((x, 1.3, z), rot_x(90)))
    return m


def cone():
    m = Model("cone")
    m.material("orange", (1.0, 0.45, 0.05, 1), rough=0.6)
    m.material("white", (0.95, 0.95, 0.95, 1), rough=0.5)
    m.material("dark", (0.10, 0.10, 0.12, 1), rough=0.9)
    c = m.node("cone")
    part(c, "dark", blob((0.9, 0.1, 0.9), 6, 16, 6).placed((0, 0.1, 0)))
    part(c, "orange", lathe([[(0.7, 0.2), (0.55, 1.3)], [(0.36, 2.0), (0.06, 3.0), (0, 3.02)]],
                            20))
    part(c, "white", lathe([[(0.55, 1.3), (0.36, 2.0)]], 20))
    return m


def puffy(outline, depth, cols=60, rows=10):
    """A flat outline r(angle) (angle from +y, clockwise seen from +z) blown up into a smooth
    cushion `depth` thick along z; normals from the surface's own derivatives."""
    def pos(u, v):
        r = outline(u)
        c = math.cos(v)
        return (r * c * math.sin(u), r * c * math.cos(u), depth * 0.5 * math.sin(v))

    def point(i, j):
        u = TAU * i / cols
        v = -math.pi / 2 + math.pi * j / rows
        e = 1e-4
        du = sub(pos(u + e, v), pos(u - e, v))
        dv = sub(pos(u, min(v + e, math.pi / 2)), pos(u, max(v - e, -math.pi / 2)))
        n = cross(dv, du)
        p = pos(u, v)
        if dot(n, n) < 1e-16:
            n = (0.0, 0.0, 1.0 if v > 0 else -1.0)
        return p, norm(n), (0.5 + p[0] * 0.2, 0.5 + p[1] * 0.2)

    return grid(Mesh(), cols, rows, point)


def chain(points, radius, cols=8):
    out = Mesh()
    for a, b in zip(points, points[1:]):
        out.extend(tube(a, b, radius, cols))
    return out


def star_outline(outer, inner):
    def r(u):
        k = (u / (TAU / 10)) % 2.0
        t = k if k <= 1 else 2 - k
        return outer + (inner - outer) * t ** 0.8
    return r


def pickup(name, trigger, parts):
    """A pickup template's meshes: `parts` maps a mesh object under the trigger child to its
    (translation, material, rgba, unlit, mesh)."""
    m = Model(name)
    root = m.node(name)
    t = m.node(trigger, (0, 0, 0), root)
    seen = []
    for obj, (at, mat, rgba, unlit, mesh) in parts.items():
        if mat not in seen:
            m.material(mat, rgba, unlit=unlit)
            seen.append(mat)
        part(m.node(obj, at, t), mat, mesh)
    return m


GOLD = (1.0, 0.80, 0.15, 1)
DEEP_GOLD = (0.80, 0.55, 0.05, 1)
WHITE = (0.96, 0.96, 0.96, 1)
RED = (0.88, 0.12, 0.12, 1)
DARK = (0.12, 0.12, 0.14, 1)


def pickups():
    face = rot_x(90)  # a disc about y turned to face +z
    s_curve = [(0.75 * math.cos(math.radians(a)), 0.5 + 0.5 * math.sin(math.radians(a)))
               for a in range(20, 271, 25)]
    s_curve += [(0.75 * math.cos(math.radians(a)), -0.5 + 0.5 * math.sin(math.radians(a)))
                for a in range(90, -181, -25)]
    dollar = Mesh()
    for z in (0.36, -0.36):
        dollar.extend(chain([(x, y, z) for x, y in s_curve], 0.2))
        dollar.extend(tube((0, -1.55, z), (0, 1.55, z), 0.14))
    heart = lambda u: 1.45 * (1.0 - 0.42 * math.cos(u)) * (1 + 0.12 * math.cos(2 * u))
    chevrons = Mesh()
    for y in (-0.5, 1.0):
        for z in (0.3, -0.7):  # on both faces of the disc
            chevrons.extend(chain([(-1.1, y - 0.7, z), (0, y + 0.4, z), (1.1, y - 0.7, z)], 0.3))
    shield = lambda u: 1.9 * (1.0 + 0.12 * math.cos(u)) + 1.1 * max(0.0, -math.cos(u)) ** 8
    return [
        pickup("checkpoint", "checkpoint_trigger", {
            "posts": ((0, 0, 0), "metal", (0.78, 0.80, 0.84, 1), False,
                      tube((-6, -10.5, 0), (-6, 1.5, 0), 0.35).extend(
                          tube((6, -10.5, 0), (6, 1.5, 0), 0.35)).extend(
                          blob((0.6, 0.6, 0.6)).placed((-6, 1.9, 0))).extend(
                          blob((0.6, 0.6, 0.6)).placed((6, 1.9, 0)))),
            "banner": ((0, 0.3, 0), "banner", WHITE, False,
                       blob((6.3, 1.3, 0.25), 6, 32, 12)),
        }),
        pickup("star", "star_trigger", {
            "star_body": ((0, 2.2, 0), "gold", GOLD, False,
                          puffy(star_outline(2.5, 1.0), 0.9, 80)),
        }),
        pickup("cash", "cash_trigger", {
            "coin": ((0, 0, 0), "gold", GOLD, False,
                     disc(2.6, 0.6, 32).placed(rot=face)),
            "dollar": ((0, 0, 0), "deep_gold", DEEP_GOLD, False, dollar),
        }),
        pickup("fuel", "fuel_trigger", {
            "can": ((0, 0, 0), "can", RED, False,
                    blob((1.6, 2.1, 0.9), 5, 24, 14).placed((0, 0.6, 0)).extend(
                        chain([(-0.9, 2.6, 0), (-0.7, 3.2, 0), (0.3, 3.2, 0), (0.5, 2.6, 0)],
                              0.18))),
            "spout": ((0, 0, 0), "brass", GOLD, False,
                      lathe([[(0, 0), (0.3, 0), (0.24, 0.9), (0.24, 1.0), (0, 1.0)]], 14)
                      .placed((1.0, 2.55, 0), rot_z(-30))),
        }),
        pickup("shield", "shield_trigger", {
            "plate": ((0, 0, 0), "blue", (0.20, 0.55, 1.0, 1), False,
                      puffy(shield, 0.6).placed((0, 0.9, 0), scale=(0.95, 1, 1))),
            "stripe": ((0, 0, 0), "white", WHITE, False,
                       blob((0.3, 1.7, 0.38), 4, 12, 10).placed((0, 0.9, 0)).extend(
                           blob((1.35, 0.26, 0.38), 4, 12, 8).placed((0, 1.7, 0)))),
        }),
        pickup("health_pack", "health_pack_trigger", {
            "box": ((0, 0, 0), "white", WHITE, False,
                    blob((1.7, 1.3, 1.1), 6, 24, 14).placed((0, 0.5, 0)).extend(
                        chain([(-0.6, 1.7, 0), (-0.5, 2.2, 0), (0.5, 2.2, 0), (0.6, 1.7, 0)],
                              0.15))),
            "cross": ((0, 0, 0), "red", RED, False,
                      blob((0.3, 0.9, 1.16), 6, 12, 10).placed((0, 0.5, 0)).extend(
                          blob((0.9, 0.3, 1.16), 6, 12, 10).placed((0, 0.5, 0))).extend(
                          blob((1.76, 0.3, 0.3), 6, 12, 10).placed((0, 0.5, 0)))),
        }),
        pickup("boost", "boost_trigger", {
            "disc": ((0, 0, 0), "dark", DARK, False,
                     disc(2.2, 0.3, 32).placed((0, 0.4, -0.2), face)),
            "chevrons": ((0, 0, 0), "glow", (0.227, 0.964, 0.262, 1), True, chevrons),
        }),
        pickup("slow_motion", "slow_motion_trigger", {
            "rim": ((0, 0, 0), "blue", (0.35, 0.55, 1.0, 1), False,
                    lathe([arc(1.9, 0, 0.3, -180, 180, 12)], 32).placed((0, 0.4, 0), face)
                    .extend(lathe([[(0, 0), (0.35, 0), (0.35, 0.5), (0.2, 0.6), (0, 0.6)]], 12)
                            .placed((0, 2.5, 0)))),
            "face": ((0, 0, 0), "white", WHITE, False,
                     disc(1.75, 0.5, 32).placed((0, 0.4, 0), face)),
            "hands": ((0, 0, 0), "dark", DARK, False,
                      tube((0, 0.4, 0.3), (0, 1.55, 0.3), 0.13).extend(
                          tube((0, 0.4, 0.3), (0.85, 0.4, 0.3), 0.13)).extend(
                          tube((0, 0.4, -0.3), (0, 1.55, -0.3), 0.13)).extend(
                          tube((0, 0.4, -0.3), (-0.85, 0.4, -0.3), 0.13))),
        }),
        pickup("revive", "revive_trigger", {
            "heart": ((0, 0, 0), "red", RED, False,
                      puffy(heart, 1.0).placed((0, 2.3, 0))),
            "ring": ((0, 0, 0), "glow_gold", GOLD, True,
                     lathe([arc(2.3, 0, 0.22, -180, 180, 10)], 36).placed((0, 2.2, 0), face)),
        }),
    ]


MODELS = [
    bike(1, (0.80, 0.10, 0.12, 1), (0.15, 0.15, 0.16, 1),
         {"fairing": (0.85, 0.95, 0.9), "belly": True, "screen": 0.42, "pipes": (0.55,),
          "pipe_end_y": 2.6}),
    bike(2, (0.98, 0.80, 0.08, 1), (0.85, 0.65, 0.10, 1),
         {"trellis": True, "bar": (4.35, 1.45), "tail": (0.35, 0.28, 0.7),
          "tank": (0.78, 0.55, 0.95), "pipes": (0.62,), "pipe_end_y": 1.6}),
    bike(3, (0.10, 0.62, 0.28, 1), (0.75, 0.76, 0.78, 1),
         {"fairing": (0.8, 0.9, 0.7), "screen": 0.8, "beak": True, "panniers": True,
          "bar": (4.45, 1.4), "spokes": 12, "fork_top": 4.2, "seat_y": 3.45,
          "tank": (0.85, 0.6, 1.05), "pipes": (0.62,), "pipe_end_y": 2.3}),
    bike(4, (0.15, 0.35, 0.90, 1), (0.92, 0.94, 0.98, 1),
         {"fairing": (0.9, 1.05, 1.0), "belly": True, "wings": True, "screen": 0.3,
          "bar": (3.75, 1.1), "tail": (0.42, 0.38, 1.1), "pipes": (-0.55, 0.55),
          "pipe_end_y": 2.7, "back_width": 0.8}),
    bike(5, (0.45, 0.12, 0.62, 1), (0.88, 0.70, 0.20, 1),
         {"tank": (0.8, 0.55, 1.2), "tank_p": 2.2, "tank_tilt": 0, "seat_len": 1.3,
          "fins": True, "bar": (4.1, 1.3), "pipes": (-0.62, 0.62), "pipe_end_y": 1.45,
          "back_width": 0.9, "tail": (0.5, 0.25, 0.8)}),
    rider("rider", upright=False),
    cruiser(),
    rider("cruiser_rider", upright=True),
    ambulance(),
    cone(),
] + pickups()


# ---- writing glTF ----

def f32(x):
    return struct.unpack("<f", struct.pack("<f", round(x, 5) + 0.0))[0]


def write(model, out_dir):
    blob_bytes = bytearray()
    views, accessors, meshes = [], [], []

    def view(data, target):
        while len(blob_bytes) % 4:
            blob_bytes.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob_bytes), "byteLength": len(data),
                      "target": target})
        blob_bytes.extend(data)
        return len(views) - 1

    def floats(rows, kind, with_bounds):
        data = b"".join(struct.pack("<%df" % len(r), *[f32(v) for v in r]) for r in rows)
        acc = {"bufferView": view(data, 34962), "componentType": 5126, "count": len(rows),
               "type": kind}
        if with_bounds:
            acc["min"] = [min(f32(r[k]) for r in rows) for k in range(3)]
            acc["max"] = [max(f32(r[k]) for r in rows) for k in range(3)]
        accessors.append(acc)
        return len(accessors) - 1

    mat_index = {name: i for i, (name, *_rest) in enumerate(model.materials)}
    nodes = []
    for node in model.nodes:
        entry = {"name": node["name"]}
        if any(node["t"]):
            entry["translation"] = [f32(v) for v in node["t"]]
        if node["children"]:
            entry["children"] = node["children"]
        prims = []
        for mat_name, _ in sorted(node["parts"].items(), key=lambda kv: mat_index[kv[0]]):
            mesh = node["parts"][mat_name]
            big = len(mesh.p) > 65535
            idx = b"".join(struct.pack("<3I" if big else "<3H", *t) for t in mesh.tri)
            accessors.append({"bufferView": view(idx, 34963),
                              "componentType": 5125 if big else 5123,
                              "count": 3 * len(mesh.tri), "type": "SCALAR"})
            ind = len(accessors) - 1
            prims.append({"attributes": {"POSITION": floats(mesh.p, "VEC3", True),
                                         "NORMAL": floats(mesh.n, "VEC3", False),
                                         "TEXCOORD_0": floats(mesh.uv, "VEC2", False)},
                          "indices": ind, "material": mat_index[mat_name], "mode": 4})
        if prims:
            meshes.append({"name": node["name"], "primitives": prims})
            entry["mesh"] = len(meshes) - 1
        nodes.append(entry)
    children = {c for n in model.nodes for c in n["children"]}
    materials = []
    unlit = False
    for name, rgba, is_unlit, metal, rough in model.materials:
        mat = {"name": name, "pbrMetallicRoughness": {
            "baseColorFactor": [f32(v) for v in rgba], "metallicFactor": metal,
            "roughnessFactor": rough}}
        if is_unlit:
            mat["extensions"] = {"KHR_materials_unlit": {}}
            unlit = True
        materials.append(mat)
    doc = {"asset": {"version": "2.0", "generator": "skarvello scripts/make_models.py"},
           "scene": 0,
           "scenes": [{"name": model.name,
                       "nodes": [i for i in range(len(nodes)) if i not in children]}],
           "nodes": nodes, "meshes": meshes, "materials": materials,
           "accessors": accessors, "bufferViews": views,
           "buffers": [{"uri": model.name + ".bin", "byteLength": len(blob_bytes)}]}
    if unlit:
        doc["extensionsUsed"] = ["KHR_materials_unlit"]
    with open(os.path.join(out_dir, model.name + ".gltf"), "w", newline="\n") as f:
        f.write(json.dumps(doc, indent=1, sort_keys=True) + "\n")
    with open(os.path.join(out_dir, model.name + ".bin"), "wb") as f:
        f.write(bytes(blob_bytes))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "models")
    os.makedirs(out_dir, exist_ok=True)
    for model in MODELS:
        write(model, out_dir)


if __name__ == "__main__":
    main()
