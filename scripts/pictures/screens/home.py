"""The home screen's atlas "HomeAtlas": the fixed bar's buttons and counters, the Play button in each
difficulty (narrow while the bar morphs, wide at rest, and its badge), the page tabs and the guidance's
bubble and finger."""

import math

from .. import icons as I
from .. import shapes as S
from .. import style as St

# Difficulty colours: normal, hard, very hard, and the spare fourth (locked).
PLAY_COLOURS = (St.GREEN, St.ORANGE, St.PURPLE, St.GREY)


def play_button(colour, w, h):
    def drawing(pen, pw, ph):
        pen.unit = ph
        I.button(pen, 0, 0, pw, ph, colour, radius=ph * 0.38)

    return I.picture(w, h, drawing)


def flame(pen, cx, cy, size, colour=St.ORANGE):
    s = size
    outer = S.Path().move(cx, cy - s * 0.48).cubic(cx + s * 0.12, cy - s * 0.22, cx + s * 0.42, cy - s * 0.12,
                                                  cx + s * 0.36, cy + s * 0.16)
    outer.cubic(cx + s * 0.3, cy + s * 0.44, cx - s * 0.3, cy + s * 0.48, cx - s * 0.36, cy + s * 0.16)
    outer.cubic(cx - s * 0.4, cy - s * 0.06, cx - s * 0.22, cy - s * 0.12, cx - s * 0.14, cy - s * 0.28)
    outer.quad(cx - s * 0.04, cy - s * 0.12, cx, cy - s * 0.48)
    shape = outer.done()
    pen.body(shape, colour, glint=False)
    inner = S.scale(shape, 0.5, 0.5, cx, cy + s * 0.3)
    pen.flat(inner, St.GOLD)


def skull(pen, cx, cy, size):
    s = size
    head = S.united(S.circle(cx, cy - s * 0.06, s * 0.36), S.rounded_rect(cx - s * 0.22, cy + s * 0.1, s * 0.44,
                                                                          s * 0.3, s * 0.08))
    pen.body(head, St.PAPER, glint=False, ink=St.INK)
    for side in (-1, 1):
        pen.flat(S.ellipse(cx + side * s * 0.14, cy - s * 0.04, s * 0.1, s * 0.12), St.INK)
    pen.flat(S.polygon([(cx, cy + s * 0.08), (cx - s * 0.05, cy + s * 0.17), (cx + s * 0.05, cy + s * 0.17)]),
             St.INK)
    for k in (-1, 0, 1):
        pen.flat(S.rect(cx + k * s * 0.1 - s * 0.015, cy + s * 0.26, s * 0.03, s * 0.12), St.INK)


def play_icon(kind):
    def drawing(pen, w, h):
        if kind == 0:
            pen.body(S.circle(w / 2, h / 2, w * 0.44), St.GREEN, glint=False)
            I.play_triangle(pen, w / 2 + w * 0.03, h / 2, w * 0.48, St.WHITE)
        elif kind == 1:
            flame(pen, w / 2, h / 2, w * 0.92)
        else:
            skull(pen, w / 2, h / 2, w * 0.92)

    return I.picture(64, 64, drawing)


def brush(pen, cx, cy, size):
    """A paint brush leaning right, for the decorate buttons."""
    s = size
    handle = S.rotate(S.rounded_rect(cx - s * 0.07, cy - s * 0.05, s * 0.14, s * 0.52, s * 0.07), 35, cx, cy)
    pen.body(handle, St.WOOD, rims=False, glint=False)
    ferrule = S.rotate(S.rect(cx - s * 0.11, cy - s * 0.17, s * 0.22, s * 0.14), 35, cx, cy)
    pen.body(ferrule, St.SILVER, rims=False, glint=False)
    tip = S.Path().move(cx - s * 0.11, cy - s * 0.17).quad(cx - s * 0.14, cy - s * 0.36, cx, cy - s * 0.48)
    tip.quad(cx + s * 0.14, cy - s * 0.36, cx + s * 0.11, cy - s * 0.17)
    pen.body(S.rotate(tip.done(), 35, cx, cy), St.PINK, rims=False)


def house(pen, cx, cy, size, wall=St.CREAM, roof=St.RED):
    s = size
    body = S.rounded_rect(cx - s * 0.32, cy - s * 0.06, s * 0.64, s * 0.46, s * 0.05)
    pen.body(body, wall, glint=False)
    door = S.rounded_rect(cx - s * 0.09, cy + s * 0.12, s * 0.18, s * 0.28, s * 0.05)
    pen.flat(door, St.WOOD)
    top = S.rounded_polygon([(cx - s * 0.46, cy - s * 0.02), (cx, cy - s * 0.44), (cx + s * 0.46, cy - s * 0.02)],
                            s * 0.06)
    pen.body(top, roof, glint=False)


def cart(pen, cx, cy, size):
    """The shop tab: a paper shopping bag with a coin."""
    s = size
    bag = S.rounded_polygon([(cx - s * 0.36, cy - s * 0.16), (cx + s * 0.36, cy - s * 0.16),
                             (cx + s * 0.42, cy + s * 0.42), (cx - s * 0.42, cy + s * 0.42)], s * 0.06)
    handle = S.stroke(S.Path().arc(cx, cy - s * 0.16, s * 0.2, 180, 360).done()[0], s * 0.07, closed=False)
    pen.body(handle, St.dark(St.ORANGE, 0.05), rims=False, glint=False)
    pen.body(bag, St.ORANGE)
    I.coin(pen, cx, cy + s * 0.14, s * 0.4)


def map_pin(pen, cx, cy, size):
    """The areas tab: a folded map with a pin."""
    s = size
    panels = [[(cx - s * 0.44, cy - s * 0.26), (cx - s * 0.14, cy - s * 0.34), (cx - s * 0.14, cy + s * 0.34),
               (cx - s * 0.44, cy + s * 0.42)],
              [(cx - s * 0.14, cy - s * 0.34), (cx + s * 0.16, cy - s * 0.26), (cx + s * 0.16, cy + s * 0.42),
               (cx - s * 0.14, cy + s * 0.34)],
              [(cx + s * 0.16, cy - s * 0.26), (cx + s * 0.44, cy - s * 0.34), (cx + s * 0.44, cy + s * 0.34),
               (cx + s * 0.16, cy + s * 0.42)]]
    whole = S.united(*[S.polygon(p) for p in panels])
    pen.outline(whole, St.dark(St.LEAF))
    for k, p in enumerate(panels):
        pen.flat(S.polygon(p), St.light(St.LEAF, 0.35) if k != 1 else St.light(St.LEAF, 0.15))
    pen.flat(S.stroke([(cx - s * 0.36, cy + s * 0.1), (cx - s * 0.1, cy), (cx + s * 0.2, cy + s * 0.15)], s * 0.04,
                      closed=False), St.light(St.BLUE, 0.3))
    pin = S.Path().move(cx + s * 0.12, cy + s * 0.12).cubic(cx - s * 0.08, cy - s * 0.08, cx - s * 0.06,
                                                          cy - s * 0.42, cx + s * 0.12, cy - s * 0.42)
    pin.cubic(cx + s * 0.3, cy - s * 0.42, cx + s * 0.32, cy - s * 0.08, cx + s * 0.12, cy + s * 0.12)
    pen.body(pin.done(), St.RED, glint=False)
    pen.flat(S.circle(cx + s * 0.12, cy - s * 0.24, s * 0.07), St.WHITE)


def trophy(pen, cx, cy, size):
    s = size
    for side in (-1, 1):
        ear = S.stroke(S.Path().arc(cx + side * s * 0.27, cy - s * 0.18, s * 0.13, -90 + side * 90 - 90,
                                    90 + side * 90 - 90).done()[0], s * 0.07, closed=False)
        pen.body(ear, St.GOLD, rims=False, glint=False)
    cup = S.Path().move(cx - s * 0.3, cy - s * 0.38).line(cx + s * 0.3, cy - s * 0.38)
    cup.cubic(cx + s * 0.3, cy + s * 0.02, cx + s * 0.12, cy + s * 0.1, cx, cy + s * 0.1)
    cup.cubic(cx - s * 0.12, cy + s * 0.1, cx - s * 0.3, cy + s * 0.02, cx - s * 0.3, cy - s * 0.38)
    stem = S.rect(cx - s * 0.06, cy + s * 0.06, s * 0.12, s * 0.18)
    base = S.rounded_rect(cx - s * 0.24, cy + s * 0.22, s * 0.48, s * 0.16, s * 0.04)
    pen.body(S.united(stem, base), St.BROWN, glint=False)
    pen.body(cup.done(), St.GOLD)
    pen.flat(S.star(cx, cy - s * 0.16, s * 0.12, s * 0.055), St.light(St.GOLD, 0.6))


def finger(pen, cx, cy, size, angle=-20.0):
    """A pointing hand, the fingertip at the top; its tip sits at (cx, cy - 0.46 size) before turning."""
    s = size
    skin = (255, 222, 190)
    crease = St.mix(skin, St.BROWN, 0.45)

    def turned(shape):
        return S.rotate(shape, angle, cx, cy + s * 0.2)

    index = S.rounded_rect(cx - s * 0.075, cy - s * 0.48, s * 0.15, s * 0.56, s * 0.075)
    fist = S.rounded_rect(cx - s * 0.14, cy - s * 0.06, s * 0.38, s * 0.36, s * 0.12)
    curled = [S.rounded_rect(cx + s * 0.06, cy - s * 0.08 + k * s * 0.1, s * 0.2, s * 0.11, s * 0.055)
              for k in range(3)]
    thumb = S.rotate(S.rounded_rect(cx - s * 0.26, cy + s * 0.0, s * 0.26, s * 0.12, s * 0.06), -35,
                     cx - s * 0.13, cy + s * 0.06)
    hand = turned(S.united(index, fist, thumb, *curled))
    cuff = turned(S.rounded_rect(cx - s * 0.16, cy + s * 0.28, s * 0.42, s * 0.16, s * 0.05))
    pen.shadow(hand)
    pen.body(cuff, St.BLUE, glint=False)
    pen.body(hand, skin, glint=False)
    for k in range(1, 3):
        line = turned(S.stroke([(cx + s * 0.09, cy - s * 0.08 + k * s * 0.1), (cx + s * 0.22,
                                                                             cy - s * 0.08 + k * s * 0.1)],
                               s * 0.02, closed=False))
        pen.flat(line, crease)
    pen.flat(turned(S.stroke([(cx - s * 0.02, cy + s * 0.02), (cx - s * 0.15, cy + s * 0.14)], s * 0.02,
                             closed=False)), crease)
    nail = turned(S.rounded_rect(cx - s * 0.045, cy - s * 0.45, s * 0.09, s * 0.08, s * 0.03))
    pen.flat(nail, St.WHITE, 0.7)


def bubble(pen, w, h):
    """A speech bubble with its tail under the middle; the text goes inside."""
    tail_h = h * 0.16
    body = S.rounded_rect(pen.line, pen.line, w - 2 * pen.line, h - tail_h - 2 * pen.line, h * 0.22)
    tail = S.polygon([(w * 0.42, h - tail_h - pen.line * 2 - 2), (w * 0.58, h - tail_h - pen.line * 2 - 2),
                      (w * 0.5, h - pen.line)])
    shape = S.united(body, tail)
    pen.outline(shape, St.mix(St.BROWN, St.WHITE, 0.25), pen.line * 1.2)
    pen.fill(shape, St.WHITE)
    pen.fill(S.rounded_rect(w * 0.05, h * 0.07, w * 0.9, h * 0.12, h * 0.06), St.light(St.SKY, 0.75))


def draw(book):
    atlas = book.atlas("SpriteAtlas/HomeAtlas")
    for d, colour in enumerate(PLAY_COLOURS):
        atlas.add("Home_Play_%d" % d, play_button(colour, 200, 110))
        atlas.add("Home_PlayWide_%d" % d, play_button(colour, 320, 110))
    for d in range(3):
        atlas.add("Home_PlayIcon_%d" % d, play_icon(d))

    def add_button(pen, w, h):
        I.round_button(pen, w / 2, h / 2, w, St.GREEN)
        I.plus(pen, w / 2, h / 2, w * 0.46, St.WHITE, St.dark(St.GREEN))

    atlas.add("Home_Add", I.picture(64, 64, add_button))

    def decorate(pen, w, h):
        I.round_button(pen, w / 2, h / 2, w, St.PURPLE)
        brush(pen, w / 2, h / 2 + h * 0.04, w * 0.62)

    atlas.add("Home_Decorate", I.picture(120, 120, decorate))
    atlas.add("Home_Flower", I.picture(100, 100, lambda pen, w, h: I.flower(pen, w / 2, h / 2, w * 0.9)))

    def setting(pen, w, h):
        I.round_button(pen, w / 2, h / 2, w, St.BLUE)
        I.gear(pen, w / 2, h / 2, w * 0.62, St.PAPER)

    atlas.add("Home_Setting", I.picture(80, 80, setting))

    def tip(pen, w, h):
        pen.body(S.circle(w / 2, h / 2, w * 0.44), St.RED, glint=False, ink=St.WHITE)
        I.label(pen, "!", w / 2, h / 2, h * 0.5, St.WHITE, None)

    atlas.add("Home_Tip", I.picture(40, 40, tip))
    tabs = (cart, map_pin, house, trophy)
    for k, tab in enumerate(tabs):
        atlas.add("Tab_%d" % k, I.picture(96, 96, lambda pen, w, h, tab=tab: tab(pen, w / 2, h / 2, w * 0.92)))

    def selected(pen, w, h):
        # White, so that the bar's tint colours it.
        shape = S.rounded_rect(2, 2, w - 4, h - 4, 24)
        pen.fill(shape, (232, 236, 245))
        pen.paint(pen.mask(shape) - pen.mask(S.move(shape, 0, 8)), St.WHITE)
        pen.paint(pen.mask(shape) - pen.mask(S.move(shape, 0, -6)), (200, 206, 222))

    atlas.add("Tab_Selected", I.picture(150, 120, selected))
    atlas.add("Guide_Bubble", I.picture(520, 200, bubble, border=(60, 50, 60, 70)))
    atlas.add("Guide_Finger", I.picture(120, 120, lambda pen, w, h: finger(pen, w * 0.56, h * 0.52, w * 0.86)))
