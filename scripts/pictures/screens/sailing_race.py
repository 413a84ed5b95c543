"""The sailing race's pictures. Its twelve sprites come from the packaged asset set, whose sprites draw the
picture at their asset path ("Assets/Modules_Res/Bundles/SailingRace/Sprites/bx1.sprite"): the name and
avatar backgrounds of the player's own row (green) and the others' (cream; the name pills deep enough for
the rows' white names), the two score pills, the
three reward chests (bronze for third, silver for second, gold for first, as "bx1" to "bx3") and the
three place badges. The race's two skeletons draw from the shared skeleton atlas: the boat of a lane
("Boat", a green sail for the player's own boat in skin P1, red for the others in P2) and the launcher's
harbour scene ("Car", six layers stacked on one bone: sky, sun, clouds, sea, boat, front waves)."""

from .. import icons as I
from .. import shapes as S
from .. import style as St

SPRITES = "Assets/Modules_Res/Bundles/SailingRace/Sprites/"

MINE = St.GREEN
OTHERS = St.mix(St.CREAM, St.WOOD, 0.35)
BRONZE = (222, 140, 80)


def pill(colour, edge):
    def drawing(pen, w, h):
        shape = S.rounded_rect(2, 2, w - 4, h - 4, (h - 4) / 2)
        pen.fill(S.move(shape, 0, 2), St.dark(edge, 0.2), 0.5)
        pen.outline(shape, edge, 2)
        pen.fill(shape, colour)
        pen.fill(S.rounded_rect(h * 0.4, 5, w - h * 0.8, h * 0.2, h * 0.1), St.WHITE, 0.3)

    return drawing


def head_box(colour):
    def drawing(pen, w, h):
        shape = S.rounded_rect(4, 4, w - 8, h - 8, w * 0.2)
        pen.shadow(shape)
        pen.body(shape, colour, glint=False)
        pen.fill(S.rounded_rect(12, 12, w - 24, h - 24, w * 0.14), St.light(colour, 0.55))

    return drawing


def score(colour):
    def drawing(pen, w, h):
        I.ribbon_badge(pen, 0, 0, w, h, colour)

    return drawing


def chest(band):
    def drawing(pen, w, h):
        pen.fill(S.circle(w / 2, h / 2, w * 0.46), St.light(band, 0.5), 0.45)
        I.chest(pen, w / 2, h * 0.54, w * 0.78, body=St.WOOD, band=band, gem=St.RED if band == St.GOLD else St.BLUE)

    return drawing


def badge(colour, text):
    def drawing(pen, w, h):
        for side in (-1, 1):
            tail = S.polygon([(w / 2 + side * w * 0.08, h * 0.5), (w / 2 + side * w * 0.3, h * 0.96),
                              (w / 2 + side * w * 0.16, h * 0.88), (w / 2 + side * w * 0.04, h * 0.98)])
            pen.body(tail, St.BLUE, rims=False, glint=False)
        pen.body(S.circle(w / 2, h * 0.42, w * 0.36), colour)
        I.label(pen, text, w / 2, h * 0.42, h * 0.3, St.WHITE, St.dark(colour, 0.1))

    return drawing


def boat(sail, w=84, h=60):
    """A sailing boat on its keel line; the bone sits at the picture's centre."""

    def drawing(pen, pw, ph):
        hull = S.polygon([(4, ph * 0.62), (pw - 4, ph * 0.62), (pw * 0.8, ph - 4), (pw * 0.2, ph - 4)])
        mast = S.rect(pw * 0.48, 6, 4, ph * 0.58)
        front = S.polygon([(pw * 0.53, 8), (pw * 0.53, ph * 0.56), (pw * 0.9, ph * 0.56)])
        back = S.polygon([(pw * 0.46, 14), (pw * 0.46, ph * 0.56), (pw * 0.16, ph * 0.56)])
        pen.body(mast, St.BROWN, rims=False, glint=False)
        pen.body(back, St.light(sail, 0.35), glint=False)
        pen.body(front, sail, glint=False)
        pen.body(hull, St.WOOD)
        pen.paint(pen.mask(S.rect(0, ph * 0.7, pw, ph * 0.06)) & pen.mask(hull), St.WHITE)

    return I.picture(w, h, drawing)


SCENE = (400, 300)


def layer(draw):
    return I.picture(SCENE[0], SCENE[1], lambda pen, w, h: draw(pen, w, h))


def sky(pen, w, h):
    pen.fill(S.rounded_rect(0, 0, w, h, 36), St.SKY)
    pen.fill(S.rounded_rect(0, h * 0.45, w, h * 0.2, 0), St.light(St.SKY, 0.4), 0.6)


def sun(pen, w, h):
    pen.fill(S.circle(w * 0.8, h * 0.22, 46), St.light(St.GOLD, 0.5), 0.5)
    pen.body(S.circle(w * 0.8, h * 0.22, 32), St.GOLD, glint=False)


def clouds(pen, w, h):
    for cx, cy, r in ((w * 0.22, h * 0.18, 22), (w * 0.5, h * 0.3, 16)):
        cloud = S.united(S.circle(cx, cy, r), S.circle(cx + r, cy + r * 0.2, r * 0.8),
                         S.circle(cx - r, cy + r * 0.3, r * 0.7))
        pen.fill(cloud, St.WHITE, 0.95)


def sea(pen, w, h):
    water = S.Path().move(0, h * 0.62)
    for k in range(8):
        x = w * k / 8.0
        water.cubic(x + w / 32, h * 0.58, x + w * 3 / 32, h * 0.58, x + w / 8, h * 0.62)
    water = water.line(w, h - 36).cubic(w, h, w, h, w - 36, h).line(36, h).cubic(0, h, 0, h, 0, h - 36).done()
    pen.fill(water, St.BLUE)


def big_boat(pen, w, h):
    x0, y0 = w * 0.5 - 80, h * 0.66 - 100
    hull = S.polygon([(x0 + 6, y0 + 74), (x0 + 154, y0 + 74), (x0 + 128, y0 + 116), (x0 + 32, y0 + 116)])
    front = S.polygon([(x0 + 85, y0 + 8), (x0 + 85, y0 + 68), (x0 + 146, y0 + 68)])
    back = S.polygon([(x0 + 74, y0 + 18), (x0 + 74, y0 + 68), (x0 + 24, y0 + 68)])
    pen.body(S.rect(x0 + 77, y0 + 6, 6, 70), St.BROWN, rims=False, glint=False)
    pen.body(back, St.light(St.GREEN, 0.35), glint=False)
    pen.body(front, St.GREEN, glint=False)
    pen.body(hull, St.WOOD)


def waves(pen, w, h):
    for k in range(5):
        cx = w * (0.1 + 0.2 * k)
        crest = S.capsule(cx - 26, h * 0.8, cx + 26, h * 0.8, 5)
        pen.fill(crest, St.WHITE, 0.8)


def draw(book):
    sprites = {
        "name_bg_my": I.picture(180, 40, pill(St.dark(MINE, 0.45), St.dark(MINE, 0.6))),
        "name_bg_other": I.picture(180, 40, pill(St.dark(St.WOOD, 0.45), St.dark(St.WOOD, 0.6))),
        "headbox_my_bg": I.picture(96, 96, head_box(MINE)),
        "headbox_other_bg": I.picture(96, 96, head_box(OTHERS)),
        "Score_bg1": I.picture(64, 44, score(St.BLUE)),
        "Score_bg2": I.picture(64, 44, score(St.ORANGE)),
        "bx1": I.picture(120, 120, chest(BRONZE)),
        "bx2": I.picture(120, 120, chest(St.SILVER)),
        "bx3": I.picture(120, 120, chest(St.GOLD)),
        "ranking_1": I.picture(52, 52, badge(St.GOLD, "1")),
        "ranking_2": I.picture(52, 52, badge(St.SILVER, "2")),
        "ranking_3": I.picture(52, 52, badge(BRONZE, "3")),
    }
    for name, picture in sorted(sprites.items()):
        book.sprite(SPRITES + name + ".sprite", picture, name)

    book.skeleton("Boat", "boat", boat(St.GREEN), "P1")
    book.skeleton("Boat", "boat", boat(St.RED), "P2")
    book.skeleton("Boat", "boat", "Boat/P2/boat")
    for k, drawing in enumerate((sky, sun, clouds, sea, big_boat, waves)):
        book.skeleton("Car", "layer%d" % (k + 1), layer(drawing))
