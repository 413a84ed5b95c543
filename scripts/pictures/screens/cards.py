"""The card collection's pictures. Its packaged sprites ("Assets/Modules_Res/Bundles/CardsCollect/Sprites/...")
are the 27 card pictures (three themes of nine: the garden in greens, the harbour in blues, the winter fair
in icy tones, each card one motif on its theme's backdrop), each theme's name plate, title ribbon and
completion picture, the silver and gold card frames (inner: the card's ground; outer: its border) and the
placeholder of a missing gold card. The screens' own atlas holds the five-star mark, the flip's glow and
burst, the star box and star badge, the theme tiles, the completion box closed and open, the three star
boxes, the placeholder of a missing card and the badge. The skeletons draw the card bag (one colour per
bag, skins "1" to "5", with a gold "j" and a silver "y" card peeking out), the backs of the gold and the
silver flip and the completion box."""

from .. import icons as I
from .. import shapes as S
from .. import style as St

SPRITES = "Assets/Modules_Res/Bundles/CardsCollect/Sprites/"
ATLAS = "SpriteAtlas/CardCollectAtlas"

THEMES = {
    1: (St.LEAF, St.light(St.GREEN, 0.55)),
    2: (St.NAVY, St.light(St.BLUE, 0.5)),
    3: (St.BLUE, St.light(St.SKY, 0.6)),
}
BAGS = {"1": St.GREEN, "2": St.BLUE, "3": St.PURPLE, "4": St.ORANGE, "5": St.RED}
CARD = (240, 340)


def motif(pen, k, cx, cy, s, colour):
    """Card k's motif (1..9)."""
    if k == 1:
        I.flower(pen, cx, cy, s, St.PINK)
    elif k == 2:
        I.heart(pen, cx, cy, s * 0.9, St.RED)
    elif k == 3:
        I.star(pen, cx, cy, s, St.GOLD)
    elif k == 4:
        I.coin(pen, cx, cy, s * 0.9)
    elif k == 5:
        I.gift(pen, cx, cy, s * 0.9, colour, St.GOLD)
    elif k == 6:
        I.clock(pen, cx, cy, s * 0.9)
    elif k == 7:
        I.key(pen, cx, cy, s)
    elif k == 8:
        I.chest(pen, cx, cy, s, St.WOOD, St.GOLD, St.BLUE)
    else:
        I.crate(pen, cx, cy, s * 0.8, St.GOLD)
        I.star(pen, cx, cy, s * 0.5, St.WHITE)


def card_picture(theme, k):
    deep, soft = THEMES[theme]

    def drawing(pen, w, h):
        pen.fill(S.rounded_rect(0, 0, w, h, 18), soft)
        pen.fill(S.circle(w / 2, h * 0.46, w * 0.36), St.light(deep, 0.7), 0.8)
        pen.fill(S.rect(0, h * 0.78, w, h * 0.22), St.light(deep, 0.3), 0.6)
        motif(pen, k, w / 2, h * 0.46, w * 0.46, deep)

    return I.picture(200, 210, drawing)


def name_plate(theme):
    deep, _ = THEMES[theme]

    def drawing(pen, w, h):
        plate = S.rounded_rect(3, 3, w - 6, h - 6, (h - 6) / 2)
        pen.shadow(plate)
        pen.body(plate, St.dark(deep, 0.2), glint=False)

    return I.picture(214, 50, drawing)


def title_ribbon(theme):
    deep, _ = THEMES[theme]

    def drawing(pen, w, h):
        for side in (0, 1):
            x = 0 if side == 0 else w - 70
            tail = S.polygon([(x, h * 0.3), (x + 70, h * 0.3), (x + 70, h * 0.9), (x, h * 0.9),
                              (x + (20 if side == 0 else 50), h * 0.6)])
            pen.body(tail, St.dark(deep, 0.3), glint=False)
        pen.body(S.rounded_rect(40, 6, w - 80, h * 0.7, 12), deep)
        for k in range(3):
            I.star(pen, w / 2 + (k - 1) * 46, h * 0.4, 30, St.GOLD)

    return I.picture(420, 90, drawing)


def theme_picture(theme):
    deep, soft = THEMES[theme]

    def drawing(pen, w, h):
        pen.fill(S.circle(w / 2, h / 2, w * 0.48), St.light(St.GOLD, 0.5), 0.5)
        pen.body(S.circle(w / 2, h / 2, w * 0.38), soft)
        for k, (dx, dy) in enumerate(((-0.16, -0.1), (0.16, -0.1), (0.0, 0.14))):
            motif(pen, (theme * 3 + k) % 9 + 1, w / 2 + dx * w, h / 2 + dy * h, w * 0.22, deep)

    return I.picture(280, 280, drawing)


def inner_frame(colour):
    def drawing(pen, w, h):
        shape = S.rounded_rect(2, 2, w - 4, h - 4, 20)
        pen.fill(shape, St.light(colour, 0.5))
        pen.fill(S.rounded_rect(14, 14, w - 28, h - 28, 14), St.light(colour, 0.75))

    return I.picture(*CARD, drawing)


def outer_frame(colour):
    def drawing(pen, w, h):
        outer = S.rounded_rect(2, 2, w - 4, h - 4, 20)
        pen.ring(outer, St.dark(colour, 0.35), 10)
        pen.ring(S.rounded_rect(8, 8, w - 16, h - 16, 16), colour, 6)
        for cx, cy in ((18, 18), (w - 18, 18), (18, h - 18), (w - 18, h - 18)):
            pen.body(S.circle(cx, cy, 8), colour, glint=False)

    return I.picture(*CARD, drawing)


def missing_card(colour):
    def drawing(pen, w, h):
        shape = S.rounded_rect(3, 3, w - 6, h - 6, 12)
        pen.fill(shape, St.mix(St.GREY, colour, 0.3), 0.55)
        pen.ring(shape, St.dark(colour, 0.3), 5)
        I.label(pen, "?", w / 2, h * 0.45, h * 0.32, St.WHITE, St.dark(colour, 0.4))

    return I.picture(round(CARD[0] * 0.53), round(CARD[1] * 0.53), drawing)


def five_star(pen, w, h):
    pen.body(S.rounded_rect(2, 4, w - 4, h - 8, (h - 8) / 2), St.PURPLE, glint=False)
    I.star(pen, h * 0.55, h / 2, h * 0.8, St.GOLD)
    I.label(pen, "5", w * 0.62, h / 2, h * 0.6, St.WHITE, St.INK)


def glow(pen, w, h):
    for k in range(6, 0, -1):
        pen.fill(S.ellipse(w / 2, h / 2, w * 0.08 * k, h * 0.08 * k), St.light(St.GOLD, 0.3), 0.12)


def boom(pen, w, h):
    pen.fill(S.star(w / 2, h / 2, w * 0.48, w * 0.22, 12), St.light(St.GOLD, 0.4), 0.55)
    pen.fill(S.star(w / 2, h / 2, w * 0.3, w * 0.14, 8, 22.5), St.WHITE, 0.5)


def star_box(pen, w, h):
    I.chest(pen, w / 2, h * 0.56, w * 0.8, St.PURPLE, St.GOLD, St.GOLD)
    I.star(pen, w / 2, h * 0.5, w * 0.3, St.GOLD)


def star_badge(pen, w, h):
    I.star(pen, w / 2, h / 2, w * 0.95, St.GOLD)


def tile(theme):
    deep, soft = THEMES[theme]

    def drawing(pen, w, h):
        shape = S.rounded_rect(4, 4, w - 8, h - 8, 18)
        pen.shadow(shape)
        pen.body(shape, soft)
        motif(pen, theme * 2 + 1, w / 2, h / 2, w * 0.5, deep)

    return I.picture(150, 150, drawing)


def big_box(open_lid):
    def drawing(pen, w, h):
        pen.fill(S.circle(w / 2, h / 2, w * 0.46), St.light(St.GOLD, 0.5), 0.4)
        I.chest(pen, w / 2, h * 0.56, w * 0.8, St.RED, St.GOLD, St.BLUE)
        if open_lid:
            I.check(pen, w * 0.72, h * 0.28, w * 0.36, St.WHITE, St.GREEN)

    return I.picture(120, 120, drawing)


def badge(pen, w, h):
    for side in (-1, 1):
        tail = S.polygon([(w / 2 + side * w * 0.06, h * 0.5), (w / 2 + side * w * 0.3, h * 0.96),
                          (w / 2 + side * w * 0.14, h * 0.86), (w / 2 + side * w * 0.02, h * 0.98)])
        pen.body(tail, St.BLUE, rims=False, glint=False)
    pen.body(S.circle(w / 2, h * 0.42, w * 0.36), St.SKY)
    I.star(pen, w / 2, h * 0.42, w * 0.4, St.WHITE)


def bag(colour):
    def drawing(pen, w, h):
        body = S.rounded_rect(w * 0.14, h * 0.28, w * 0.72, h * 0.66, w * 0.2)
        pen.shadow(body)
        pen.body(body, colour)
        pen.body(S.rounded_rect(w * 0.3, h * 0.2, w * 0.4, h * 0.12, 10), St.dark(colour, 0.25), glint=False)
        I.star(pen, w / 2, h * 0.62, w * 0.3, St.GOLD)

    return I.picture(300, 300, drawing)


def card_back(colour):
    def drawing(pen, w, h):
        shape = S.rounded_rect(4, 4, w - 8, h - 8, 20)
        pen.shadow(shape)
        pen.body(shape, colour)
        pen.ring(S.rounded_rect(18, 18, w - 36, h - 36, 14), St.WHITE, 4, 0.7)
        I.star(pen, w / 2, h / 2, w * 0.4, St.WHITE)

    return I.picture(*CARD, drawing)


def small_card(colour):
    def drawing(pen, w, h):
        pen.body(S.rounded_rect(2, 2, w - 4, h - 4, 8), colour, glint=False)

    return I.picture(60, 84, drawing)


def draw(book):
    packaged = {}
    for theme in THEMES:
        for k in range(1, 10):
            packaged["theme%d/%d" % (theme, k)] = card_picture(theme, k)
        packaged["nameBg/nameBg%d" % theme] = name_plate(theme)
        packaged["title/themeTitle%d" % theme] = title_ribbon(theme)
        packaged["theme/%d" % theme] = theme_picture(theme)
    packaged["card_kuang1_2"] = inner_frame(St.SILVER)
    packaged["card_Kuang1_1"] = outer_frame(St.SILVER)
    packaged["card_Kuang2_2"] = inner_frame(St.GOLD)
    packaged["card_Kuang2_1"] = outer_frame(St.GOLD)
    packaged["card_noGetKuang2"] = missing_card(St.GOLD)
    for path, picture in sorted(packaged.items()):
        book.sprite(SPRITES + path + ".sprite", picture, path.replace("/", "_"))

    atlas = book.atlas(ATLAS)
    atlas.add("CardCollect_FiveStar", I.picture(120, 40, five_star))
    atlas.add("CardCollect_Glow", I.picture(330, 430, glow))
    atlas.add("CardCollect_Boom", I.picture(360, 360, boom))
    atlas.add("CardCollect_StarBox", I.picture(120, 120, star_box))
    atlas.add("CardCollect_StarBadge", I.picture(96, 96, star_badge))
    for theme in THEMES:
        atlas.add("CardCollect_Tile%d" % theme, tile(theme))
    atlas.add("CardCollect_BigBox", big_box(False))
    atlas.add("CardCollect_BigBoxOpened", big_box(True))
    for n, colour in ((1, St.WOOD), (2, St.SILVER), (3, St.GOLD)):
        atlas.add("CardCollect_StarBox%d" % n,
                  I.picture(150, 150, lambda pen, w, h, c=colour: I.chest(pen, w / 2, h * 0.56, w * 0.8, c, St.GOLD, St.RED)))
    atlas.add("CardCollect_NoCard", missing_card(St.SILVER))
    atlas.add("CardCollect_Badge", I.picture(140, 140, badge))

    for skin, colour in BAGS.items():
        book.skeleton("CardBag", "bag", bag(colour), skin)
    book.skeleton("CardBag", "j", small_card(St.GOLD))
    book.skeleton("CardBag", "y", small_card(St.SILVER))
    book.skeleton("CardFlipJ", "back", card_back(St.GOLD))
    book.skeleton("CardFlipY", "back", card_back(St.mix(St.SILVER, St.BLUE, 0.3)))
    book.skeleton("CardCollectBox", "box", big_box(False))
