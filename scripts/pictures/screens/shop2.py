"""The timed offers and the lose panel's carousel ("Shop2Atlas"): the carousel's dots and ring, the page's
plus sign, the discount gift's ribbon and old-price tag, the snow of the limited pack's gift, the winning
streak's tiers, badges and bonuses; the two gift skeletons; the shop's coin picture of the limited pack's
cells ("ShopAtlas"), the lightning item ("ImgAtlas") and the streak's home badge ("FeatureAtlas")."""

from .. import icons as I
from .. import shapes as S
from .. import style as St
from .features import feature


def bolt(pen, cx, cy, s):
    points = [(cx + s * 0.08, cy - s * 0.46), (cx - s * 0.28, cy + s * 0.06), (cx - s * 0.02, cy + s * 0.06),
              (cx - s * 0.1, cy + s * 0.46), (cx + s * 0.28, cy - s * 0.08), (cx + s * 0.02, cy - s * 0.08)]
    shape = S.polygon(points)
    pen.shadow(shape)
    pen.body(shape, St.GOLD)


def rocket(pen, cx, cy, s):
    body = S.rounded_rect(cx - s * 0.14, cy - s * 0.4, s * 0.28, s * 0.66, s * 0.14)
    pen.body(S.polygon([(cx - s * 0.3, cy + s * 0.3), (cx, cy + s * 0.02), (cx + s * 0.3, cy + s * 0.3)]), St.RED)
    pen.body(body, St.SILVER)
    pen.body(S.circle(cx, cy - s * 0.12, s * 0.08), St.SKY, rims=False, glint=False)
    pen.fill(S.polygon([(cx - s * 0.08, cy + s * 0.28), (cx, cy + s * 0.46), (cx + s * 0.08, cy + s * 0.28)]),
             St.ORANGE)


def medal(colour, tier):
    def drawing(pen, w, h):
        pen.unit = w
        ribbon = S.polygon([(w * 0.3, 0), (w * 0.5, h * 0.4), (w * 0.7, 0)])
        pen.body(ribbon, St.BLUE, glint=False)
        disc = S.circle(w / 2, h * 0.6, w * 0.36)
        pen.shadow(disc)
        pen.body(disc, colour)
        I.label(pen, str(tier), w / 2, h * 0.6, h * 0.32, St.WHITE, St.INK)
    return drawing


def flames(pen, cx, cy, s, count):
    for k in range(count):
        x = cx + s * (k - (count - 1) / 2) * 0.22
        shape = S.polygon([(x, cy - s * 0.4), (x + s * 0.16, cy + s * 0.1), (x, cy + s * 0.4), (x - s * 0.16, cy + s * 0.1)])
        pen.body(shape, St.ORANGE if k % 2 == 0 else St.RED, glint=False)


def flame(count):
    def drawing(pen, w, h):
        pen.unit = w
        flames(pen, w / 2, h / 2, w, count)
    return drawing


def dot(colour):
    def drawing(pen, w, h):
        pen.body(S.circle(w / 2, h / 2, w * 0.38), colour, glint=False)
    return drawing


def ring(pen, w, h):
    pen.fill(S.stroke(S.circle(w / 2, h / 2, w * 0.42)[0], w * 0.1), St.GOLD)


def snow(pen, w, h):
    for k in range(14):
        x = w * ((k * 37) % 100) / 100
        y = h * ((k * 61) % 100) / 100
        pen.fill(S.circle(x, y, w * 0.012), St.WHITE, 0.8)


def tier_mark(colour, mark):
    def drawing(pen, w, h):
        pen.unit = w
        I.round_button(pen, w / 2, h / 2, w * 0.9, colour)
        mark(pen, w / 2, h / 2, w * 0.44)
    return drawing


def panel(colour):
    def drawing(pen, w, h):
        I.panel(pen, 0, 0, w, h, colour, radius=h * 0.2, edge=St.dark(colour))
    return drawing


def draw(book):
    atlas = book.atlas("SpriteAtlas/Shop2Atlas")
    atlas.add("FailShop_Dot", I.picture(30, 30, dot(St.GREY)))
    atlas.add("FailShop_DotOn", I.picture(30, 30, dot(St.GOLD)))
    atlas.add("FailShop_Ring", I.picture(40, 40, ring))
    atlas.add("Shop2_Plus", I.picture(36, 36, lambda pen, w, h: I.plus(pen, w / 2, h / 2, w * 0.9, St.GREEN, St.INK)))
    atlas.add("Shop2_Snow", I.picture(300, 150, snow))
    atlas.add("Shop2_Ribbon", I.picture(200, 80, lambda pen, w, h: I.ribbon_badge(pen, 0, 0, w, h, St.RED)))
    atlas.add("Shop2_OldPrice", I.picture(200, 60, lambda pen, w, h: I.ribbon_badge(pen, 0, 0, w, h, St.CREAM)))
    atlas.add("Streak_Rocket", I.picture(60, 60, lambda pen, w, h: rocket(pen, w / 2, h / 2, w)))
    atlas.add("Streak_Clock", I.picture(60, 60, lambda pen, w, h: I.clock(pen, w / 2, h / 2, w * 0.9)))
    atlas.add("Streak_LevelOff", I.picture(560, 130, panel(St.SILVER), border=(30, 30, 30, 30)))
    atlas.add("Streak_LevelOn", I.picture(560, 130, panel(St.CREAM), border=(30, 30, 30, 30)))
    atlas.add("Streak_TierPassed", I.picture(90, 90, tier_mark(St.GREEN, lambda pen, x, y, s: I.check(pen, x, y, s))))
    atlas.add("Streak_TierCurrent", I.picture(90, 90, tier_mark(St.ORANGE, lambda pen, x, y, s: I.star(pen, x, y, s))))
    atlas.add("Streak_TierAhead", I.picture(90, 90, tier_mark(St.GREY, lambda pen, x, y, s: I.lock(pen, x, y, s))))
    atlas.add("Streak_BarFill", I.picture(40, 480, lambda pen, w, h: I.ribbon_badge(pen, 0, 0, w, h, St.ORANGE)))
    for tier, colour in ((1, St.ORANGE), (2, St.SILVER), (3, St.GOLD)):
        atlas.add("Streak_Status%d" % tier, I.picture(90, 90, medal(colour, tier)))
    for tier in range(4):
        atlas.add("Streak_Level%d" % tier, I.picture(70, 70, flame(tier + 1)))
    book.atlas("SpriteAtlas/ShopAtlas").add(
        "ShopUI_99", I.picture(120, 100, lambda pen, w, h: I.coin_pile(pen, w / 2, h / 2, w * 0.8, 5)))
    book.atlas("SpriteAtlas/ImgAtlas").add("Items_20001", I.picture(96, 96, lambda pen, w, h: bolt(pen, w / 2, h / 2, w)))
    book.atlas("SpriteAtlas/FeatureAtlas").add(
        "Feature_WinningStreakButton", I.picture(100, 100, feature(St.ORANGE, lambda pen, x, y, s: flames(pen, x, y, s, 3))))
    # The gifts: one slot each; the limited pack's opens (its title fades in at "temp") then idles, the
    # discount gift's shows and opens its contents at "open".
    book.skeleton("LimitedTimePackGift", "gift", I.picture(220, 200, lambda pen, w, h: I.gift(pen, w / 2, h / 2, w * 0.8)))
    book.document("Spine/LimitedTimePackGift", rig("gift", 220, {"open": {"duration": 1.0, "events": [
        {"name": "temp", "time": 0.5}]}, "idle": {"duration": 1.5}}))
    book.skeleton("DiscountGiftSkel", "gift", I.picture(240, 220, lambda pen, w, h: I.gift(pen, w / 2, h / 2, w * 0.8,
                                                                                            St.PINK, St.GOLD)))
    book.document("Spine/DiscountGiftSkel", rig("gift", 240, {"show": {"duration": 1.0, "events": [
        {"name": "open", "time": 0.6}]}, "idle": {"duration": 1.5}}))


def rig(slot, height, animations):
    return {"bones": [{"name": "root"}, {"name": slot, "parent": "root", "x": 0, "y": 0}],
            "slots": [{"name": slot, "bone": slot, "attachment": slot}],
            "bounds": {"x": -130, "y": -height / 2, "width": 260, "height": height},
            "animations": animations}
