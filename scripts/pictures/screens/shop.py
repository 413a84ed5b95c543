"""The shop's goods ("ShopUiAtlas"): the entry panels and boards, the buy and watch buttons, the discount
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
    pen.body(star, St.RED, glint=False)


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


def draw(book):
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
    packs = book.atlas("SpriteAtlas/ShopAtlas")
    packs.add("shop_coin_3", I.picture(160, 160, coin_bag))
    packs.add("shop_pass", I.picture(160, 160, honour_pass))
