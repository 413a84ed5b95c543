"""The decoration screens' atlas "ThemeAtlas": the paint button of a part (green with a brush when the
flowers suffice, grey when they do not) and the area cards' title ribbons (grey and locked, or open)."""

from .. import icons as I
from .. import shapes as S
from .. import style as St
from .home import brush


def paint_button(enough):
    def drawing(pen, w, h):
        I.round_button(pen, w / 2, h / 2, w, St.GREEN if enough else St.GREY)
        brush(pen, w / 2, h / 2 + h * 0.03, w * 0.6)

    return drawing


def ribbon(colour, locked):
    def drawing(pen, w, h):
        pen.unit = h
        notch = h * 0.35
        left = [(0, h * 0.3), (w * 0.12, h * 0.3), (w * 0.12, h * 0.95), (0, h * 0.95), (notch, h * 0.62)]
        right = [(w - x, y) for x, y in left]
        tails = [S.polygon(left), S.polygon(right)]
        for t in tails:
            pen.body(t, St.shade(colour), rims=False, glint=False)
        band = S.rounded_rect(w * 0.07, h * 0.08, w * 0.86, h * 0.76, h * 0.12)
        pen.body(band, colour, glint=False)
        if locked:
            I.lock(pen, w * 0.16, h * 0.46, h * 0.58, St.SILVER)

    return drawing


def draw(book):
    atlas = book.atlas("SpriteAtlas/ThemeAtlas")
    atlas.add("Decoration_4", I.picture(90, 90, paint_button(False)))
    atlas.add("Decoration_4_1", I.picture(90, 90, paint_button(True)))
    atlas.add("Theme_1", I.picture(180, 40, ribbon(St.GREY, True)))
    atlas.add("Theme_2", I.picture(180, 40, ribbon(St.ORANGE, False)))
