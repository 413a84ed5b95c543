"""The shop's goods ("ShopUiAtlas"): the entry panels and boards, the remove-ads offer's badge (a one-slot skeleton), the buy and watch buttons, the discount
mark, the time bar, the advert badge; and the pack pictures that the catalogue names ("ShopAtlas")
beside the coin packs drawn with the reward screens."""

from .. import icons as I
from .. import shapes as S
from .. import style as St


def sliced(w, h, draw, border):
    return I.picture(w, h, draw, border=border)


def entry_panel(pen, w, h):
    I.panel(pen, 0, 0, w, h, St.CREAM, radius=h * 0.2)


def board(pen, w, h):
    I.panel(pen, 0, 0, w, h, St.PAPER, radius=h * 0.2, edge=St.mix(St.CREAM, St.WOOD, 0.5))


def header(colour):
    def drawing(pen, w, h):
        I.panel(pen, 0, 0, w, h, colour, radius=h * 0.3, edge=St.dark(colour))
    return drawing


def push_button(colour):
    def drawing(pen, w, h):
        pen.unit = h
        I.button(pen, 0, 0, w, h, colour)
    return drawing


def discount(pen, w, h):
    star = S.star(w / 2, h / 2, w * 0.48, w * 0.38, 12)
    pen.shadow(star)
    # Deeper than the style's red, so the white discount text on it reads at its small size.
    pen.body(star, (190, 30, 40), glint=False)


def time_bar(pen, w, h):
    I.ribbon_badge(pen, 0, 0, w, h, St.NAVY)
    I.clock(pen, h * 0.55, h / 2, h * 0.8)


def video(pen, w, h):
    pen.body(S.rounded_rect(w * 0.08, h * 0.2, w * 0.84, h * 0.6, h * 0.14), St.RED, glint=False)
    I.play_triangle(pen, w / 2, h / 2, w * 0.34)


def count_badge(pen, w, h):
    I.round_button(pen, w / 2, h / 2, w, St.RED)


def coin_bag(pen, w, h):
    I.chest(pen, w / 2, h * 0.6, w * 0.86, St.PURPLE, St.GOLD, St.TEAL)
    I.coin_pile(pen, w * 0.32, h * 0.32, w * 0.42, 3)
    I.coin_pile(pen, w * 0.68, h * 0.3, w * 0.42, 3)


def honour_pass(pen, w, h):
    I.ribbon_badge(pen, w * 0.08, h * 0.3, w * 0.84, h * 0.4, St.PURPLE)
    I.star(pen, w / 2, h / 2, w * 0.56, St.GOLD)


def no_ads_badge(pen, w, h):
    I.panel(pen, w * 0.1, h * 0.12, w * 0.8, h * 0.76, St.BLUE, radius=h * 0.2)
    I.label(pen, "AD", w / 2, h / 2, h * 0.3, St.WHITE, St.INK)
    bar = S.stroke([(w * 0.22, h * 0.22), (w * 0.78, h * 0.78)], w * 0.07, closed=False)
    pen.fill(S.outline(bar, 2.5), St.WHITE)
    pen.fill(bar, St.RED)


def level_badge(colour):
    def drawing(pen, w, h):
        pen.unit = w
        shape = S.star(w / 2, h / 2, w * 0.48, w * 0.36, 8)
        pen.shadow(shape)
        pen.body(shape, colour, glint=False)
    return drawing


def piggy(opened):
    def drawing(pen, w, h):
        I.chest(pen, w / 2, h * 0.6, w * 0.84, St.PINK, St.GOLD, St.RED)
        if opened:
            I.coin_pile(pen, w / 2, h * 0.28, w * 0.56, 4)
        else:
            I.lock(pen, w / 2, h * 0.62, w * 0.28)
    return drawing


def bar(colour):
    def drawing(pen, w, h):
        I.ribbon_badge(pen, 0, 0, w, h, colour)
    return drawing


def full_mark(pen, w, h):
    I.ribbon_badge(pen, 0, 0, w, h, St.RED)
    I.label(pen, "MAX", w / 2, h / 2, h * 0.42, St.WHITE, St.INK)


def rig(slot, height):
    """A one-slot skeleton for the offer's badge, with its looping "idle"."""
    return {"bones": [{"name": "root"}, {"name": slot, "parent": "root", "x": 0, "y": 0}],
            "slots": [{"name": slot, "bone": slot, "attachment": slot}],
            "bounds": {"x": -150, "y": -height / 2, "width": 300, "height": height},
            "animations": {"idle": {"duration": 1.5}}}


def draw(book):
    book.skeleton("RemoveAdSkel", "badge", I.picture(260, 200, no_ads_badge))
    book.document("Spine/RemoveAdSkel", rig("badge", 220))
    ui = book.atlas("SpriteAtlas/ShopUiAtlas")
    ui.add("Shop_Panel", sliced(120, 120, entry_panel, (30, 30, 30, 30)))
    ui.add("Shop_Board", sliced(100, 100, board, (24, 24, 24, 24)))
    ui.add("Shop_Ribbon", sliced(120, 80, header(St.PURPLE), (30, 30, 30, 30)))
    ui.add("Shop_Header", sliced(120, 80, header(St.TEAL), (30, 30, 30, 30)))
    ui.add("Shop_BuyButton", sliced(160, 84, push_button(St.GREEN), (36, 36, 36, 36)))
    ui.add("Shop_WatchButton", sliced(160, 84, push_button(St.ORANGE), (36, 36, 36, 36)))
    ui.add("Shop_TimeBar", sliced(120, 50, time_bar, (50, 20, 24, 20)))
    ui.add("Shop_Discount", I.picture(110, 110, discount))
    ui.add("Shop_Video", I.picture(50, 50, video))
    ui.add("Shop_CountBadge", I.picture(56, 56, count_badge))
    ui.add("Shop_BarBack", sliced(120, 40, bar(St.GREY), (20, 20, 20, 20)))
    ui.add("Shop_BarFill", I.picture(460, 40, bar(St.GOLD)))
    ui.add("Shop_Full", I.picture(120, 60, full_mark))
    ui.add("goldReserveClosed", I.picture(200, 200, piggy(False)))
    ui.add("goldReserveOpen", I.picture(200, 200, piggy(True)))
    # The reserve's level badges, which the code asks for in the items' atlas.
    items = book.atlas("SpriteAtlas/ImgAtlas")
    for level, colour in ((1, St.ORANGE), (2, St.BLUE), (3, St.PURPLE)):
        items.add("goldLevel%d" % level, I.picture(90, 90, level_badge(colour)))
    packs = book.atlas("SpriteAtlas/ShopAtlas")
    packs.add("shop_coin_3", I.picture(160, 160, coin_bag))
    packs.add("shop_pass", I.picture(160, 160, honour_pass))
