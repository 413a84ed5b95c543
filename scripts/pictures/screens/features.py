"""The home page's feature buttons ("FeatureAtlas": "Feature_{button}"): each feature's own picture on a
disc of the feature's colour, and the buttons' red dot, its mark and the glow of an opened feature."""

import math

from .. import icons as I
from .. import shapes as S
from .. import style as St


def hexc(text):
    return tuple(int(text[k:k + 2], 16) for k in (0, 2, 4))


def calendar(pen, cx, cy, s):
    page = S.rounded_rect(cx - s * 0.36, cy - s * 0.3, s * 0.72, s * 0.66, s * 0.1)
    pen.body(page, St.PAPER, glint=False, ink=St.INK)
    top = pen.mask(page) & pen.mask(S.rect(cx - s, cy - s, 2 * s, s * 0.84))
    pen.paint(top, St.RED)
    for side in (-1, 1):
        pen.body(S.rounded_rect(cx + side * s * 0.18 - s * 0.04, cy - s * 0.4, s * 0.08, s * 0.18, s * 0.04),
                 St.GREY, rims=False, glint=False)
    I.check(pen, cx, cy + s * 0.1, s * 0.36, St.GREEN)


def piggy(pen, cx, cy, s):
    pink = (255, 160, 190)
    for dx in (-0.2, 0.16):
        pen.body(S.rounded_rect(cx + dx * s, cy + s * 0.16, s * 0.1, s * 0.16, s * 0.04), St.shade(pink),
                 rims=False, glint=False)
    body = S.ellipse(cx, cy + s * 0.04, s * 0.38, s * 0.28)
    pen.body(body, pink)
    pen.body(S.polygon([(cx - s * 0.14, cy - s * 0.2), (cx - s * 0.02, cy - s * 0.36), (cx + s * 0.02, cy - s * 0.18)]),
             pink, rims=False, glint=False)
    pen.body(S.ellipse(cx + s * 0.36, cy + s * 0.04, s * 0.08, s * 0.1), St.shade(pink), rims=False, glint=False)
    pen.flat(S.circle(cx + s * 0.16, cy - s * 0.06, s * 0.035), St.INK)
    pen.flat(S.rounded_rect(cx - s * 0.1, cy - s * 0.2, s * 0.18, s * 0.04, s * 0.02), St.dark(pink))
    I.coin(pen, cx - s * 0.02, cy - s * 0.36, s * 0.3)


def wheel(pen, cx, cy, s):
    r = s * 0.4
    colours = (St.RED, St.GOLD, St.BLUE, St.GREEN, St.PURPLE, St.ORANGE)
    pen.outline(S.circle(cx, cy, r), St.INK)
    for k, c in enumerate(colours):
        a0 = -90 + k * 60
        sector = S.Path().move(cx, cy).arc(cx, cy, r, a0, a0 + 60).done()
        pen.flat(sector, c)
    pen.body(S.circle(cx, cy, r * 0.18), St.PAPER, rims=False, glint=False)
    pen.body(S.polygon([(cx - s * 0.08, cy - r - s * 0.08), (cx + s * 0.08, cy - r - s * 0.08), (cx, cy - r + s * 0.08)]),
             St.RED, rims=False, glint=False)


def video_coin(pen, cx, cy, s):
    I.coin(pen, cx - s * 0.06, cy + s * 0.02, s * 0.72)
    pen.body(S.circle(cx + s * 0.26, cy + s * 0.26, s * 0.17), St.RED, glint=False)
    I.play_triangle(pen, cx + s * 0.275, cy + s * 0.26, s * 0.18, St.WHITE)


def discount(pen, cx, cy, s):
    I.gift(pen, cx - s * 0.04, cy + s * 0.04, s * 0.7, St.PINK, St.GOLD)
    tag = S.rotate(S.rounded_rect(cx + s * 0.06, cy + s * 0.06, s * 0.34, s * 0.22, s * 0.05), -20, cx + s * 0.2,
                   cy + s * 0.17)
    pen.body(tag, St.RED, glint=False)
    I.label(pen, "%", cx + s * 0.23, cy + s * 0.17, s * 0.14, St.WHITE, None)


def star_chest(pen, cx, cy, s):
    I.chest(pen, cx, cy + s * 0.12, s * 0.66)
    I.star(pen, cx, cy - s * 0.22, s * 0.42)


def shell(pen, cx, cy, s):
    half = S.Path().move(cx - s * 0.4, cy + s * 0.1).arc(cx, cy + s * 0.1, s * 0.4, 180, 360).done()
    pen.body(half, (255, 200, 210), glint=False)
    for k in range(1, 5):
        a = math.radians(180 + 36 * k)
        pen.flat(S.stroke([(cx, cy + s * 0.1), (cx + math.cos(a) * s * 0.36, cy + s * 0.1 + math.sin(a) * s * 0.36)],
                          s * 0.03, closed=False), St.shade((255, 200, 210)))
    pen.body(S.circle(cx, cy + s * 0.16, s * 0.14), St.PAPER)


def tower(pen, cx, cy, s):
    body = S.rect(cx - s * 0.2, cy - s * 0.16, s * 0.4, s * 0.52)
    pen.body(body, St.SILVER, glint=False)
    for k in range(3):
        pen.body(S.rect(cx - s * 0.24 + k * s * 0.17, cy - s * 0.3, s * 0.13, s * 0.16), St.SILVER, rims=False,
                 glint=False)
    pen.flat(S.rounded_rect(cx - s * 0.07, cy + s * 0.12, s * 0.14, s * 0.24, s * 0.06), St.WOOD)
    pen.body(S.polygon([(cx + s * 0.02, cy - s * 0.46), (cx + s * 0.26, cy - s * 0.4), (cx + s * 0.02, cy - s * 0.33)]),
             St.RED, rims=False, glint=False)
    pen.flat(S.rect(cx, cy - s * 0.46, s * 0.03, s * 0.16), St.INK)


def airship(pen, cx, cy, s):
    balloon = S.ellipse(cx, cy - s * 0.08, s * 0.42, s * 0.22)
    pen.body(balloon, St.RED)
    pen.paint(pen.mask(balloon) & pen.mask(S.rect(cx - s, cy - s * 0.12, 2 * s, s * 0.08)), St.GOLD)
    pen.body(S.polygon([(cx - s * 0.44, cy - s * 0.08), (cx - s * 0.56, cy - s * 0.24), (cx - s * 0.56, cy + s * 0.08)]),
             St.shade(St.RED), rims=False, glint=False)
    pen.body(S.rounded_rect(cx - s * 0.14, cy + s * 0.2, s * 0.28, s * 0.12, s * 0.04), St.WOOD, rims=False,
             glint=False)


def ticket(pen, cx, cy, s):
    card = S.rounded_rect(cx - s * 0.4, cy - s * 0.24, s * 0.8, s * 0.48, s * 0.08)
    pen.body(card, St.GOLD)
    pen.flat(S.stroke([(cx + s * 0.16, cy - s * 0.2), (cx + s * 0.16, cy + s * 0.2)], s * 0.03, closed=False),
             St.dark(St.GOLD))
    crown = S.polygon([(cx - s * 0.28, cy + s * 0.1), (cx - s * 0.28, cy - s * 0.1), (cx - s * 0.18, cy),
                       (cx - s * 0.1, cy - s * 0.14), (cx - s * 0.02, cy), (cx + s * 0.08, cy - s * 0.1),
                       (cx + s * 0.08, cy + s * 0.1)])
    pen.body(crown, St.ORANGE, rims=False, glint=False)


def cards(pen, cx, cy, s, count=3, mark="?"):
    colours = (St.BLUE, St.PURPLE, St.GREEN)
    for k in range(count):
        angle = (k - (count - 1) / 2) * 18
        card = S.rotate(S.rounded_rect(cx - s * 0.16, cy - s * 0.26, s * 0.32, s * 0.46, s * 0.06), angle, cx,
                        cy + s * 0.4)
        pen.body(card, colours[k % len(colours)], glint=False)
    if mark:
        I.label(pen, mark, cx, cy - s * 0.02, s * 0.2, St.WHITE, St.INK)


def timed_gift(pen, cx, cy, s):
    I.gift(pen, cx - s * 0.06, cy + s * 0.02, s * 0.72, St.RED, St.GOLD)
    I.clock(pen, cx + s * 0.26, cy + s * 0.26, s * 0.34)


def three_boxes(pen, cx, cy, s):
    for dx, dy, look in ((-0.22, 0.14, (St.WOOD, St.GOLD, St.RED)), (0.22, 0.14, (St.SILVER, St.BLUE, St.GOLD)),
                         (0.0, -0.14, (St.GOLD, St.RED, St.BLUE))):
        I.chest(pen, cx + dx * s, cy + dy * s, s * 0.42, *look)


def flag(pen, cx, cy, s):
    pen.flat(S.rect(cx - s * 0.3, cy - s * 0.4, s * 0.05, s * 0.8), St.INK)
    cloth = S.rect(cx - s * 0.25, cy - s * 0.38, s * 0.58, s * 0.38)
    pen.outline(cloth, St.INK, 2)
    for i in range(4):
        for j in range(3):
            pen.flat(S.rect(cx - s * 0.25 + i * s * 0.145, cy - s * 0.38 + j * s * 0.127, s * 0.145, s * 0.127),
                     St.WHITE if (i + j) % 2 == 0 else St.INK)


def gift_stack(pen, cx, cy, s):
    I.gift(pen, cx, cy + s * 0.18, s * 0.62, St.BLUE, St.GOLD)
    I.gift(pen, cx, cy - s * 0.2, s * 0.42, St.PINK, St.GOLD)


def sailboat(pen, cx, cy, s):
    hull = S.polygon([(cx - s * 0.4, cy + s * 0.14), (cx + s * 0.4, cy + s * 0.14), (cx + s * 0.28, cy + s * 0.34),
                      (cx - s * 0.28, cy + s * 0.34)])
    pen.body(hull, St.WOOD, glint=False)
    pen.flat(S.rect(cx - s * 0.02, cy - s * 0.42, s * 0.04, s * 0.56), St.INK)
    pen.body(S.polygon([(cx + s * 0.04, cy - s * 0.4), (cx + s * 0.34, cy + s * 0.08), (cx + s * 0.04, cy + s * 0.08)]),
             St.PAPER, glint=False)
    pen.body(S.polygon([(cx - s * 0.04, cy - s * 0.3), (cx - s * 0.3, cy + s * 0.08), (cx - s * 0.04, cy + s * 0.08)]),
             St.RED, glint=False)


def hundred(pen, cx, cy, s):
    from .home import trophy
    trophy(pen, cx, cy - s * 0.04, s * 0.9)
    I.label(pen, "100", cx, cy + s * 0.32, s * 0.16, St.WHITE, St.INK)


def team(pen, cx, cy, s):
    for dx, colour in ((-0.18, St.BLUE), (0.18, St.ORANGE), (0.0, St.GREEN)):
        x = cx + dx * s
        y = cy + (0.04 if dx else 0.1) * s
        pen.body(S.Path().move(x - s * 0.18, y + s * 0.34).cubic(x - s * 0.18, y, x + s * 0.18, y, x + s * 0.18,
                                                                y + s * 0.34).done(), colour, glint=False)
        pen.body(S.circle(x, y - s * 0.06, s * 0.12), (255, 218, 180), rims=False, glint=False)


def store(pen, cx, cy, s):
    pen.body(S.rect(cx - s * 0.34, cy - s * 0.06, s * 0.68, s * 0.42), St.PAPER, glint=False)
    pen.flat(S.rounded_rect(cx - s * 0.1, cy + s * 0.1, s * 0.2, s * 0.26, s * 0.03), St.WOOD)
    awning = S.rect(cx - s * 0.4, cy - s * 0.32, s * 0.8, s * 0.26)
    pen.outline(awning, St.INK, 2)
    for k in range(5):
        pen.flat(S.rect(cx - s * 0.4 + k * s * 0.16, cy - s * 0.32, s * 0.16, s * 0.26), St.RED if k % 2 == 0 else St.PAPER)


def rocket(pen, cx, cy, s):
    flame = S.polygon([(cx - s * 0.08, cy + s * 0.26), (cx + s * 0.08, cy + s * 0.26), (cx, cy + s * 0.46)])
    pen.body(flame, St.ORANGE, rims=False, glint=False)
    for side in (-1, 1):
        fin = S.polygon([(cx + side * s * 0.1, cy + s * 0.02), (cx + side * s * 0.24, cy + s * 0.26),
                         (cx + side * s * 0.1, cy + s * 0.22)])
        pen.body(fin, St.RED, rims=False, glint=False)
    body = S.Path().move(cx, cy - s * 0.44).cubic(cx + s * 0.2, cy - s * 0.26, cx + s * 0.14, cy + s * 0.1,
                                                 cx + s * 0.1, cy + s * 0.26)
    body.line(cx - s * 0.1, cy + s * 0.26).cubic(cx - s * 0.14, cy + s * 0.1, cx - s * 0.2, cy - s * 0.26, cx,
                                                 cy - s * 0.44)
    pen.body(body.done(), St.PAPER)
    pen.body(S.circle(cx, cy - s * 0.1, s * 0.07), St.SKY, rims=False, glint=False)


# Button name: (its colour in the page's template, its picture).
FEATURES = {
    "ButNoAd": ("90A4AE", lambda pen, x, y, s: no_ads(pen, x, y, s)),
    "ButDayLogin": ("FF8A65", calendar),
    "ButGoldReserve": ("FFD54F", piggy),
    "ButTurntable": ("BA68C8", wheel),
    "ButFreeCoin": ("FFB300", video_coin),
    "DiscountGiftBtn": ("F06292", discount),
    "ButStar": ("FFF176", star_chest),
    "ButLevelChest": ("A1887F", lambda pen, x, y, s: I.chest(pen, x, y + s * 0.04, s * 0.8)),
    "PearlRushButton": ("4DD0E1", shell),
    "ClimbingTowerButton": ("8D6E63", tower),
    "AirshipRaceButton": ("64B5F6", airship),
    "HonorPassButton": ("FFCA28", ticket),
    "PickOneButton": ("AED581", cards),
    "LimitedTimePackButton": ("E57373", timed_gift),
    "ThreeBoxButton": ("9575CD", three_boxes),
    "SoloRaceButton": ("4FC3F7", flag),
    "ContinuousGiftVerticalButton": ("F48FB1", gift_stack),
    "SailingRaceButton": ("26A69A", sailboat),
    "HundredRaceButton": ("7986CB", hundred),
    "TeamCollectButton": ("DCE775", team),
    "ConvertStoreButton": ("FFB74D", store),
    "SpaceTripButton": ("5C6BC0", rocket),
    "CardCollectButton": ("BCAAA4", lambda pen, x, y, s: cards(pen, x, y, s, 3, "")),
    "GiftPackButton": ("EF5350", lambda pen, x, y, s: I.gift(pen, x, y, s * 0.78, St.PURPLE, St.GOLD)),
    "ContinuousGiftButton": ("CE93D8", gift_stack),
}


def no_ads(pen, cx, cy, s):
    pen.body(S.rounded_rect(cx - s * 0.34, cy - s * 0.22, s * 0.68, s * 0.44, s * 0.08), St.BLUE, glint=False)
    I.label(pen, "AD", cx, cy, s * 0.22, St.WHITE, None)
    ring = S.united(S.stroke(S.circle(cx, cy, s * 0.42)[0], s * 0.08),
                    S.stroke([(cx - s * 0.3, cy - s * 0.3), (cx + s * 0.3, cy + s * 0.3)], s * 0.08, closed=False))
    pen.fill(S.outline(ring, max(1.5, s * 0.02)), St.WHITE)
    pen.fill(ring, St.RED)


def feature(colour, draw):
    def drawing(pen, w, h):
        pen.unit = w
        disc = S.circle(w / 2, h / 2, w * 0.46)
        pen.shadow(disc)
        pen.body(disc, colour, glint=False)
        pen.fill(S.circle(w / 2, h / 2, w * 0.38), St.light(colour, 0.35))
        draw(pen, w / 2, h / 2, w * 0.76)

    return drawing


def draw(book):
    atlas = book.atlas("SpriteAtlas/FeatureAtlas")
    for name, (colour, picture) in FEATURES.items():
        atlas.add("Feature_" + name, I.picture(100, 100, feature(hexc(colour), picture)))

    def red_dot(pen, w, h):
        pen.body(S.circle(w / 2, h / 2, w * 0.42), St.RED, glint=False, ink=St.WHITE, width=w * 0.06)

    def exclaim(pen, w, h):
        # White, for the mark's tint.
        pen.fill(S.rounded_rect(w * 0.2, 0, w * 0.6, h * 0.66, w * 0.3), St.WHITE)
        pen.fill(S.circle(w / 2, h * 0.86, w * 0.3), St.WHITE)

    def glow(pen, w, h):
        # White, for the glow's tint.
        for k in range(8):
            pen.fill(S.circle(w / 2, h / 2, w * (0.5 - k * 0.04)), St.WHITE, 0.18)

    def ring(pen, w, h):
        # White, for the tint of a progress ring drawn around a button's icon.
        pen.fill(S.stroke(S.circle(w / 2, h / 2, w * 0.45)[0], w * 0.08), St.WHITE)

    atlas.add("Feature_RedDot", I.picture(40, 40, red_dot))
    atlas.add("Feature_Ring", I.picture(100, 100, ring))
    atlas.add("Feature_Mark", I.picture(12, 28, exclaim))
    atlas.add("Feature_Glow", I.picture(110, 110, glow))
