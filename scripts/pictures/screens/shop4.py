"""The endless chain's cell marks (the padlock of a cell not yet on top, the tick of a taken cell, the
details button and the corner of its list) and the exchange store bar's slide-out plate."""

from .. import icons as I
from .. import shapes as S
from .. import style as St


def round_mark(colour, draw_mark):
    def drawing(pen, w, h):
        pen.body(S.circle(w / 2, h / 2, w * 0.44), colour)
        draw_mark(pen, w / 2, h / 2, w * 0.5)

    return drawing


def details(pen, w, h):
    pen.body(S.circle(w / 2, h / 2, w * 0.44), St.SKY)
    for k in (-1, 0, 1):
        pen.fill(S.circle(w / 2 + k * w * 0.2, h / 2, w * 0.07), St.WHITE)


def corner(pen, w, h):
    pen.fill(S.polygon([(0, 0), (w, 0), (w / 2, h)]), St.CREAM)


def plate(pen, w, h):
    shape = S.rounded_rect(2, 2, w - 4, h - 4, h * 0.45)
    pen.shadow(shape)
    pen.fill(shape, St.dark(St.ORANGE, 0.2))
    pen.fill(S.rounded_rect(6, 6, w - 12, h - 12, h * 0.4), St.ORANGE)


def draw(book):
    endless = book.atlas("SpriteAtlas/Endless")
    endless.add("endless_lock", I.picture(72, 72, lambda pen, w, h: I.lock(pen, w / 2, h / 2, w * 0.8)))
    endless.add("endless_select", I.picture(72, 72, round_mark(St.GREEN, lambda pen, x, y, s: I.check(pen, x, y, s))))
    endless.add("endless_details", I.picture(56, 56, details))
    endless.add("endless_corner", I.picture(32, 20, corner))
    book.atlas("SpriteAtlas/ImgAtlas").add("ConvertStore_bar", I.picture(200, 50, plate))
