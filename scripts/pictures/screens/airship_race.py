"""The airship race's pictures: the atlas "SpriteAtlas/AirshipRaceAtlas" (the sky of the panel, the lane
boards of the player's own lane and the others', the reward boxes by phase and their backgrounds, the
card frames, the crown of the leader, the info button, the launcher's scene, the phase icons of the entry
button), the sprite resources "Images/AirshipRace/top_bg_1..3" (the panel's banner, a sunnier sky each
phase) and "top_box_1..3" (the phase's chest on the banner), and the skeletons' attachments: "Airship"
(the racing airship, green "gre1..3" for the player, red "red1..3" for the others, bigger balloons in the
later phases) and "AirshipJoin" (the widget's airship of phases "1".."3")."""

from .. import icons as I
from .. import shapes as S
from .. import style as St

PHASE_BANDS = (St.mix(St.WOOD, St.ORANGE, 0.4), St.SILVER, St.GOLD)
SKIES = (St.SKY, St.light(St.SKY, 0.25), St.mix(St.SKY, St.GOLD, 0.25))


def airship(balloon, phase):
    """An airship: a balloon with stripes over a gondola; later phases fly a longer balloon."""

    def drawing(pen, w, h):
        length = w * (0.62 + 0.1 * phase)
        body = S.ellipse(w / 2, h * 0.36, length / 2, h * 0.26)
        pen.body(body, balloon)
        for k in (-1, 0, 1):
            pen.paint(pen.mask(S.rect(w / 2 + k * length * 0.22 - 3, 0, 6, h)) & pen.mask(body), St.WHITE, 0.55)
        for side in (-1, 1):
            pen.body(S.rect(w / 2 + side * w * 0.14 - 1.5, h * 0.58, 3, h * 0.14), St.BROWN, rims=False, glint=False)
        pen.body(S.rounded_rect(w * 0.3, h * 0.7, w * 0.4, h * 0.2, 6), St.WOOD)
        fin = S.polygon([(w / 2 + length / 2 - 6, h * 0.36), (w / 2 + length / 2 + 10, h * 0.16),
                         (w / 2 + length / 2 + 10, h * 0.56)])
        pen.body(fin, St.dark(balloon, 0.2), glint=False)

    return I.picture(120, 110, drawing)


def sky(colour, clouds=True):
    def drawing(pen, w, h):
        pen.fill(S.rect(0, 0, w, h), colour)
        pen.fill(S.rect(0, h * 0.7, w, h * 0.3), St.light(colour, 0.35), 0.7)
        if clouds:
            for cx, cy, r in ((w * 0.2, h * 0.2, 30), (w * 0.72, h * 0.34, 24), (w * 0.45, h * 0.62, 34)):
                cloud = S.united(S.circle(cx, cy, r), S.circle(cx + r, cy + r * 0.2, r * 0.8),
                                 S.circle(cx - r, cy + r * 0.3, r * 0.7))
                pen.fill(cloud, St.WHITE, 0.9)

    return drawing


def banner(colour):
    def drawing(pen, w, h):
        shape = S.rounded_rect(4, 4, w - 8, h - 8, 28)
        pen.shadow(shape)
        pen.body(shape, colour, glint=False)
        pen.fill(S.rounded_rect(16, h * 0.56, w - 32, h * 0.3, 16), St.dark(colour, 0.35), 0.8)

    return drawing


def board(colour):
    def drawing(pen, w, h):
        shape = S.rounded_rect(3, 3, w - 6, h - 6, 22)
        pen.fill(shape, St.dark(colour, 0.15), 0.45)
        pen.outline(shape, St.WHITE, 2)
        for k in range(6):
            pen.fill(S.rect(w / 2 - 2, h * (0.15 + 0.11 * k), 4, h * 0.05), St.WHITE, 0.6)

    return drawing


def chest(band):
    def drawing(pen, w, h):
        I.chest(pen, w / 2, h * 0.54, w * 0.82, body=St.WOOD, band=band, gem=St.RED if band == St.GOLD else St.BLUE)

    return drawing


def glow(colour):
    def drawing(pen, w, h):
        pen.fill(S.circle(w / 2, h / 2, w * 0.48), colour, 0.45)
        pen.fill(S.circle(w / 2, h / 2, w * 0.34), St.light(colour, 0.5), 0.6)

    return drawing


def head_frame(colour):
    def drawing(pen, w, h):
        pen.ring(S.rounded_rect(5, 5, w - 10, h - 10, w * 0.18), colour, 7)

    return drawing


def crown(pen, w, h):
    shape = S.polygon([(w * 0.1, h * 0.8), (w * 0.1, h * 0.3), (w * 0.3, h * 0.55), (w * 0.5, h * 0.2),
                       (w * 0.7, h * 0.55), (w * 0.9, h * 0.3), (w * 0.9, h * 0.8)])
    pen.body(shape, St.GOLD)


def info(pen, w, h):
    pen.body(S.circle(w / 2, h / 2, w * 0.44), St.BLUE)
    I.label(pen, "i", w / 2, h / 2, h * 0.5, St.WHITE, St.dark(St.BLUE, 0.2))


def track(pen, w, h):
    pen.fill(S.rounded_rect(0, 0, w, h, h / 2), St.dark(St.SKY, 0.3))


def fill(pen, w, h):
    pen.fill(S.rounded_rect(0, 0, w, h, h / 2), St.GOLD)


def draw(book):
    atlas = book.atlas("SpriteAtlas/AirshipRaceAtlas")
    atlas.add("AirshipRace_sky", I.picture(360, 640, sky(St.SKY)))
    atlas.add("AirshipRace_board_my", I.picture(126, 860, board(St.GREEN)))
    atlas.add("AirshipRace_board_other", I.picture(126, 860, board(St.BLUE)))
    for k, band in enumerate(PHASE_BANDS):
        atlas.add("AirshipRace_box_%d" % (k + 1), I.picture(96, 96, chest(band)))
        atlas.add("AirshipRace_icon_%d" % (k + 1), airship((St.RED, St.PURPLE, St.ORANGE)[k], k + 1))
    atlas.add("AirshipRace_box_bg_my", I.picture(110, 110, glow(St.GOLD)))
    atlas.add("AirshipRace_box_bg_other", I.picture(110, 110, glow(St.SILVER)))
    atlas.add("AirshipRace_head_my", I.picture(84, 84, head_frame(St.GREEN)))
    atlas.add("AirshipRace_head_other", I.picture(84, 84, head_frame(St.WOOD)))
    atlas.add("AirshipRace_crown", I.picture(48, 40, crown))
    atlas.add("AirshipRace_info", I.picture(64, 64, info))
    atlas.add("AirshipRace_line", I.picture(12, 8, lambda pen, w, h: pen.fill(S.rect(0, 0, w, h), St.WHITE)))
    atlas.add("AirshipRace_track", I.picture(300, 24, track))
    atlas.add("AirshipRace_fill", I.picture(300, 24, fill))
    atlas.add("AirshipRace_tip", I.picture(520, 300, lambda pen, w, h: I.panel(pen, 0, 0, w, h, St.PAPER)))
    atlas.add("AirshipRace_launcher", I.picture(420, 300, sky(St.SKY)))
    for k in range(3):
        book.sprite("Images/AirshipRace/top_bg_%d" % (k + 1), I.picture(720, 220, banner(St.dark(SKIES[k], 0.25))),
                    "top_bg_%d" % (k + 1))
        book.sprite("Images/AirshipRace/top_box_%d" % (k + 1), I.picture(120, 120, chest(PHASE_BANDS[k])),
                    "top_box_%d" % (k + 1))
        book.skeleton("Airship", "ship", airship(St.GREEN, k + 1), "gre%d" % (k + 1))
        book.skeleton("Airship", "ship", airship(St.RED, k + 1), "red%d" % (k + 1))
        book.skeleton("AirshipJoin", "ship", airship((St.RED, St.PURPLE, St.ORANGE)[k], k + 1), "%d" % (k + 1))
    # Without a skin the rigs show a rival's airship of the first phase.
    book.skeleton("Airship", "ship", "Airship/red1/ship")
    book.skeleton("AirshipJoin", "ship", "AirshipJoin/1/ship")
