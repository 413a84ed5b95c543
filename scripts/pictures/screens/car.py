"""The car puzzle's play-test sprites: the passengers' two parts in every car colour (and hidden, grey),
their placeholders, the slot bar's colour fills and the rope segment. Drawn at twice their native pixel
size (twice the pixels per unit), so that they keep their world sizes."""

from .. import icons as I
from .. import shapes as S
from .. import style as St

COLORS = (  # value and colour, as the car vocabulary has them
    (0, (0.64, 1.0, 0.02)), (1, (0.5, 0.25, 0.0)), (2, (1.0, 0.92156863, 0.015686275)), (3, (0.0, 1.0, 0.0)),
    (4, (0.0, 0.0, 1.0)), (5, (0.0, 1.0, 1.0)), (6, (0.5, 0.0, 0.5)), (7, (1.0, 0.5, 0.5)),
    (8, (1.0, 0.647, 0.0)), (9, (1.0, 0.0, 0.0)), (10, (0.0, 0.66, 0.44)), (11, (0.0, 0.0, 0.0)),
)
PARTS = 2


def rgb(c):
    return tuple(int(round(v * 255)) for v in c)


def body(colour):
    def drawing(pen, w, h):
        pen.unit = w
        pen.body(S.rounded_rect(w * 0.12, h * 0.18, w * 0.76, h * 0.74, w * 0.3), colour, glint=False)

    return drawing


def head(colour):
    def drawing(pen, w, h):
        pen.unit = w
        pen.body(S.circle(w / 2, h * 0.5, w * 0.34), (255, 218, 180), glint=False)
        hair = pen.mask(S.circle(w / 2, h * 0.5, w * 0.34)) & pen.mask(S.rect(0, 0, w, h * 0.42))
        pen.paint(hair, St.dark(colour, 0.0) if colour != (0, 0, 0) else (60, 60, 60))

    return drawing


def question(pen, w, h):
    pen.unit = w
    pen.body(S.circle(w / 2, h / 2, w * 0.44), St.GREY, glint=False)
    I.label(pen, "?", w / 2, h / 2, h * 0.5, St.WHITE, St.INK)


def bar(colour):
    def drawing(pen, w, h):
        pen.unit = w
        pen.body(S.rounded_rect(2, 2, w - 4, h - 4, w * 0.25), colour, glint=False, width=2)

    return drawing


def segment(pen, w, h):
    pen.unit = w
    rope = S.rounded_rect(w * 0.2, 0, w * 0.6, h, w * 0.2)
    pen.fill(rope, (176, 128, 74))
    for k in range(4):
        y = h * (k + 0.5) / 4
        twist = S.polygon([(w * 0.2, y - h * 0.06), (w * 0.8, y - h * 0.14), (w * 0.8, y - h * 0.08),
                           (w * 0.2, y)])
        pen.paint(pen.mask(twist) & pen.mask(rope), (130, 88, 46))


def draw(book):
    grey = (150, 150, 156)
    for value, c in COLORS:
        colour = rgb(c)
        for k in range(1, PARTS + 1):
            book.sprite("Sprites/Trash/%d_%d" % (value, k),
                        I.picture(32, 32, body(colour) if k == 1 else head(colour)), "trash_%d_%d" % (value, k),
                        pixels_per_unit=80)
        book.sprite("Sprites/Slot/slot_color%d" % value, I.picture(36, 42, bar(colour)), "slot_color%d" % value,
                    pixels_per_unit=200)
    for k in range(1, PARTS + 1):
        book.sprite("Sprites/Trash/none_%d" % k, I.picture(32, 32, body(grey) if k == 1 else head(grey)),
                    "trash_none_%d" % k, pixels_per_unit=80)
    book.sprite("Sprites/Segment/b", I.picture(32, 64, segment), "rope_segment", pixels_per_unit=200)
    atlas = book.atlas("SpriteAtlas/CarAtlas", pixels_per_unit=80)
    atlas.add("trash_part", I.picture(32, 32, body((236, 236, 236))))
    atlas.add("trash_question", I.picture(32, 32, question))
