"""The ranking page's atlas "RankAtlas": the medals of the first three places, the row backgrounds (the
player's own row green, the others cream), the star counters' pills and the two tabs in both states."""

from .. import icons as I
from .. import shapes as S
from .. import style as St

MEDALS = ((St.GOLD, "1"), (St.SILVER, "2"), ((222, 140, 80), "3"))


def medal(colour, text):
    def drawing(pen, w, h):
        for side in (-1, 1):
            tail = S.polygon([(w / 2 + side * w * 0.08, h * 0.5), (w / 2 + side * w * 0.3, h * 0.96),
                              (w / 2 + side * w * 0.16, h * 0.88), (w / 2 + side * w * 0.04, h * 0.98)])
            pen.body(tail, St.RED if side < 0 else St.BLUE, rims=False, glint=False)
        pen.body(S.circle(w / 2, h * 0.42, w * 0.36), colour)
        I.label(pen, text, w / 2, h * 0.42, h * 0.3, St.WHITE, St.dark(colour, 0.1))

    return drawing


def row(colour, edge):
    def drawing(pen, w, h):
        pen.unit = 100
        shape = S.rounded_rect(3, 3, w - 6, h - 8, 24)
        pen.fill(S.move(shape, 0, 4), edge, 0.8)
        pen.outline(shape, edge, 2.5)
        pen.fill(shape, colour)

    return drawing


def pill(colour):
    def drawing(pen, w, h):
        shape = S.rounded_rect(2, 2, w - 4, h - 4, h / 2 - 2)
        pen.fill(shape, colour)
        pen.ring(shape, St.mix(colour, St.BROWN, 0.35), 1.5)
        I.star(pen, h * 0.55, h / 2, h * 0.8)

    return drawing


def tab(selected):
    def drawing(pen, w, h):
        pen.unit = h
        I.button(pen, 0, 0, w, h, St.ORANGE if selected else St.mix(St.CREAM, St.GREY, 0.35), radius=h * 0.36)

    return drawing


def draw(book):
    atlas = book.atlas("SpriteAtlas/RankAtlas")
    for k, (colour, text) in enumerate(MEDALS):
        atlas.add("Rank_%d" % (k + 1), I.picture(72, 72, medal(colour, text)))
    atlas.add("Rank_4", I.picture(660, 110, row(St.PAPER, St.mix(St.CREAM, St.BROWN, 0.4)), border=(30, 30, 30, 30)))
    atlas.add("Rank_5", I.picture(660, 110, row(St.light(St.GREEN, 0.7), St.mix(St.GREEN, St.WHITE, 0.2)),
                                  border=(30, 30, 30, 30)))
    atlas.add("Rank_6", I.picture(110, 44, pill(St.light(St.GREEN, 0.5))))
    atlas.add("Rank_7", I.picture(110, 44, pill(St.light(St.GOLD, 0.55))))
    atlas.add("RankUI_But_1_1", I.picture(300, 80, tab(True)))
    atlas.add("RankUI_But_1_2", I.picture(300, 80, tab(False)))
    atlas.alias("RankUI_But_2_1", "RankUI_But_1_2")
    atlas.alias("RankUI_But_2_2", "RankUI_But_1_1")
