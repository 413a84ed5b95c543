"""The common screen parts that templates name without an atlas ("CommonAtlas"): the dialog panel and
its close button, the green Play button of the reward tips, the pager dots, the reward tooltip and the
star and flower icons of the reward flights."""

from .. import icons as I
from .. import shapes as S
from .. import style as St


def dialog(pen, w, h):
    pen.unit = 120
    outer = S.rounded_rect(3, 3, w - 6, h - 6, 40)
    pen.fill(S.move(outer, 0, 5), (60, 30, 10), 0.25)
    pen.outline(outer, St.mix(St.BROWN, St.INK, 0.3), 5)
    pen.fill(outer, St.mix(St.GOLD, St.ORANGE, 0.4))
    inner = S.rounded_rect(18, 18, w - 36, h - 36, 28)
    pen.fill(S.outline(inner, 2), St.mix(St.ORANGE, St.BROWN, 0.5))
    pen.fill(inner, St.CREAM)
    pen.fill(S.rounded_rect(30, 28, w - 60, 14, 7), St.WHITE, 0.5)


def close(pen, w, h):
    I.round_button(pen, w / 2, h / 2, w, St.RED)
    I.cross(pen, w / 2, h / 2 - 1, w * 0.44, St.WHITE, St.dark(St.RED))


def play(pen, w, h):
    pen.unit = h
    I.button(pen, 0, 0, w, h, St.GREEN)


def dot(colour):
    def drawing(pen, w, h):
        pen.body(S.circle(w / 2, h / 2, w * 0.4), colour, rims=False, glint=False, width=1.5)

    return drawing


def tooltip(pen, w, h):
    # A dark rounded card for the reward preview (its counts are white).
    body = S.rounded_rect(3, 3, w - 6, h - 6, 24)
    pen.fill(S.outline(body, 2), St.CREAM, 0.9)
    pen.fill(body, (70, 48, 36), 0.94)


def draw(book):
    atlas = book.atlas("SpriteAtlas/CommonAtlas")
    atlas.add("dialog_bg", I.picture(560, 1000, dialog, border=(60, 60, 60, 60)))
    atlas.add("btn_close", I.picture(70, 70, close))
    atlas.add("btn_play", I.picture(260, 100, play, border=(40, 40, 40, 40)))
    atlas.add("dot_on", I.picture(20, 20, dot(St.GOLD)))
    atlas.add("dot_off", I.picture(20, 20, dot(St.mix(St.CREAM, St.BROWN, 0.35))))
    atlas.add("tip_bg", I.picture(480, 150, tooltip, border=(40, 40, 40, 40)))
    atlas.add("icon_star", I.picture(100, 100, lambda pen, w, h: I.star(pen, w / 2, h / 2, w * 0.9)))
    def counter(pen, w, h):
        # A dark pill behind a counter's number (the number is white).
        pen.fill(S.rounded_rect(2, 2, w - 4, h - 4, h / 2 - 2), (40, 26, 18), 0.55)

    atlas.add("counter_bg", I.picture(200, 70, counter, border=(34, 34, 34, 34)))
    atlas.add("icon_lock", I.picture(48, 60, lambda pen, w, h: I.lock(pen, w / 2, h * 0.56, w * 0.96)))

    def tick(pen, w, h):
        pen.body(S.circle(w / 2, h / 2, w * 0.44), St.GREEN, glint=False)
        I.check(pen, w / 2, h / 2 + 1, w * 0.5, St.WHITE)

    atlas.add("icon_tick", I.picture(40, 40, tick))
    atlas.add("icon_flower", I.picture(100, 100, lambda pen, w, h: I.flower(pen, w / 2, h / 2, w * 0.9)))
