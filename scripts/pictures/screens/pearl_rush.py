"""The pearl rush's pictures, the atlas "SpriteAtlas/PearlRushAtlas": the panel's sea, the top bar, the
multiplier ladder (a shell per step, lit for the current one) and the pearl that stands on it, the rank
medals of the first three, the row backgrounds (the player's own row green, the others cream) and score
pills, the chests of ranks 1, 2, 3 and of every other rewarded rank, the info button and the launcher's
picture."""

from .. import icons as I
from .. import shapes as S
from .. import style as St

BRONZE = (222, 140, 80)


def sea(pen, w, h):
    pen.fill(S.rect(0, 0, w, h), St.dark(St.TEAL, 0.35))
    for k in range(7):
        pen.fill(S.circle(w * (0.1 + 0.13 * k), h * (0.2 + 0.09 * (k % 3)), 6 + 2 * (k % 3)), St.WHITE, 0.35)


def bar(pen, w, h):
    shape = S.rounded_rect(4, 4, w - 8, h - 8, 26)
    pen.shadow(shape)
    pen.body(shape, St.NAVY, glint=False)


def pearl(pen, w, h):
    pen.body(S.circle(w / 2, h / 2, w * 0.42), St.light(St.PINK, 0.7))
    pen.fill(S.circle(w * 0.38, h * 0.36, w * 0.12), St.WHITE, 0.9)


def shell(lit):
    def drawing(pen, w, h):
        colour = St.GOLD if lit else St.mix(St.CREAM, St.GREY, 0.4)
        fan = S.polygon([(w / 2, h * 0.9)] + [(w / 2 + w * 0.44 * c, h * 0.9 - h * 0.7 * s)
                                               for c, s in ((-1, 0.3), (-0.7, 0.8), (0, 1), (0.7, 0.8), (1, 0.3))])
        pen.body(fan, colour)

    return drawing


def medal(colour, text):
    def drawing(pen, w, h):
        pen.body(S.circle(w / 2, h / 2, w * 0.42), colour)
        I.label(pen, text, w / 2, h / 2, h * 0.4, St.WHITE, St.dark(colour, 0.1))

    return drawing


def row(colour, edge):
    def drawing(pen, w, h):
        shape = S.rounded_rect(3, 3, w - 6, h - 8, 24)
        pen.fill(S.move(shape, 0, 4), edge, 0.8)
        pen.outline(shape, edge, 2.5)
        pen.fill(shape, colour)

    return drawing


def pill(colour):
    def drawing(pen, w, h):
        shape = S.rounded_rect(2, 2, w - 4, h - 4, h / 2 - 2)
        pen.fill(shape, colour)
        pen.ring(shape, St.dark(colour, 0.3), 1.5)

    return drawing


def chest(band):
    def drawing(pen, w, h):
        I.chest(pen, w / 2, h * 0.54, w * 0.82, body=St.WOOD, band=band, gem=St.RED if band == St.GOLD else St.BLUE)

    return drawing


def info(pen, w, h):
    pen.body(S.circle(w / 2, h / 2, w * 0.44), St.TEAL)
    I.label(pen, "i", w / 2, h / 2, h * 0.5, St.WHITE, St.dark(St.TEAL, 0.2))


def draw(book):
    atlas = book.atlas("SpriteAtlas/PearlRushAtlas")
    atlas.add("PearlRush_sea", I.picture(360, 640, sea))
    atlas.add("PearlRush_bar", I.picture(700, 260, bar))
    atlas.add("PearlRush_pearl", I.picture(56, 56, pearl))
    atlas.add("PearlRush_step", I.picture(84, 70, shell(False)))
    atlas.add("PearlRush_step_lit", I.picture(84, 70, shell(True)))
    for k, colour in enumerate((St.GOLD, St.SILVER, BRONZE)):
        atlas.add("PearlRush_rank_%d" % (k + 1), I.picture(64, 64, medal(colour, str(k + 1))))
    for k, band in enumerate((St.GOLD, St.SILVER, BRONZE, St.TEAL)):
        atlas.add("PearlRush_box_%d" % (k + 1), I.picture(72, 72, chest(band)))
    atlas.add("PearlRush_row_my", I.picture(640, 120, row(St.light(St.GREEN, 0.7), St.mix(St.GREEN, St.WHITE, 0.2))))
    atlas.add("PearlRush_row_other", I.picture(640, 120, row(St.PAPER, St.mix(St.CREAM, St.BROWN, 0.4))))
    atlas.add("PearlRush_score_my", I.picture(120, 50, pill(St.GREEN)))
    atlas.add("PearlRush_score_other", I.picture(120, 50, pill(St.NAVY)))
    atlas.add("PearlRush_info", I.picture(64, 64, info))
    atlas.add("PearlRush_tip", I.picture(560, 260, lambda pen, w, h: I.panel(pen, 0, 0, w, h, St.PAPER)))
    atlas.add("PearlRush_launcher", I.picture(420, 300, sea))
