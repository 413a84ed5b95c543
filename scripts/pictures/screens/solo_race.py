"""The one-to-one race's atlas "SoloRaceAtlas": the three looks of the race panel's banner (two flags
crossed before and during a duel, a gold cup for a win, a torn grey flag for a defeat), the advert entry's
film mark, the score bar's two halves and the flying point of the win animation."""

from .. import icons as I
from .. import shapes as S
from .. import style as St
from .features import flag
from .home import trophy


def banner(colour, draw):
    def drawing(pen, w, h):
        pen.unit = w
        disc = S.circle(w / 2, h / 2, w * 0.46)
        pen.shadow(disc)
        pen.body(disc, colour, glint=False)
        pen.fill(S.circle(w / 2, h / 2, w * 0.38), St.light(colour, 0.4))
        draw(pen, w / 2, h / 2, w * 0.8)

    return drawing


def crossed_flags(pen, cx, cy, s):
    flag(pen, cx - s * 0.14, cy, s * 0.8)
    flag(pen, cx + s * 0.14, cy + s * 0.04, s * 0.8)


def torn_flag(pen, cx, cy, s):
    pen.flat(S.rect(cx - s * 0.3, cy - s * 0.4, s * 0.05, s * 0.8), St.INK)
    cloth = S.polygon([(cx - s * 0.25, cy - s * 0.38), (cx + s * 0.3, cy - s * 0.34), (cx + s * 0.12, cy - s * 0.18),
                       (cx + s * 0.28, cy - s * 0.02), (cx - s * 0.25, cy + s * 0.02)])
    pen.body(cloth, St.GREY, glint=False)


def film(pen, w, h):
    pen.unit = w
    body = S.rounded_rect(w * 0.1, h * 0.2, w * 0.8, h * 0.6, w * 0.1)
    pen.body(body, St.PURPLE, glint=False)
    I.play_triangle(pen, w / 2, h / 2, w * 0.36)


def bar(colour):
    def drawing(pen, w, h):
        shape = S.rounded_rect(1, 1, w - 2, h - 2, (h - 2) / 2)
        pen.fill(shape, colour)
        pen.fill(S.rounded_rect(h * 0.3, 3, w - h * 0.6, h * 0.25, h * 0.12), St.WHITE, 0.35)

    return drawing


def point(pen, w, h):
    I.star(pen, w / 2, h / 2, w * 0.9)


def draw(book):
    atlas = book.atlas("SpriteAtlas/SoloRaceAtlas")
    atlas.add("SoloRace_Start", I.picture(220, 220, banner(St.BLUE, crossed_flags)))
    atlas.add("SoloRace_Win", I.picture(220, 220, banner(St.GOLD, lambda pen, x, y, s: trophy(pen, x, y, s * 0.9))))
    atlas.add("SoloRace_Fail", I.picture(220, 220, banner(St.GREY, torn_flag)))
    atlas.add("SoloRace_Ad", I.picture(56, 56, film))
    atlas.add("SoloRace_BarBlue", I.picture(320, 28, bar(St.BLUE)))
    atlas.add("SoloRace_BarRed", I.picture(320, 28, bar(St.RED)))
    atlas.add("SoloRace_Point", I.picture(48, 48, point))
