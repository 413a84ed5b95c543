"""The ant scene's pictures: the ants' walk frames in every colour of the puzzle's colour table, the ant
hole, the ice and wooden covers of picture cells (white, for the covers' tints), the scene's ground,
the mechanic intro pictures, the HUD's boost and prop-slot buttons, and the guide's finger with the
rig that places its tip on the tapped point."""

import math
import os
import re

from .. import icons as I
from .. import shapes as S
from .. import style as St
from .home import finger

HERE = os.path.dirname(os.path.abspath(__file__))
COLOR_TABLE = os.path.join(HERE, "..", "..", "..", "ant_logic", "level", "GlobalColorRegistry.cpp")

# The walk frames: 32 x 32 at 64 per unit (half a unit; the ant's template scales it).
ANT_PIXELS = 32
ANT_FRAMES = 3


def colour_table():
    text = open(COLOR_TABLE, encoding="utf-8").read()
    return [(int(i), (int(r), int(g), int(b))) for i, _name, r, g, b in
            re.findall(r'\{(\d+), "(\w+)", (\d+), (\d+), (\d+)\}', text)]


def ant(pen, w, h, colour, frame):
    """An ant seen from above, head up. Frames swing the two tripods of legs."""
    cx = w / 2
    s = w / 32.0
    ink = St.mix(colour, (30, 16, 10), 0.75)
    swing = (0.0, 1.0, -1.0)[frame]
    legs = []
    for side in (-1, 1):
        for k, (y, reach) in enumerate(((12.5, -4.5), (16.0, 0.0), (19.0, 4.5))):
            phase = swing if (k % 2 == 0) == (side < 0) else -swing
            knee = (cx + side * 6.5 * s, (y + reach * 0.3 + phase * 1.2) * s)
            foot = (cx + side * 11.0 * s, (y + reach + phase * 2.4) * s)
            legs.append(S.stroke([(cx + side * 2.0 * s, y * s), knee, foot], 2.1 * s, closed=False))
    feelers = []
    for side in (-1, 1):
        feelers.append(S.stroke([(cx + side * 1.2 * s, 6.0 * s), (cx + side * 4.0 * s, 2.8 * s),
                                 (cx + side * 6.2 * s, 2.2 * s + swing * 0.4 * s)], 1.4 * s, closed=False))
    for shape in legs + feelers:
        pen.fill(shape, ink)
    body = S.united(S.ellipse(cx, 8.2 * s, 3.9 * s, 3.6 * s), S.ellipse(cx, 15.2 * s, 2.8 * s, 3.6 * s),
                    S.ellipse(cx, 23.0 * s, 5.0 * s, 6.2 * s))
    pen.fill(S.outline(body, 1.3 * s), ink)
    mask = pen.mask(body)
    pen.paint(mask, colour)
    pen.paint(mask - pen.mask(S.move(body, 0.9 * s, -0.9 * s)), St.mix(colour, (30, 16, 10), 0.25))
    pen.fill(S.ellipse(cx - 1.6 * s, 21.0 * s, 1.6 * s, 2.6 * s), St.WHITE, 0.45)
    for side in (-1, 1):
        pen.fill(S.circle(cx + side * 1.9 * s, 7.2 * s, 1.0 * s), St.INK)


def hole(pen, w, h):
    """The nest's entrance: a mound of earth around a dark hole, seen slightly from above."""
    cx, cy = w / 2, h / 2
    mound = S.ellipse(cx, cy + h * 0.04, w * 0.47, h * 0.42)
    pen.fill(S.move(mound, 0, h * 0.05), (60, 35, 15), 0.25)
    pen.body(mound, (196, 150, 100), glint=False, width=2.0)
    for k in range(9):
        a = 2 * math.pi * k / 9 + 0.3
        pen.fill(S.circle(cx + math.cos(a) * w * 0.38, cy + math.sin(a) * h * 0.32, w * 0.03),
                 (170, 122, 78))
    rim = S.ellipse(cx, cy, w * 0.3, h * 0.25)
    pen.fill(S.outline(rim, 2.5), (120, 80, 46))
    pen.fill(rim, (58, 36, 22))
    pen.fill(S.ellipse(cx, cy + h * 0.05, w * 0.22, h * 0.16), (28, 16, 10))


def ice_cover(pen, w, h):
    """An ice cover of a picture cell: white (the cover tints it), frosted edge, shine streaks."""
    shape = S.rounded_rect(0.5, 0.5, w - 1, h - 1, w * 0.16)
    pen.fill(shape, (234, 240, 247))
    pen.paint(pen.mask(shape) - pen.mask(S.rounded_rect(w * 0.12, h * 0.12, w * 0.76, h * 0.76, w * 0.1)), St.WHITE)
    for off in (0.18, 0.42):
        streak = S.polygon([(w * off, h * 0.82), (w * (off + 0.1), h * 0.82), (w * (off + 0.42), h * 0.2),
                            (w * (off + 0.32), h * 0.2)])
        pen.paint(pen.mask(streak) & pen.mask(shape), St.WHITE, 0.9)
    pen.ring(shape, (196, 212, 228), w * 0.03)


def wood_cover(pen, w, h):
    """A wooden cover of a picture cell: light planks (the cover tints them brown) with nails."""
    shape = S.rounded_rect(0.5, 0.5, w - 1, h - 1, w * 0.1)
    pen.fill(shape, (236, 236, 236))
    for k in range(1, 3):
        y = h * k / 3.0
        pen.paint(pen.mask(S.rect(0, y - w * 0.035, w, w * 0.07)) & pen.mask(shape), (170, 170, 170))
    for k in range(3):
        for x in (w * 0.16, w * 0.84):
            pen.fill(S.circle(x, h * (k + 0.5) / 3.0, w * 0.05), (130, 130, 130))
    pen.ring(shape, (150, 150, 150), w * 0.04)


def ground(pen, w, h):
    """The scene's ground behind the picture and boxes: warm sand with soft patches and pebbles."""
    pen.fill(S.rect(0, 0, w, h), (252, 246, 236))
    state = 12345

    def rand():
        nonlocal state
        state = (state * 1103515245 + 12345) % 2147483648
        return state / 2147483648.0

    for _k in range(26):
        x, y, r = rand() * w, rand() * h, 14 + rand() * 30
        pen.fill(S.ellipse(x, y, r, r * 0.7), (240, 228, 206), 0.25)
    for _k in range(60):
        x, y, r = rand() * w, rand() * h, 1.2 + rand() * 2.2
        pen.fill(S.ellipse(x, y, r * 1.3, r), (214, 196, 170), 0.7)


# ----- the mechanic intro pictures: one scene each, 400 x 300 -----

def stage(pen, w, h):
    panel = S.rounded_rect(4, 4, w - 8, h - 8, 28)
    pen.fill(panel, St.light(St.SKY, 0.6))
    pen.paint(pen.mask(panel) & pen.mask(S.rect(0, h * 0.68, w, h)), St.light(St.WOOD, 0.55))


def cell_grid(pen, x, y, cols, rows, cell, colours, cover=None):
    for j in range(rows):
        for i in range(cols):
            c = colours[(i + j) % len(colours)]
            box = S.rounded_rect(x + i * cell + 2, y + j * cell + 2, cell - 4, cell - 4, cell * 0.18)
            pen.body(box, c, glint=False, width=1.6)
            if cover:
                cover(i, j, x + i * cell, y + j * cell, cell)


def arrow(pen, x0, y0, x1, y1, colour=St.GREEN, width=14):
    d = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / d, (y1 - y0) / d
    bx, by = x1 - ux * width * 1.4, y1 - uy * width * 1.4
    shaft = S.stroke([(x0, y0), (bx, by)], width, closed=False)
    head = S.polygon([(x1, y1), (bx - uy * width * 1.1, by + ux * width * 1.1),
                      (bx + uy * width * 1.1, by - ux * width * 1.1)])
    shape = S.united(shaft, head)
    pen.outline(shape, St.dark(colour), 3)
    pen.fill(shape, colour)


def question(pen, w, h):
    I.crate(pen, w * 0.5, h * 0.58, w * 0.4, St.GREY)
    I.label(pen, "?", w * 0.5, h * 0.58, h * 0.28, St.WHITE, St.INK)


def connect(pen, w, h):
    I.crate(pen, w * 0.3, h * 0.58, w * 0.3, St.BLUE)
    I.crate(pen, w * 0.7, h * 0.58, w * 0.3, St.RED)
    band = S.rounded_rect(w * 0.38, h * 0.54, w * 0.24, h * 0.08, h * 0.04)
    pen.body(band, St.GOLD, glint=False, width=2.5)
    for k in range(3):
        pen.fill(S.circle(w * (0.43 + 0.07 * k), h * 0.58, 5), St.dark(St.GOLD))


def lock_and_key(pen, w, h):
    I.crate(pen, w * 0.38, h * 0.6, w * 0.36, St.GREEN)
    I.lock(pen, w * 0.38, h * 0.52, w * 0.2, St.GOLD)
    I.key(pen, w * 0.74, h * 0.42, w * 0.26, St.GOLD)
    arrow(pen, w * 0.7, h * 0.58, w * 0.56, h * 0.6, St.GOLD, 8)


def ice(pen, w, h):
    colours = (St.BLUE, St.PINK, St.GREEN)

    def cover(i, j, x, y, c):
        if (i + j) % 2 == 0:
            frost = S.rounded_rect(x + 1, y + 1, c - 2, c - 2, c * 0.18)
            pen.fill(frost, (210, 238, 255), 0.8)
            pen.fill(S.polygon([(x + c * 0.2, y + c * 0.8), (x + c * 0.35, y + c * 0.8), (x + c * 0.8, y + c * 0.2),
                                (x + c * 0.65, y + c * 0.2)]), St.WHITE, 0.9)

    cell_grid(pen, w * 0.2, h * 0.16, 4, 3, w * 0.15, colours, cover)


def hidden(pen, w, h):
    colours = (St.ORANGE, St.TEAL)

    def cover(i, j, x, y, c):
        if (i * 3 + j) % 3 == 1:
            pen.body(S.rounded_rect(x + 2, y + 2, c - 4, c - 4, c * 0.18), St.GREY, glint=False, width=1.6)
            I.label(pen, "?", x + c / 2, y + c / 2, c * 0.42, St.WHITE, St.INK)

    cell_grid(pen, w * 0.2, h * 0.16, 4, 3, w * 0.15, colours, cover)


def hammer(pen, cx, cy, size):
    s = size
    handle = S.rotate(S.rounded_rect(cx - s * 0.05, cy - s * 0.1, s * 0.1, s * 0.6, s * 0.04), -35, cx, cy)
    pen.body(handle, St.WOOD, rims=False, glint=False)
    head = S.rotate(S.rounded_rect(cx - s * 0.28, cy - s * 0.3, s * 0.56, s * 0.22, s * 0.05), -35, cx, cy)
    pen.body(head, St.SILVER)


def wood_and_hammer(pen, w, h):
    def cover(i, j, x, y, c):
        if j == 1:
            board = S.rounded_rect(x + 1, y + 1, c - 2, c - 2, c * 0.1)
            pen.body(board, St.WOOD, glint=False, width=1.6)
            pen.fill(S.rect(x + 2, y + c * 0.48, c - 4, 2), St.dark(St.WOOD))

    cell_grid(pen, w * 0.14, h * 0.2, 4, 3, w * 0.13, (St.PURPLE, St.GOLD), cover)
    hammer(pen, w * 0.8, h * 0.46, w * 0.3)


def big_block(pen, w, h):
    cell_grid(pen, w * 0.18, h * 0.18, 4, 3, w * 0.13, (St.TEAL, St.LEAF))
    big = S.rounded_rect(w * 0.31 + 2, h * 0.18 + w * 0.13 * 0.5, w * 0.26 - 4, w * 0.26 - 4, 12)
    pen.body(big, St.RED, width=2.5)


def pipe(pen, w, h):
    body = S.united(S.rounded_rect(w * 0.16, h * 0.3, w * 0.2, h * 0.5, 12),
                    S.rounded_rect(w * 0.12, h * 0.26, w * 0.28, h * 0.12, 8))
    pen.body(body, St.LEAF)
    for k, c in enumerate((St.BLUE, St.ORANGE, St.PINK)):
        I.crate(pen, w * (0.52 + 0.16 * k), h * 0.66, w * 0.14, c)
    arrow(pen, w * 0.38, h * 0.5, w * 0.5, h * 0.5, St.GOLD, 9)


def cave(pen, w, h):
    rock = S.Path().move(w * 0.12, h * 0.8).cubic(w * 0.12, h * 0.1, w * 0.88, h * 0.1, w * 0.88, h * 0.8).done()
    pen.body(rock, St.GREY, glint=False)
    mouth = S.Path().move(w * 0.3, h * 0.8).cubic(w * 0.3, h * 0.35, w * 0.7, h * 0.35, w * 0.7, h * 0.8).done()
    pen.fill(mouth, (50, 44, 50))
    I.crate(pen, w * 0.5, h * 0.7, w * 0.18, St.GOLD)


def frozen(pen, w, h):
    I.crate(pen, w * 0.5, h * 0.58, w * 0.34, St.ORANGE)
    cube = S.rounded_rect(w * 0.28, h * 0.3, w * 0.44, h * 0.5, 18)
    pen.fill(cube, (200, 235, 255), 0.6)
    pen.ring(cube, (140, 200, 240), 3)
    pen.fill(S.polygon([(w * 0.34, h * 0.72), (w * 0.4, h * 0.72), (w * 0.52, h * 0.36), (w * 0.46, h * 0.36)]),
             St.WHITE, 0.85)


def switch(pen, w, h):
    I.crate(pen, w * 0.5, h * 0.58, w * 0.36, St.BLUE)
    half = S.rounded_rect(w * 0.5, h * 0.58 - w * 0.36 * 0.38, w * 0.18, w * 0.36 * 0.76, 14)
    pen.fill(half, St.RED, 0.95)
    arrow(pen, w * 0.24, h * 0.24, w * 0.44, h * 0.24, St.GREEN, 9)
    arrow(pen, w * 0.76, h * 0.24, w * 0.56, h * 0.24, St.GREEN, 9)


def swap(pen, w, h):
    I.crate(pen, w * 0.28, h * 0.62, w * 0.28, St.PINK)
    I.crate(pen, w * 0.72, h * 0.62, w * 0.28, St.TEAL)
    top = S.Path().arc(w * 0.5, h * 0.62, w * 0.22, 200, 340).done()[0]
    pen.fill(S.stroke(top, 10, closed=False), St.GOLD)
    arrow(pen, w * 0.6, h * 0.4, w * 0.7, h * 0.48, St.GOLD, 10)
    arrow(pen, w * 0.4, h * 0.4, w * 0.3, h * 0.48, St.GOLD, 10)


def clamp(pen, w, h):
    for k in range(5):
        slot = S.rounded_rect(w * (0.1 + 0.16 * k), h * 0.58, w * 0.14, h * 0.2, 8)
        pen.body(slot, St.light(St.WOOD, 0.2), glint=False, width=2)
    chain = S.stroke([(w * 0.08, h * 0.52), (w * 0.92, h * 0.52)], 8, closed=False)
    pen.fill(chain, St.GREY)
    for side in (-1, 1):
        blade = S.rotate(S.rounded_polygon([(w * 0.5, h * 0.24), (w * 0.56, h * 0.5), (w * 0.5, h * 0.56),
                                            (w * 0.44, h * 0.5)], 4), side * 25, w * 0.5, h * 0.5)
        pen.body(blade, St.SILVER)
    pen.body(S.circle(w * 0.5, h * 0.42, 8), St.RED, rims=False, glint=False)


def cursed(pen, w, h):
    aura = S.circle(w * 0.5, h * 0.55, w * 0.24)
    pen.fill(aura, St.PURPLE, 0.35)
    I.crate(pen, w * 0.5, h * 0.58, w * 0.34, St.dark(St.PURPLE, 0.05))
    for k in range(3):
        a = math.radians(-150 + 60 * k)
        pen.fill(S.star(w * 0.5 + math.cos(a) * w * 0.3, h * 0.52 + math.sin(a) * w * 0.2, 12, 5),
                 St.light(St.PURPLE, 0.5))


INTROS = (
    ("01QuestionBox", question), ("02ConnectBox", connect), ("03LockAndKey", lock_and_key), ("04Ice", ice),
    ("05HiddenPixel", hidden), ("06WoodAndHammer", wood_and_hammer), ("07BigBlock", big_block), ("08Pipe", pipe),
    ("09Cave", cave), ("10FrozenBox", frozen), ("11SwitchBox", switch), ("12SwapBox", swap), ("13Clamp", clamp),
    ("14CursedBox", cursed),
)


def intro(scene):
    def drawing(pen, w, h):
        pen.unit = 120
        stage(pen, w, h)
        scene(pen, w, h)

    return drawing


# ----- the HUD -----

def boost(on):
    def drawing(pen, w, h):
        # White, so that the button's tint colours it.
        pen.unit = h
        shape = S.rounded_rect(2, 2, w - 4, h - 4, h * 0.3)
        pen.fill(shape, (196, 200, 206) if not on else (226, 232, 238))
        pen.paint(pen.mask(shape) - pen.mask(S.move(shape, 0, -h * 0.1)), (150, 156, 166) if not on else
                  (180, 188, 198))
        pen.fill(S.rounded_rect(h * 0.3, h * 0.12, w - h * 0.6, h * 0.18, h * 0.09), St.WHITE, 0.6)
        if on:
            pen.ring(shape, St.WHITE, 3)

    return drawing


def note(pen, cx, cy, s, colour):
    heads = S.united(S.rotate(S.ellipse(cx - s * 0.2, cy + s * 0.26, s * 0.13, s * 0.1), -20, cx - s * 0.2,
                              cy + s * 0.26),
                     S.rotate(S.ellipse(cx + s * 0.2, cy + s * 0.18, s * 0.13, s * 0.1), -20, cx + s * 0.2,
                              cy + s * 0.18))
    stems = S.united(S.rect(cx - s * 0.1, cy - s * 0.3, s * 0.06, s * 0.56),
                     S.rect(cx + s * 0.3, cy - s * 0.38, s * 0.06, s * 0.56),
                     S.polygon([(cx - s * 0.1, cy - s * 0.3), (cx + s * 0.36, cy - s * 0.38),
                                (cx + s * 0.36, cy - s * 0.24), (cx - s * 0.1, cy - s * 0.16)]))
    pen.fill(S.united(heads, stems), colour)


def speaker(pen, cx, cy, s, colour):
    body = S.polygon([(cx - s * 0.36, cy - s * 0.12), (cx - s * 0.2, cy - s * 0.12), (cx + s * 0.02, cy - s * 0.34),
                      (cx + s * 0.02, cy + s * 0.34), (cx - s * 0.2, cy + s * 0.12), (cx - s * 0.36, cy + s * 0.12)])
    pen.fill(body, colour)
    for r in (0.2, 0.34):
        wave = S.Path().arc(cx + s * 0.04, cy, s * r, -45, 45).done()[0]
        pen.fill(S.stroke(wave, s * 0.06, closed=False), colour)


def phone(pen, cx, cy, s, colour):
    pen.fill(S.rounded_rect(cx - s * 0.16, cy - s * 0.3, s * 0.32, s * 0.6, s * 0.06), colour)
    pen.fill(S.rounded_rect(cx - s * 0.11, cy - s * 0.22, s * 0.22, s * 0.4, s * 0.02), (210, 214, 220))
    for side in (-1, 1):
        for k in range(2):
            x = cx + side * s * (0.26 + 0.09 * k)
            pen.fill(S.stroke([(x, cy - s * 0.14), (x + side * s * 0.04, cy), (x, cy + s * 0.14)], s * 0.04,
                              closed=False), colour)


def switch_button(glyph, on):
    def drawing(pen, w, h):
        # White, so that the pause panel's tint colours the button; the mark is dark grey.
        pen.unit = w
        r = w * 0.44
        pen.fill(S.circle(w / 2, h / 2 + 3, r), (150, 156, 166))
        pen.fill(S.circle(w / 2, h / 2, r), (236, 238, 242) if on else (200, 204, 210))
        pen.fill(S.ellipse(w / 2, h / 2 - r * 0.5, r * 0.6, r * 0.25), St.WHITE, 0.7)
        mark = (70, 80, 96) if on else (120, 126, 136)
        glyph(pen, w / 2, h / 2, w * 0.62, mark)
        if not on:
            slash = S.stroke([(w * 0.28, h * 0.28), (w * 0.72, h * 0.72)], w * 0.08, closed=False)
            pen.fill(S.outline(slash, w * 0.03), (236, 238, 242))
            pen.fill(slash, (200, 60, 60))

    return drawing


def finger_rig():
    """The guide's rig: one slot on a bone 30 units under the root, where the guide puts the tapped
    point (the finger is placed 30 above it); the finger's sprite has its pivot at the fingertip."""
    return {"bones": [{"name": "root"}, {"name": "finger", "parent": "root", "x": 0, "y": -30}],
            "slots": [{"name": "finger", "bone": "finger", "attachment": "finger"}],
            "bounds": {"x": -40, "y": -130, "width": 120, "height": 120},
            "animations": {"animation": {"duration": 1.0}, "idle": {"duration": 1.0}}}


def draw(book):
    for cid, colour in colour_table():
        for frame in range(ANT_FRAMES):
            name = "ant_%d_%02d" % (cid, frame)
            book.sprite("Ant/Sprite/Anim/" + name,
                        I.picture(ANT_PIXELS, ANT_PIXELS, lambda pen, w, h, c=colour, f=frame: ant(pen, w, h, c, f)),
                        name, pixels_per_unit=64)
    book.sprite("AntScene/Sprites/ant_bg", I.picture(360, 640, ground, bleed=True), "ant_bg", pixels_per_unit=50)
    atlas = book.atlas("SpriteAtlas/AntAtlas", pixels_per_unit=60)
    atlas.add("AntHole", I.picture(128, 96, hole))  # at the atlas's 60 per unit: 2.1 units across
    atlas.add("AntPixelIce", I.picture(32, 32, ice_cover, border=(7, 7, 7, 7)))
    atlas.add("AntPixelWooden", I.picture(32, 32, wood_cover, border=(7, 7, 7, 7)))
    for name, scene in INTROS:
        book.sprite("Ant/Ui/" + name, I.picture(400, 300, intro(scene)), name)
    hud = book.atlas("SpriteAtlas/GameAtlas")
    # The HUD's top buttons: white, so that each button's own tint colours it.
    def round_hud(pen, w, h):
        pen.unit = w
        r = w * 0.44
        pen.fill(S.circle(w / 2, h / 2 + 4, r), (150, 156, 166))
        pen.fill(S.outline(S.circle(w / 2, h / 2, r), 1.5), (120, 126, 136))
        pen.fill(S.circle(w / 2, h / 2, r), (232, 236, 240))
        pen.paint(pen.mask(S.circle(w / 2, h / 2, r)) - pen.mask(S.circle(w / 2, h / 2 - r * 0.12, r)),
                  (200, 206, 214))
        pen.fill(S.ellipse(w / 2, h / 2 - r * 0.52, r * 0.6, r * 0.24), St.WHITE, 0.8)

    hud.add("Hud_Round", I.picture(90, 90, round_hud))
    hud.add("Hud_Pill", I.picture(180, 80, boost(True)))
    hud.add("speed2x_on", I.picture(120, 80, boost(True)))
    hud.add("speed2x_off", I.picture(120, 80, boost(False)))

    def skill_slot(pen, w, h):
        pen.unit = w
        pen.body(S.circle(w / 2, h / 2, w * 0.46), St.CREAM, glint=False, ink=St.mix(St.BROWN, St.WHITE, 0.2))
        pen.fill(S.circle(w / 2, h / 2 + 3, w * 0.38), St.mix(St.CREAM, St.BROWN, 0.2))
        pen.fill(S.circle(w / 2, h / 2, w * 0.38), St.WHITE)

    hud.add("Skill_Slot", I.picture(140, 140, skill_slot))
    for name, glyph in (("music", note), ("sound", speaker), ("shake", phone)):
        for on in (True, False):
            hud.add("btn_%s_%s" % (name, "on" if on else "off"), I.picture(110, 110, switch_button(glyph, on)))
    tip = I.picture(120, 120, lambda pen, w, h: finger(pen, w * 0.5, h * 0.5, w * 0.9, -20.0),
                    pivot=(0.30, 0.12))
    book.skeleton("GuideFinger", "finger", tip)
    book.document("Spine/GuideFinger", finger_rig())
