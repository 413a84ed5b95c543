"""The team collection's panel and the hundred-player race's map and result ("TeamHundredAtlas"): the help
button, the milestone bar's back and fill, the own and the others' row backgrounds, the box looks (a
ready glow, an opened check and the milestone pill), the race's four stage dots (failed, current, ahead,
cleared), the award marker of an island and the result's coin. The skeletons draw from the shared
skeleton atlas: the team's box ("TeamBox", bronze, silver and gold in skins 1 to 3), the race's island
("Island"), its boat ("RaceBoat") and the splash of a racer falling into the water ("Splash")."""

from .. import icons as I
from .. import shapes as S
from .. import style as St

BRONZE = (222, 140, 80)


def round_help(pen, w, h):
    pen.unit = w
    I.round_button(pen, w / 2, h / 2, w * 0.9, St.BLUE)
    I.label(pen, "?", w / 2, h / 2, h * 0.5, St.WHITE, St.dark(St.BLUE, 0.2))


def capsule(colour, edge=None):
    def drawing(pen, w, h):
        shape = S.rounded_rect(1, 1, w - 2, h - 2, (h - 2) / 2)
        if edge:
            pen.outline(shape, edge, 2)
        pen.fill(shape, colour)
        pen.fill(S.rounded_rect(h * 0.3, 3, w - h * 0.6, h * 0.25, h * 0.12), St.WHITE, 0.3)

    return drawing


def row(colour):
    def drawing(pen, w, h):
        shape = S.rounded_rect(3, 3, w - 6, h - 6, h * 0.2)
        pen.shadow(shape)
        pen.body(shape, colour, glint=False)

    return drawing


def glow(pen, w, h):
    for k in range(5):
        pen.fill(S.circle(w / 2, h / 2, w * (0.5 - k * 0.07)), St.GOLD, 0.12 + k * 0.06)


def done(pen, w, h):
    pen.unit = w
    pen.body(S.circle(w / 2, h / 2, w * 0.44), St.GREEN)
    I.check(pen, w / 2, h / 2, w * 0.5)


def dot(colour, mark=None):
    def drawing(pen, w, h):
        pen.unit = w
        pen.body(S.circle(w / 2, h / 2, w * 0.42), colour)
        if mark:
            mark(pen, w / 2, h / 2, w * 0.46)

    return drawing


def award(pen, w, h):
    I.chest(pen, w / 2, h * 0.56, w * 0.82, body=St.WOOD, band=St.GOLD, gem=St.RED)


def coin(pen, w, h):
    I.coin(pen, w / 2, h / 2, w * 0.9)


def box(band):
    def drawing(pen, w, h):
        I.chest(pen, w / 2, h * 0.56, w * 0.84, body=St.WOOD, band=band, gem=St.BLUE)

    return drawing


def island(pen, w, h):
    sand = S.ellipse(w / 2, h * 0.62, w * 0.47, h * 0.3)
    pen.fill(S.ellipse(w / 2, h * 0.7, w * 0.49, h * 0.26), St.light(St.SKY, 0.3), 0.8)
    pen.body(sand, (238, 214, 150), glint=False)
    pen.body(S.ellipse(w / 2, h * 0.52, w * 0.36, h * 0.2), St.LEAF, glint=False)
    pen.body(S.rect(w * 0.68, h * 0.12, w * 0.03, h * 0.36), St.BROWN, rims=False, glint=False)
    for dx in (-0.1, 0.0, 0.1):
        pen.body(S.ellipse(w * (0.7 + dx), h * 0.14, w * 0.08, h * 0.04), St.GREEN, rims=False, glint=False)


def splash(pen, w, h):
    for k, (dx, r) in enumerate(((0.0, 0.3), (-0.25, 0.16), (0.25, 0.16))):
        pen.fill(S.circle(w * (0.5 + dx), h * (0.55 - k * 0.02), w * r), St.WHITE, 0.85)
    pen.fill(S.ellipse(w / 2, h * 0.78, w * 0.45, h * 0.14), St.light(St.BLUE, 0.3), 0.9)


def boat(pen, w, h):
    hull = S.polygon([(4, h * 0.6), (w - 4, h * 0.6), (w * 0.82, h - 4), (w * 0.18, h - 4)])
    pen.body(S.rect(w * 0.48, 6, 5, h * 0.54), St.BROWN, rims=False, glint=False)
    pen.body(S.polygon([(w * 0.53, 8), (w * 0.53, h * 0.54), (w * 0.9, h * 0.54)]), St.WHITE, glint=False)
    pen.body(hull, St.WOOD)


def draw(book):
    atlas = book.atlas("SpriteAtlas/TeamHundredAtlas")
    atlas.add("TeamCollect_Help", I.picture(72, 72, round_help))
    atlas.add("TeamCollect_BarBack", I.picture(120, 32, capsule(St.dark(St.CREAM, 0.3), St.BROWN), border=(16, 0, 16, 0)))
    atlas.add("TeamCollect_BarFill", I.picture(120, 32, capsule(St.GREEN), border=(16, 0, 16, 0)))
    atlas.add("TeamCollect_RowMine", I.picture(120, 80, row(St.light(St.GREEN, 0.35)), border=(20, 20, 20, 20)))
    atlas.add("TeamCollect_RowOther", I.picture(120, 80, row(St.PAPER), border=(20, 20, 20, 20)))
    atlas.add("TeamCollect_Glow", I.picture(140, 140, glow))
    atlas.add("TeamCollect_Done", I.picture(48, 48, done))
    atlas.add("TeamCollect_Pill", I.picture(100, 40, capsule(St.NAVY), border=(18, 0, 18, 0)))
    atlas.add("HundredRace_DotFail", I.picture(40, 40, dot(St.RED, lambda pen, x, y, s: I.cross(pen, x, y, s))))
    atlas.add("HundredRace_DotNow", I.picture(40, 40, dot(St.GOLD, lambda pen, x, y, s: I.star(pen, x, y, s, St.WHITE))))
    atlas.add("HundredRace_DotAhead", I.picture(40, 40, dot(St.GREY)))
    atlas.add("HundredRace_DotDone", I.picture(40, 40, dot(St.GREEN, lambda pen, x, y, s: I.check(pen, x, y, s))))
    atlas.add("HundredRace_Award", I.picture(64, 64, award))
    atlas.add("HundredRace_Coin", I.picture(64, 64, coin))

    for skin, band in (("1", BRONZE), ("2", St.SILVER), ("3", St.GOLD)):
        book.skeleton("TeamBox", "box", I.picture(120, 120, box(band)), skin)
    book.skeleton("TeamBox", "box", "TeamBox/1/box")
    book.skeleton("Island", "land", I.picture(260, 160, island))
    book.skeleton("RaceBoat", "boat", I.picture(200, 130, boat))
    book.skeleton("Splash", "splash", I.picture(90, 70, splash))
