"""The honour pass's pictures (atlas SpriteAtlas/HonorPassAtlas): the four chests of several-item awards
("honor_pass_box0" wood to "honor_pass_box3" royal purple, in the order of treasureImage), the claimed
tick, the advert mark of an ad-gated award and the premium badge (a crown on a purple shield). Its two
skeletons draw from the shared skeleton atlas: the level marker (a golden arrow) and the premium lock."""

from .. import icons as I
from .. import shapes as S
from .. import style as St

CHESTS = [(St.WOOD, St.SILVER), (St.BROWN, St.GOLD), (St.NAVY, St.GOLD), (St.PURPLE, St.GOLD)]


def chest(body, band):
    def drawing(pen, w, h):
        pen.fill(S.circle(w / 2, h / 2, w * 0.46), St.light(band, 0.5), 0.4)
        I.chest(pen, w / 2, h * 0.55, w * 0.8, body=body, band=band, gem=St.RED)

    return drawing


def tick(pen, w, h):
    pen.body(S.circle(w / 2, h / 2, w * 0.44), St.GREEN)
    I.check(pen, w / 2, h / 2, w * 0.5)


def advert(pen, w, h):
    I.button(pen, 2, 2, w - 4, h - 4, St.ORANGE)
    I.play_triangle(pen, w / 2, h / 2, h * 0.5)


def crown(pen, cx, cy, w, colour):
    h = w * 0.6
    shape = S.polygon([(cx - w / 2, cy + h / 2), (cx - w / 2, cy - h / 4), (cx - w / 4, cy + h / 8),
                       (cx, cy - h / 2), (cx + w / 4, cy + h / 8), (cx + w / 2, cy - h / 4), (cx + w / 2, cy + h / 2)])
    pen.body(shape, colour)


def vip(pen, w, h):
    shield = S.polygon([(w * 0.1, h * 0.12), (w * 0.9, h * 0.12), (w * 0.9, h * 0.55), (w * 0.5, h * 0.94),
                        (w * 0.1, h * 0.55)])
    pen.shadow(shield)
    pen.body(shield, St.PURPLE)
    crown(pen, w / 2, h * 0.46, w * 0.5, St.GOLD)


def marker(pen, w, h):
    arrow = S.polygon([(w * 0.1, h * 0.3), (w * 0.6, h * 0.3), (w * 0.6, h * 0.1), (w * 0.95, h * 0.5),
                       (w * 0.6, h * 0.9), (w * 0.6, h * 0.7), (w * 0.1, h * 0.7)])
    pen.shadow(arrow)
    pen.body(arrow, St.GOLD)


def lock(pen, w, h):
    I.lock(pen, w / 2, h / 2, w * 0.8)


def draw(book):
    atlas = book.atlas("SpriteAtlas/HonorPassAtlas")
    for index, (body, band) in enumerate(CHESTS):
        atlas.add("honor_pass_box%d" % index, I.picture(120, 120, chest(body, band)))
    atlas.add("honor_pass_tick", I.picture(56, 56, tick))
    atlas.add("honor_pass_ad", I.picture(48, 40, advert))
    atlas.add("honor_pass_vip", I.picture(120, 120, vip))
    book.skeleton("LineMarker", "marker", I.picture(80, 80, marker))
    book.skeleton("Lock", "lock", I.picture(56, 64, lock))
