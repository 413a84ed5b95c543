"""Reward pictures: the chests and gift boxes of the reward skeletons (one look per skin), the daily
sign-in cells in their four states ("SignAtlas"), the shop's coin packs ("ShopAtlas") and the collect
task's reward chests ("GroupRank")."""

import json
import os

from .. import icons as I
from .. import shapes as S
from .. import style as St

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "..", "resources")

# Chest looks by tier: body, bands, gem.
CHESTS = (
    (St.WOOD, St.GOLD, St.RED),
    (St.SILVER, St.BLUE, St.GOLD),
    (St.GOLD, St.RED, St.BLUE),
    (St.PURPLE, St.GOLD, St.GREEN),
    (St.TEAL, St.GOLD, St.PINK),
    (St.RED, St.GOLD, St.GOLD),
    (St.NAVY, St.SILVER, St.GOLD),
    (St.GREEN, St.GOLD, St.PURPLE),
)
GIFTS = ((St.RED, St.GOLD), (St.BLUE, St.GOLD), (St.PURPLE, St.PINK), (St.GREEN, St.GOLD))

# The reward skeletons whose attachments are chests (the rest are gift boxes).
GIFT_SKELETONS = ("GiftBox", "CommonGiftBox")
SKELETON_FOLDERS = ("UIManager/OpenBox/Spine", "UIManager/Common/Spine")


def chest_picture(look, size=240):
    body, band, gem = look
    return I.picture(size, int(size * 0.86), lambda pen, w, h: I.chest(pen, w / 2, h / 2, w * 0.92, body, band, gem))


def gift_picture(look, size=240):
    paper, ribbon = look
    return I.picture(size, size, lambda pen, w, h: I.gift(pen, w / 2, h / 2, w * 0.9, paper, ribbon))


def tier(skin):
    digits = "".join(ch for ch in skin if ch.isdigit())
    return int(digits) - 1 if digits else 0


def reward_skeletons(book, resources):
    """Every reward skeleton's attachments, per skin, from the skeletons' descriptions: chests, or gift
    boxes for the gift skeletons, one look per skin number (the default skin shows the first look). A
    look is drawn once; its other names share its pixels."""
    drawn = {}

    def look_of(gift, look):
        key = (gift, look)
        if key in drawn:
            return drawn[key]
        return gift_picture(GIFTS[look]) if gift else chest_picture(CHESTS[look])

    for folder in SKELETON_FOLDERS:
        directory = os.path.join(resources, folder)
        for file_name in sorted(os.listdir(directory)):
            if not file_name.endswith(".json"):
                continue
            name = file_name[:-5]
            with open(os.path.join(directory, file_name), encoding="utf-8") as f:
                description = json.load(f)
            gift = name in GIFT_SKELETONS
            looks = len(GIFTS) if gift else len(CHESTS)
            attachments = sorted({slot["attachment"] for slot in description.get("slots", [])
                                  if slot.get("attachment")})
            for attachment in attachments:
                for skin in [None] + list(description.get("skins", [])):
                    look = tier(skin) % looks if skin else 0
                    added = book.skeleton(name, attachment, look_of(gift, look), skin)
                    drawn.setdefault((gift, look), added)


def sign_cell(wide, state):
    """A day cell: 0 none, 1 not yet, 2 to claim today (glowing), 3 claimed (faded)."""
    w, h = (640, 220) if wide else (200, 220)
    colour = {0: St.CREAM, 1: St.CREAM, 2: St.light(St.GOLD, 0.35), 3: St.mix(St.CREAM, St.GREY, 0.35)}[state]
    edge = {0: St.WOOD, 1: St.WOOD, 2: St.ORANGE, 3: St.GREY}[state]

    def drawing(pen, pw, ph):
        pen.unit = 120
        shape = S.rounded_rect(4, 4, pw - 8, ph - 8, 26)
        if state == 2:
            pen.fill(S.outline(shape, 4), St.GOLD, 0.6)
        pen.fill(S.move(shape, 0, 4), St.dark(edge, 0.1), 0.5)
        pen.outline(shape, St.dark(edge, 0.05), 3.5)
        pen.fill(shape, colour)
        top = S.rounded_rect(10, 10, pw - 20, 44, 18)
        pen.fill(top, St.light(edge, 0.25) if state != 3 else St.light(St.GREY, 0.3))

    return I.picture(w, h, drawing, border=(40, 60, 40, 40))


def draw(book):
    reward_skeletons(book, RESOURCES)
    draw_level_end(book)
    sign = book.atlas("SpriteAtlas/SignAtlas")
    for state in range(4):
        sign.add("SinUI_N_%d" % state, sign_cell(False, state))
        sign.add("SinUI_S_%d" % state, sign_cell(True, state))
    shop = book.atlas("SpriteAtlas/ShopAtlas")
    shop.add("ShopUI_16", I.picture(96, 96, lambda pen, w, h: I.coin_pile(pen, w / 2, h / 2, w * 0.92, 4)))
    shop.add("shop_coin_1", I.picture(160, 160, lambda pen, w, h: I.coin_pile(pen, w / 2, h / 2, w * 0.9, 3)))

    def coin_chest(pen, w, h):
        I.chest(pen, w / 2, h * 0.58, w * 0.82, St.WOOD, St.GOLD, St.RED)
        I.coin_pile(pen, w / 2, h * 0.3, w * 0.5, 3)

    shop.add("shop_coin_2", I.picture(160, 160, coin_chest))

    def no_ads(pen, w, h):
        pen.body(S.rounded_rect(w * 0.14, h * 0.26, w * 0.72, h * 0.48, h * 0.1), St.BLUE, glint=False)
        I.label(pen, "AD", w / 2, h / 2, h * 0.24, St.WHITE, None)
        ring = S.united(S.stroke(S.circle(w / 2, h / 2, w * 0.42)[0], w * 0.08),
                        S.stroke([(w * 0.2, h * 0.2), (w * 0.8, h * 0.8)], w * 0.08, closed=False))
        pen.fill(S.outline(ring, 2.5), St.WHITE)
        pen.fill(ring, St.RED)

    def starter(pen, w, h):
        I.gift(pen, w * 0.42, h * 0.44, w * 0.62, St.PURPLE, St.GOLD)
        I.coin_pile(pen, w * 0.68, h * 0.7, w * 0.42, 3)

    shop.add("shop_noads", I.picture(160, 160, no_ads))
    shop.add("shop_pack_1", I.picture(160, 160, starter))
    group = book.atlas("SpriteAtlas/GroupRank")
    for k in range(3):
        group.add("icon_box%d" % (k + 1), I.picture(100, 100, lambda pen, w, h, k=k: I.chest(
            pen, w / 2, h / 2 + 4, w * (0.78 + 0.07 * k), *CHESTS[k])))


# ----- the level's end -----

def rig(slot, height, drop=0):
    """A one-slot rig for a panel's picture (its bone `drop` units under the root), with the panel's
    "skill" (once) and "idle" (looping)."""
    return {"bones": [{"name": "root"}, {"name": slot, "parent": "root", "x": 0, "y": -drop}],
            "slots": [{"name": slot, "bone": slot, "attachment": slot}],
            "bounds": {"x": -150, "y": -height / 2, "width": 300, "height": height},
            "animations": {"skill": {"duration": 0.8}, "idle": {"duration": 1.5}}}


def win_stars(pen, w, h):
    pen.unit = 120
    for k, (dx, dy, size) in enumerate(((-0.3, 0.08, 0.36), (0.3, 0.08, 0.36), (0.0, -0.05, 0.46))):
        I.star(pen, w / 2 + dx * w, h / 2 + dy * h + h * 0.05, w * size)
    for k in range(6):
        x = w * (0.08 + 0.168 * k)
        pen.fill(S.star(x, h * (0.12 if k % 2 else 0.2), 7, 3), St.WHITE, 0.9)


def broken_heart(pen, w, h):
    pen.unit = 120
    heart = S.heart(w / 2, h / 2, h * 0.82)
    crack = [(w / 2 - 2, h * 0.12), (w / 2 + 10, h * 0.32), (w / 2 - 8, h * 0.5), (w / 2 + 8, h * 0.68),
             (w / 2, h * 0.92)]
    left = S.polygon([(0, 0)] + crack + [(0, h)])
    right = S.polygon([(w, 0)] + crack + [(w, h)])
    for half, dx, angle in ((left, -8, -6), (right, 8, 6)):
        piece = pen.mask(S.move(S.rotate(heart, angle, w / 2, h * 0.9), dx, 0)) & pen.mask(
            S.move(S.rotate(half, angle, w / 2, h * 0.9), dx, 0))
        pen.paint(piece, St.RED)
        pen.paint(piece - pen.mask(S.move(S.rotate(heart, angle, w / 2, h * 0.9), dx, -7)), St.shade(St.RED))
    for k in range(3):
        pen.fill(S.ellipse(w * (0.24 + 0.26 * k), h * 0.96, 5, 7), St.SKY, 0.9)


def draw_level_end(book):
    book.skeleton("WinStars", "banner", I.picture(300, 180, win_stars))
    book.document("Spine/WinStars", rig("banner", 200, 30))
    book.skeleton("FailHeart", "heart", I.picture(200, 180, broken_heart))
    book.document("Spine/FailHeart", rig("heart", 200))
