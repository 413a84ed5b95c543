"""The shared item atlas "ImgAtlas": currencies, lives, the props and their timed forms, card packs,
player heads, the count badges and the collect task's items. Item icons are 100 x 100 (their native
size: the reward cells, the wheel and the prop flight size them by it)."""

import math

from .. import faces
from .. import icons as I
from .. import shapes as S
from .. import style as St

ITEM = 100


def add_slot(pen, cx, cy, size):
    """The add-slot prop: the slot bar with a fresh slot and a plus."""
    s = size
    tray = S.rounded_rect(cx - s * 0.46, cy - s * 0.2, s * 0.92, s * 0.44, s * 0.1)
    pen.shadow(tray)
    pen.body(tray, St.WOOD, glint=False)
    for k in range(3):
        x = cx - s * 0.36 + k * s * 0.26
        pen.flat(S.rounded_rect(x, cy - s * 0.12, s * 0.2, s * 0.28, s * 0.05), St.dark(St.WOOD, 0.15))
    I.crate(pen, cx - s * 0.26, cy - s * 0.02, s * 0.18, St.BLUE)
    I.crate(pen, cx, cy - s * 0.02, s * 0.18, St.RED)
    badge = S.circle(cx + s * 0.26, cy - s * 0.2, s * 0.2)
    pen.body(badge, St.GREEN, glint=False)
    I.plus(pen, cx + s * 0.26, cy - s * 0.2, s * 0.22, St.WHITE)


def pick_box(pen, cx, cy, size):
    """The pick-a-box prop: a claw lifting a box out of its column."""
    s = size
    I.crate(pen, cx, cy + s * 0.14, s * 0.56, St.PURPLE)
    rope = S.rect(cx - s * 0.03, cy - s * 0.48, s * 0.06, s * 0.22)
    pen.body(rope, St.GREY, rims=False, glint=False)
    hook = S.rounded_rect(cx - s * 0.2, cy - s * 0.3, s * 0.4, s * 0.1, s * 0.04)
    pen.body(hook, St.SILVER, rims=False, glint=False)
    for side in (-1, 1):
        arm = S.stroke([(cx + side * s * 0.17, cy - s * 0.24), (cx + side * s * 0.3, cy - s * 0.05),
                        (cx + side * s * 0.25, cy + s * 0.06)], s * 0.07, closed=False)
        pen.body(arm, St.SILVER, rims=False, glint=False)
    arrow = S.rounded_polygon([(cx + s * 0.36, cy - s * 0.44), (cx + s * 0.48, cy - s * 0.26),
                               (cx + s * 0.24, cy - s * 0.26)], s * 0.03)
    pen.body(arrow, St.GREEN, rims=False, glint=False)


def vacuum(pen, cx, cy, size):
    """The vacuum prop: a canister vacuum, its hose and a wide floor nozzle sucking up dust."""
    s = size
    hose = S.stroke(S.Path().move(cx - s * 0.02, cy - s * 0.02).cubic(cx - s * 0.2, cy - s * 0.3, cx - s * 0.46,
                                                                     cy - s * 0.1, cx - s * 0.3, cy + s * 0.2)
                    .done()[0], s * 0.08, closed=False)
    pen.body(hose, St.GREY, rims=False, glint=False)
    nozzle = S.rounded_rect(cx - s * 0.48, cy + s * 0.2, s * 0.34, s * 0.12, s * 0.05)
    pen.body(nozzle, St.NAVY, glint=False)
    can = S.rounded_rect(cx - s * 0.08, cy - s * 0.22, s * 0.54, s * 0.46, s * 0.2)
    pen.shadow(can)
    pen.body(can, St.RED)
    window = S.circle(cx + s * 0.2, cy + s * 0.01, s * 0.12)
    pen.body(window, St.light(St.SKY, 0.3), rims=False, glint=False)
    for side in (-1, 1):
        pen.body(S.circle(cx + s * 0.19 + side * s * 0.17, cy + s * 0.26, s * 0.07), St.INK, rims=False,
                 glint=False, ink=St.INK)
    handle = S.stroke(S.Path().arc(cx + s * 0.19, cy - s * 0.22, s * 0.14, 180, 360).done()[0], s * 0.06,
                      closed=False)
    pen.body(handle, St.NAVY, rims=False, glint=False)
    for k in range(3):
        pen.fill(S.circle(cx - s * 0.42 + k * s * 0.11, cy + s * 0.43 - (k % 2) * s * 0.05, s * 0.035), St.GOLD)


def magnet(pen, cx, cy, size):
    """A horseshoe magnet pulling (the table's magnet prop)."""
    s = size
    arc = S.Path().arc(cx, cy - s * 0.02, s * 0.3, 180, 360).done()[0]
    arc = [(cx - s * 0.3, cy + s * 0.3)] + arc + [(cx + s * 0.3, cy + s * 0.3)]
    horseshoe = S.stroke(arc, s * 0.2, closed=False, joins=True)
    pen.shadow(horseshoe)
    pen.body(horseshoe, St.RED, glint=False)
    for side in (-1, 1):
        tip = S.rounded_rect(cx + side * s * 0.3 - s * 0.11, cy + s * 0.22, s * 0.22, s * 0.16, s * 0.03)
        pen.body(tip, St.SILVER, rims=False, glint=False)
    for k in range(3):
        x = cx + (k - 1) * s * 0.16
        pen.fill(S.stroke([(x, cy + s * 0.46), (x, cy + s * 0.5)], s * 0.04, closed=False), St.GOLD)


def timed(draw):
    """A prop's timed form: the prop with a clock badge."""

    def drawing(pen, cx, cy, size):
        draw(pen, cx - size * 0.04, cy + size * 0.02, size * 0.88)
        I.clock(pen, cx + size * 0.3, cy + size * 0.3, size * 0.36)

    return drawing


def planet(pen, cx, cy, size):
    r = size * 0.34
    ring = S.rotate(S.ellipse(cx, cy, r * 1.55, r * 0.42), -18, cx, cy)
    back = pen.mask(ring) - pen.mask(S.rotate(S.ellipse(cx, cy, r * 1.2, r * 0.22), -18, cx, cy))
    pen.paint(pen.mask(S.outline(ring, pen.line)) - pen.mask(S.circle(cx, cy, r)), St.dark(St.GOLD))
    pen.paint(back, St.GOLD)
    pen.body(S.circle(cx, cy, r), St.PURPLE)
    front = back - pen.mask(S.rect(cx - r * 2, cy - r * 2, r * 4, r * 2 + r * 0.05))
    pen.paint(front, St.GOLD)


def card(pen, cx, cy, w, colour, stars=0):
    h = w * 1.35
    c = S.rounded_rect(cx - w / 2, cy - h / 2, w, h, w * 0.12)
    pen.shadow(c)
    pen.body(c, colour, glint=False)
    pen.flat(S.rounded_rect(cx - w * 0.36, cy - h * 0.38, w * 0.72, h * 0.5, w * 0.08), St.light(colour, 0.6))
    I.star(pen, cx, cy - h * 0.13, w * 0.42)
    for k in range(stars):
        x = cx + (k - (stars - 1) / 2) * w * 0.17
        st = S.star(x, cy + h * 0.3, w * 0.09, w * 0.04)
        pen.flat(st, St.GOLD)


def card_pack(level):
    colours = [St.GREEN, St.BLUE, St.PURPLE, St.ORANGE, St.RED]

    def drawing(pen, cx, cy, size):
        pen.unit = size
        colour = colours[level - 1]
        card(pen, cx - size * 0.14, cy, size * 0.44, St.light(colour, 0.35))
        card(pen, cx + size * 0.08, cy + size * 0.02, size * 0.48, colour, level)

    return drawing


def badge_medal(pen, cx, cy, size):
    for side in (-1, 1):
        tail = [(cx + side * size * 0.05, cy), (cx + side * size * 0.3, cy + size * 0.46),
                (cx + side * size * 0.17, cy + size * 0.4), (cx + side * size * 0.06, cy + size * 0.5)]
        pen.body(S.polygon(tail), St.BLUE if side < 0 else St.RED, rims=False, glint=False)
    pen.body(S.circle(cx, cy - size * 0.08, size * 0.34), St.GOLD)
    card(pen, cx, cy - size * 0.08, size * 0.26, St.PURPLE)


def heart_infinite(pen, cx, cy, size):
    I.heart(pen, cx, cy, size)
    I.infinity(pen, cx, cy + size * 0.02, size * 0.52)


def task_leaf(pen, cx, cy, size):
    """The collect task's default item: a green leaf."""
    s = size
    leaf = S.Path().move(cx - s * 0.38, cy + s * 0.36).cubic(cx - s * 0.42, cy - s * 0.2, cx + s * 0.05,
                                                            cy - s * 0.44, cx + s * 0.42, cy - s * 0.4)
    leaf.cubic(cx + s * 0.42, cy + s * 0.05, cx + s * 0.05, cy + s * 0.42, cx - s * 0.38, cy + s * 0.36)
    shape = leaf.done()
    pen.shadow(shape)
    pen.body(shape, St.LEAF)
    vein = S.stroke([(cx - s * 0.34, cy + s * 0.32), (cx + s * 0.3, cy - s * 0.3)], s * 0.04, closed=False)
    pen.fill(vein, St.dark(St.LEAF, 0.1))


def icon(draw, size=ITEM):
    return I.picture(size, size, lambda pen, w, h: draw(pen, w / 2, h / 2, w * 0.9))


def head(spec):
    return I.picture(ITEM, ITEM, lambda pen, w, h: faces.face(pen, w / 2, h / 2, w, spec))


def tape(colour):
    return I.picture(110, 36, lambda pen, w, h: I.ribbon_badge(pen, 0, 0, w, h, colour))


def draw(book):
    atlas = book.atlas("SpriteAtlas/ImgAtlas")
    atlas.add("icon_gold", icon(I.coin))
    atlas.add("Items_99991", icon(lambda pen, x, y, s: I.coin_pile(pen, x, y, s)))
    atlas.add("Items_99992", icon(I.star))
    atlas.add("Items_99993", icon(heart_infinite))
    atlas.add("Items_99994", icon(I.flower))
    atlas.add("Items_99995", icon(I.heart))
    atlas.add("life", icon(I.heart))
    atlas.add("life_infinite", icon(heart_infinite))
    atlas.add("Items_10011", icon(add_slot))
    atlas.add("Items_10012", icon(pick_box))
    atlas.add("Items_10013", icon(vacuum))
    atlas.add("Items_10014", icon(magnet))
    for base, draw_prop in ((20011, add_slot), (20012, pick_box), (20013, vacuum)):
        atlas.add("Items_%d" % base, icon(timed(draw_prop)))
        atlas.alias("Items_%d" % (base + 100), "Items_%d" % base)
    atlas.add("Items_22222", icon(timed(I.tulip)))
    atlas.add("Items_40000", icon(planet))
    atlas.add("Items_500000", icon(badge_medal))
    for level in range(1, 6):
        atlas.add("Items_%d" % (500000 + level), icon(card_pack(level)))
    atlas.add("Items_501000", icon(lambda pen, x, y, s: card(pen, x, y, s * 0.6, St.TEAL)))
    for k, spec in enumerate(faces.HEADS):
        atlas.add("Head_%d" % k, head(spec))
    atlas.alias("Items_60015", "Head_15")
    atlas.alias("Items_60016", "Head_16")
    atlas.add("tape_101", tape(St.ORANGE))
    atlas.add("tape_102", tape(St.PURPLE))
    atlas.add("tape_103", tape(St.BLUE))
    atlas.add("Task_Default", icon(task_leaf))
    atlas.add("Task_Flower", icon(I.tulip))
    # The prop dialogs' big logos.
    for prop, draw_prop in ((10011, add_slot), (10012, pick_box), (10013, vacuum)):
        name = "skillLogo%d" % prop
        book.sprite("Sprites/SkillLogo/" + name, icon(draw_prop, 200), name)
