"""Player heads: round animal faces on a coloured disc, made from a few parts (ears, eyes, muzzle,
markings) so that every head is its own animal in the same hand."""

import math

from . import shapes as S
from . import style as St


def _eye(pen, x, y, r):
    pen.flat(S.ellipse(x, y, r, r * 1.15), St.INK)
    pen.flat(S.circle(x - r * 0.3, y - r * 0.4, r * 0.38), St.WHITE)


def face(pen, cx, cy, size, spec):
    """An animal head filling a size x size square around (cx, cy)."""
    r = size / 2.0
    disc = S.circle(cx, cy, r * 0.96)
    pen.body(disc, spec.get("bg", St.SKY), rims=False, glint=False)
    head_r = r * 0.56
    hy = cy + r * 0.1
    fur = spec["face"]
    ears = spec.get("ears")
    inner = spec.get("ear_inner", St.light(fur, 0.45))
    if ears == "round":
        for side in (-1, 1):
            pen.body(S.circle(cx + side * head_r * 0.78, hy - head_r * 0.78, head_r * 0.36), fur, rims=False,
                     glint=False)
            pen.flat(S.circle(cx + side * head_r * 0.78, hy - head_r * 0.78, head_r * 0.18), inner)
    elif ears == "big_round":
        for side in (-1, 1):
            pen.body(S.circle(cx + side * head_r * 0.85, hy - head_r * 0.75, head_r * 0.5), fur, rims=False,
                     glint=False)
            pen.flat(S.circle(cx + side * head_r * 0.85, hy - head_r * 0.75, head_r * 0.3), inner)
    elif ears == "pointed":
        for side in (-1, 1):
            tri = [(cx + side * head_r * 0.95, hy - head_r * 0.15), (cx + side * head_r * 0.8, hy - head_r * 1.25),
                   (cx + side * head_r * 0.2, hy - head_r * 0.75)]
            pen.body(S.rounded_polygon(tri, head_r * 0.12), fur, rims=False, glint=False)
            small = [(cx + side * head_r * 0.78, hy - head_r * 0.35), (cx + side * head_r * 0.74, hy - head_r * 0.98),
                     (cx + side * head_r * 0.38, hy - head_r * 0.7)]
            pen.flat(S.rounded_polygon(small, head_r * 0.08), inner)
    elif ears == "long":
        for side in (-1, 1):
            ear = S.rotate(S.ellipse(cx + side * head_r * 0.42, hy - head_r * 1.15, head_r * 0.24, head_r * 0.62),
                           side * 12, cx + side * head_r * 0.42, hy - head_r * 0.6)
            pen.body(ear, fur, rims=False, glint=False)
            pen.flat(S.rotate(S.ellipse(cx + side * head_r * 0.42, hy - head_r * 1.1, head_r * 0.11, head_r * 0.45),
                              side * 12, cx + side * head_r * 0.42, hy - head_r * 0.6), inner)
    elif ears == "antennae":
        for side in (-1, 1):
            line = S.stroke([(cx + side * head_r * 0.3, hy - head_r * 0.8), (cx + side * head_r * 0.55,
                                                                             hy - head_r * 1.3),
                             (cx + side * head_r * 0.8, hy - head_r * 1.45)], head_r * 0.1, closed=False)
            pen.fill(line, St.INK)
            pen.fill(S.circle(cx + side * head_r * 0.82, hy - head_r * 1.45, head_r * 0.16), spec.get("tip", St.INK))
    elif ears == "horn":
        horn = [(cx - head_r * 0.18, hy - head_r * 0.8), (cx, hy - head_r * 1.6), (cx + head_r * 0.18, hy - head_r * 0.8)]
        pen.body(S.rounded_polygon(horn, head_r * 0.05), St.GOLD, rims=False, glint=False)
        for side in (-1, 1):
            tri = [(cx + side * head_r * 0.95, hy - head_r * 0.25), (cx + side * head_r * 0.85, hy - head_r * 1.05),
                   (cx + side * head_r * 0.35, hy - head_r * 0.78)]
            pen.body(S.rounded_polygon(tri, head_r * 0.12), fur, rims=False, glint=False)
    head = S.ellipse(cx, hy, head_r, head_r * 0.92)
    body = pen.body(head, fur, rims=False, glint=False)
    for mark in spec.get("marks", ()):
        kind = mark[0]
        if kind == "patches":
            for side in (-1, 1):
                pen.paint(pen.mask(S.rotate(S.ellipse(cx + side * head_r * 0.36, hy - head_r * 0.05, head_r * 0.26,
                                                      head_r * 0.34), side * -30,
                                            cx + side * head_r * 0.36, hy - head_r * 0.05)) & body, mark[1])
        elif kind == "dots":
            for dx, dy in ((-0.5, -0.45), (0.5, -0.45), (-0.62, 0.2), (0.62, 0.2)):
                pen.paint(pen.mask(S.circle(cx + dx * head_r, hy + dy * head_r, head_r * 0.15)) & body, mark[1])
        elif kind == "stripes":
            for dx in (-0.45, 0.0, 0.45):
                bar = S.rounded_rect(cx + dx * head_r - head_r * 0.08, hy - head_r * 1.0, head_r * 0.16,
                                     head_r * 0.42, head_r * 0.08)
                pen.paint(pen.mask(bar) & body, mark[1])
        elif kind == "bands":
            for dy in (-0.5, 0.55):
                band = S.rect(cx - head_r, hy + dy * head_r - head_r * 0.1, head_r * 2, head_r * 0.2)
                pen.paint(pen.mask(band) & body, mark[1])
        elif kind == "mask":
            pen.paint(pen.mask(S.ellipse(cx, hy + head_r * 0.25, head_r * 0.7, head_r * 0.55)) & body, mark[1])
        elif kind == "belly":
            pen.paint(pen.mask(S.ellipse(cx, hy + head_r * 0.2, head_r * 0.62, head_r * 0.68)) & body, mark[1])
    eye_y = hy - head_r * 0.08
    eye_dx = head_r * 0.36
    eye_r = head_r * spec.get("eye", 0.13)
    if spec.get("big_eyes"):
        for side in (-1, 1):
            pen.body(S.circle(cx + side * eye_dx, eye_y - head_r * 0.35, head_r * 0.3), St.WHITE, rims=False,
                     glint=False, ink=St.dark(fur))
            _eye(pen, cx + side * eye_dx, eye_y - head_r * 0.33, head_r * 0.14)
    else:
        for side in (-1, 1):
            _eye(pen, cx + side * eye_dx, eye_y, eye_r)
    for side in (-1, 1):
        pen.flat(S.ellipse(cx + side * head_r * 0.62, hy + head_r * 0.28, head_r * 0.15, head_r * 0.09),
                 St.PINK, 0.55)
    muzzle = spec.get("muzzle")
    if muzzle:
        pen.flat(S.ellipse(cx, hy + head_r * 0.32, head_r * 0.36, head_r * 0.26), muzzle)
    nose = spec.get("nose", "dot")
    if nose == "dot":
        pen.flat(S.ellipse(cx, hy + head_r * 0.2, head_r * 0.11, head_r * 0.08), St.INK)
    elif nose == "snout":
        pen.body(S.ellipse(cx, hy + head_r * 0.3, head_r * 0.3, head_r * 0.2), St.mix(fur, St.PINK, 0.5),
                 rims=False, glint=False)
        for side in (-1, 1):
            pen.flat(S.ellipse(cx + side * head_r * 0.1, hy + head_r * 0.3, head_r * 0.05, head_r * 0.08), St.INK)
    elif nose == "beak":
        beak = [(cx - head_r * 0.16, hy + head_r * 0.12), (cx + head_r * 0.16, hy + head_r * 0.12),
                (cx, hy + head_r * 0.42)]
        pen.body(S.rounded_polygon(beak, head_r * 0.05), St.ORANGE, rims=False, glint=False)
    if nose != "beak":
        smile = S.Path().arc(cx, hy + head_r * 0.26, head_r * 0.16, 20, 160).done()[0]
        pen.fill(S.stroke(smile, max(1.2, head_r * 0.06), closed=False), St.INK)


HEADS = [
    {"bg": St.SKY, "face": (196, 74, 52), "ears": "antennae", "tip": (196, 74, 52), "muzzle": None},       # ant
    {"bg": St.light(St.GREEN, 0.35), "face": St.RED, "ears": "antennae", "marks": [("dots", St.INK)]},    # ladybird
    {"bg": St.light(St.BLUE, 0.3), "face": St.GOLD, "ears": "antennae", "marks": [("stripes", St.INK)]},  # bee
    {"bg": St.light(St.PINK, 0.3), "face": St.GREEN, "big_eyes": True, "nose": "none"},                   # frog
    {"bg": St.light(St.TEAL, 0.35), "face": St.ORANGE, "ears": "pointed", "muzzle": St.CREAM},             # cat
    {"bg": St.light(St.GOLD, 0.35), "face": St.BROWN, "ears": "round", "muzzle": (232, 200, 160)},        # bear
    {"bg": St.light(St.GREEN, 0.45), "face": St.WHITE, "ears": "round", "ear_inner": St.INK,
     "marks": [("patches", (60, 60, 70))]},                                                              # panda
    {"bg": St.light(St.PURPLE, 0.4), "face": (246, 240, 236), "ears": "long", "ear_inner": St.PINK},      # rabbit
    {"bg": St.light(St.BLUE, 0.45), "face": (240, 120, 40), "ears": "pointed", "ear_inner": St.INK,
     "marks": [("mask", St.WHITE)]},                                                                     # fox
    {"bg": St.light(St.TEAL, 0.5), "face": (255, 170, 190), "ears": "pointed", "nose": "snout"},         # pig
    {"bg": St.light(St.ORANGE, 0.45), "face": (255, 220, 80), "nose": "beak"},                            # chick
    {"bg": St.light(St.SKY, 0.2), "face": (150, 110, 80), "ears": "pointed", "big_eyes": True, "nose": "beak",
     "marks": [("belly", (220, 190, 150))]},                                                              # owl
    {"bg": St.light(St.RED, 0.55), "face": St.GREY, "ears": "big_round", "ear_inner": St.PINK},           # mouse
    {"bg": St.light(St.SKY, 0.4), "face": (60, 70, 100), "nose": "beak", "marks": [("belly", St.WHITE)]},  # penguin
    {"bg": St.light(St.LEAF, 0.5), "face": (170, 176, 186), "ears": "big_round", "ear_inner": St.WHITE,
     "nose": "snout"},                                                                                   # koala
    {"bg": St.light(St.NAVY, 0.5), "face": St.ORANGE, "ears": "round", "marks": [("stripes", St.INK)],
     "muzzle": St.WHITE},                                                                                # tiger
    {"bg": St.light(St.PINK, 0.45), "face": St.WHITE, "ears": "horn"},                                    # unicorn
]
