"""The space trip's pictures. The pinball machine's frame ("spaceTrip_machine", drawn from the same table
as the colliders, scripts/space_trip_machine.py: walls, the two upper corners, the launch lane with its
launcher, the dividers and the seven landing slots, the x10 slot in red), the ball, the barriers with
their pips and bonus ring, the launcher's handle and plunger, the guide finger, the stage box, the lock
and finish marks and the badge's rocket go in "SpaceTripAtlas". The packaged pictures draw at their
asset path (".../SpaceTrip/Sprites/spaceTrip_mult5.sprite"): the multiplier button in the colour of each
shot multiplier and in grey, and the slot labels x2, x3 and x10."""

import space_trip_machine as M

from .. import icons as I
from .. import shapes as S
from .. import style as St

ATLAS = "SpriteAtlas/SpaceTripAtlas"
PACKAGE = "Assets/Modules_Res/Bundles/Modules/SpaceTrip/Sprites/"

SPACE = (26, 18, 74)
FRAME = (92, 84, 190)
NEON = (124, 77, 255)

MULT_COLOURS = {1: (92, 180, 72), 5: (196, 64, 190), 10: (240, 120, 40), 20: (226, 60, 120), 50: (200, 40, 70)}


def to_picture(point):
    """Machine units (y up, centre origin) to the picture's pixels (y down, top left origin)."""
    w, h = M.SIZE
    return (point[0] + w / 2.0, h / 2.0 - point[1])


def box_shape(centre, size):
    x, y = to_picture((centre[0] - size[0] / 2.0, centre[1] + size[1] / 2.0))
    return S.rect(x, y, size[0], size[1])


def machine(pen, w, h):
    pen.fill(S.rounded_rect(0, 0, w, h, 24), SPACE)
    for k in range(40):
        x = (k * 137) % w
        y = (k * 71) % h
        pen.fill(S.circle(x, y, 1.5 + (k % 3) * 0.6), St.WHITE, 0.5)
    # Flat fills of exactly the colliders' shapes, so that the ball meets what the player sees.
    for name in ("Collider_left", "OuterRight", "Ceiling"):
        pen.fill(box_shape(*M.BOXES[name]), FRAME)
    pen.fill(box_shape(*M.BOXES["Launcher"]), St.GREY)
    for outline in (M.CORNER_LEFT, M.CORNER_RIGHT, M.LANE_WALL):
        pen.fill(S.polygon([to_picture(p) for p in outline]), FRAME)
    # The landing slots, under the dividers: the x10 slot red, the others by how much they pay.
    edges = [-280] + M.DIVIDERS + [200]
    tints = [St.BLUE, St.TEAL, St.GREEN, St.RED, St.GREEN, St.TEAL, St.BLUE]
    for k in range(7):
        x0, y0 = to_picture((edges[k], -355))
        pen.fill(S.rect(x0, y0, edges[k + 1] - edges[k], 70), tints[k], 0.45)
    for x in M.DIVIDERS:
        pen.fill(S.polygon([to_picture((x + dx, M.DIVIDER_Y + dy)) for dx, dy in M.DIVIDER_POST]), St.SILVER)
    pen.fill(box_shape(*M.BOXES["Bottom"]), FRAME)


def ball(pen, w, h):
    pen.body(S.circle(w / 2, h / 2, w * 0.46), (200, 220, 255))
    pen.fill(S.circle(w * 0.38, h * 0.36, w * 0.12), St.WHITE, 0.9)


def barrier(pen, w, h):
    pen.fill(S.circle(w / 2, h / 2, w * 0.48), NEON, 0.35)
    pen.body(S.circle(w / 2, h / 2, w * 0.4), St.dark(St.PURPLE, 0.2))
    pen.fill(S.circle(w / 2, h / 2, w * 0.28), St.dark(St.PURPLE, 0.45))


def ring(pen, w, h):
    pen.fill(S.outline(S.circle(w / 2, h / 2, w * 0.44), w * 0.06), St.GOLD)


def pip(pen, w, h):
    pen.fill(S.circle(w / 2, h / 2, w * 0.45), St.GOLD)


def handle(pen, w, h):
    pen.body(S.rounded_rect(4, 4, w - 8, h - 8, 10), St.RED)
    for k in range(3):
        pen.fill(S.rect(w * 0.25, h * (0.32 + 0.16 * k), w * 0.5, 3), St.WHITE, 0.7)


def plunger(pen, w, h):
    pen.body(S.rounded_rect(6, 2, w - 12, h - 4, 6), St.SILVER, glint=False)


def arrow(pen, w, h):
    pen.body(S.polygon([(w / 2, 2), (w - 4, h * 0.5), (w * 0.66, h * 0.5), (w * 0.66, h - 2), (w * 0.34, h - 2),
                        (w * 0.34, h * 0.5), (4, h * 0.5)]), St.GOLD, glint=False)


def finger(pen, w, h):
    hand = S.united(S.rounded_rect(w * 0.38, 2, w * 0.22, h * 0.6, w * 0.11),
                    S.rounded_rect(w * 0.22, h * 0.4, w * 0.6, h * 0.56, w * 0.2))
    pen.body(hand, (255, 214, 180))


def score(pen, w, h):
    pen.body(S.rounded_rect(2, 2, w - 4, h - 4, h / 2 - 2), NEON)


def chest(pen, w, h):
    I.chest(pen, w / 2, h * 0.56, w * 0.8, body=St.PURPLE, band=St.GOLD)


def lock(pen, w, h):
    I.lock(pen, w / 2, h / 2, w * 0.8)


def finish(pen, w, h):
    pen.body(S.circle(w / 2, h / 2, w * 0.44), St.GREEN)
    I.check(pen, w / 2, h / 2, w * 0.5)


def rocket(pen, w, h):
    body = S.polygon([(w / 2, 2), (w * 0.7, h * 0.4), (w * 0.7, h * 0.78), (w * 0.3, h * 0.78), (w * 0.3, h * 0.4)])
    for side in (-1, 1):
        pen.body(S.polygon([(w / 2 + side * w * 0.2, h * 0.55), (w / 2 + side * w * 0.42, h * 0.9),
                            (w / 2 + side * w * 0.2, h * 0.8)]), St.RED, rims=False, glint=False)
    pen.body(body, St.SILVER)
    pen.body(S.circle(w / 2, h * 0.42, w * 0.1), St.BLUE, rims=False, glint=False)
    pen.fill(S.polygon([(w * 0.38, h * 0.8), (w * 0.62, h * 0.8), (w / 2, h - 2)]), St.ORANGE)


def mult_button(colour):
    def drawing(pen, w, h):
        pen.body(S.rounded_rect(3, 3, w - 6, h - 6, (h - 6) / 2), St.dark(colour, 0.15))

    return drawing


def slot_label(text, colour):
    def drawing(pen, w, h):
        I.label(pen, text, w / 2, h / 2, h * 0.6, colour, St.dark(colour, 0.5))

    return drawing


def draw(book):
    atlas = book.atlas(ATLAS)
    atlas.add("spaceTrip_machine", I.picture(M.SIZE[0], M.SIZE[1], machine))
    atlas.add("spaceTrip_ball", I.picture(32, 32, ball))
    atlas.add("spaceTrip_barrier", I.picture(52, 52, barrier))
    atlas.add("spaceTrip_ring", I.picture(76, 76, ring))
    atlas.add("spaceTrip_pip", I.picture(10, 10, pip))
    atlas.add("spaceTrip_handle", I.picture(70, 50, handle))
    atlas.add("spaceTrip_plunger", I.picture(44, 40, plunger))
    atlas.add("spaceTrip_arrow", I.picture(40, 50, arrow))
    atlas.add("spaceTrip_finger", I.picture(60, 70, finger))
    atlas.add("spaceTrip_score", I.picture(180, 70, score))
    atlas.add("spaceTrip_box", I.picture(90, 90, chest))
    atlas.add("spaceTrip_lock", I.picture(48, 48, lock))
    atlas.add("spaceTrip_finish", I.picture(48, 48, finish))
    atlas.add("spaceTrip_rocket", I.picture(44, 44, rocket))
    for m, colour in sorted(MULT_COLOURS.items()):
        book.sprite(PACKAGE + "spaceTrip_mult%d.sprite" % m, I.picture(150, 64, mult_button(colour)),
                    "spaceTrip_mult%d" % m)
    book.sprite(PACKAGE + "spaceTrip_multGray.sprite", I.picture(150, 64, mult_button(St.GREY)), "spaceTrip_multGray")
    for m, colour in ((2, St.TEAL), (3, St.GREEN), (10, St.RED)):
        book.sprite(PACKAGE + "spaceTrip_x%d.sprite" % m, I.picture(96, 56, slot_label("x%d" % m, colour)),
                    "spaceTrip_x%d" % m)
