"""The offer events' pictures: the exchange store's glove token ("Items_30000"), the chain's box backgrounds and its skin-1 title, path and finishing
board (drawn at their package paths), the endless chain's cells and chests, the vertical chain's boxes and backgrounds, the gift pack's ribbon
box and the chain's padlock skeletons. The chests of the three boxes and of the chain ("ThreeBoxChest", "BoxBox") are
drawn with the chest views' skeletons."""

from .. import icons as I
from .. import shapes as S
from .. import style as St

CHAIN = "Assets/Modules_Res/Bundles/Modules/ContinuousGift/Sprites/"


def glove(pen, w, h):
    cx, cy = w / 2, h / 2
    palm = S.rounded_rect(w * 0.26, h * 0.34, w * 0.48, h * 0.5, w * 0.14)
    pen.shadow(palm)
    for k in range(4):
        finger = S.capsule(w * (0.32 + 0.12 * k), h * 0.4, w * (0.32 + 0.12 * k), h * 0.16, w * 0.06)
        pen.body(finger, St.ORANGE, glint=False)
    pen.body(S.capsule(w * 0.24, h * 0.62, w * 0.12, h * 0.44, w * 0.07), St.ORANGE, glint=False)
    pen.body(palm, St.ORANGE)
    pen.fill(S.rounded_rect(w * 0.24, h * 0.78, w * 0.52, h * 0.12, h * 0.05), St.dark(St.ORANGE, 0.25))
    pen.fill(S.circle(cx, cy + h * 0.08, w * 0.08), St.light(St.ORANGE, 0.5), 0.6)


def panel(colour, edge):
    def drawing(pen, w, h):
        shape = S.rounded_rect(4, 4, w - 8, h - 8, min(w, h) * 0.14)
        pen.shadow(shape)
        pen.fill(shape, edge)
        pen.fill(S.rounded_rect(12, 12, w - 24, h - 24, min(w, h) * 0.1), colour)

    return drawing


def path(pen, w, h):
    for k in range(6):
        y = h * (0.1 + 0.16 * k)
        pen.fill(S.capsule(w * 0.2, y, w * 0.8, y, 10), St.light(St.RED, 0.55), 0.8)
    pen.fill(S.capsule(w * 0.2, h * 0.1, w * 0.2, h * 0.9, 10), St.light(St.GREEN, 0.4), 0.8)
    pen.fill(S.capsule(w * 0.8, h * 0.1, w * 0.8, h * 0.9, 10), St.light(St.GREEN, 0.4), 0.8)


def vertical_box(paper, ribbon):
    def drawing(pen, w, h):
        I.gift(pen, w / 2, h / 2, w * 0.8, paper=paper, ribbon=ribbon)

    return drawing


def gift_box(pen, w, h):
    I.gift(pen, w / 2, h / 2, w * 0.7, paper=St.RED, ribbon=St.GOLD)


def padlock(pen, w, h):
    pen.outline(S.capsule(w * 0.35, h * 0.45, w * 0.35, h * 0.25, 1), St.GREY, 8)
    pen.outline(S.capsule(w * 0.65, h * 0.45, w * 0.65, h * 0.25, 1), St.GREY, 8)
    pen.outline(S.rect(w * 0.35, h * 0.2, w * 0.3, 2), St.GREY, 8)
    body = S.rounded_rect(w * 0.2, h * 0.42, w * 0.6, h * 0.46, w * 0.1)
    pen.body(body, St.GOLD)
    pen.fill(S.circle(w / 2, h * 0.62, w * 0.07), St.dark(St.GOLD, 0.5))


def draw(book):
    book.atlas("SpriteAtlas/ImgAtlas").add("Items_30000", I.picture(120, 120, glove))

    chain = {
        "Skin_0/fangkuang": I.picture(200, 200, panel(St.CREAM, St.PURPLE)),
        "Skin_0/fangkuang2": I.picture(200, 200, panel(St.light(St.GOLD, 0.6), St.ORANGE)),
        "Skin_1/fangkuang": I.picture(200, 200, panel(St.light(St.GREEN, 0.7), St.RED)),
        "Skin_1/title": I.picture(600, 96, panel(St.RED, St.dark(St.RED, 0.3))),
        "Skin_1/guidao": I.picture(520, 700, path),
        "Skin_1/endBg": I.picture(520, 400, panel(St.light(St.GREEN, 0.75), St.RED)),
    }
    for name, picture in sorted(chain.items()):
        book.sprite(CHAIN + name + ".sprite", picture, name.split("/")[-1])

    vertical = book.atlas("SpriteAtlas/ContinuousGiftVertical")
    for k, (paper, ribbon) in enumerate(((St.BLUE, St.GOLD), (St.PURPLE, St.GOLD), (St.RED, St.GREEN),
                                         (St.GOLD, St.RED)), 1):
        vertical.add("Box_%d" % k, I.picture(150, 150, vertical_box(paper, ribbon)))
    for k, colour in enumerate((St.light(St.PINK, 0.6), St.light(St.SKY, 0.4), St.light(St.GOLD, 0.6)), 1):
        vertical.add("bg_%d" % k, I.picture(540, 200, panel(colour, St.dark(colour, 0.25))))

    endless = book.atlas("SpriteAtlas/Endless")
    for k, colour in enumerate((St.light(St.GOLD, 0.5), St.light(St.SKY, 0.5), St.light(St.PURPLE, 0.6))):
        endless.add("endless_cell%d" % k, I.picture(600, 300, panel(colour, St.dark(colour, 0.3))))
    for k, band in enumerate((St.SILVER, St.GOLD, St.RED), 1):
        endless.add("NewBox_%d" % k, I.picture(140, 140, lambda pen, w, h, band=band: I.chest(
            pen, w / 2, h / 2, w * 0.8, body=St.WOOD, band=band)))

    book.skeleton("GiftPack", "pack", I.picture(240, 190, gift_box))
    book.skeleton("ChainLock", "lock", I.picture(80, 80, padlock))
