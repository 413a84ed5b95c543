"""The climbing tower's pictures (atlas SpriteAtlas/ClimbingTowerAtlas): the stone walls of the odd and
even floors (warm and cool bricks), the ledge each floor stands on, the roof with its flag, the ground with
grass and the tower's door, the floor plates (grey before the avatar passed, gold after), the claimed
tick, two clouds, the avatar's ring, the title band, the poster's panel and picture (the tower under a
star), its play button, the close button and the entry icon (a small tower) with its red dot and pop
star. The chests are the shared chest skeleton's skins."""

from .. import icons as I
from .. import shapes as S
from .. import style as St

ATLAS = "SpriteAtlas/ClimbingTowerAtlas"

STONE_WARM = (196, 170, 140)
STONE_COOL = (160, 172, 190)
MORTAR = (120, 100, 84)
# Dark enough for the white floor numbers.
PLATE_GREY = (92, 100, 114)
PLATE_GOLD = (190, 92, 22)


def wall(stone, window=True):
    def drawing(pen, w, h):
        pen.fill(S.rect(0, 0, w, h), St.mix(stone, MORTAR, 0.5))
        rows = 4
        brick_h = h / rows
        for row in range(rows):
            offset = 0 if row % 2 == 0 else w / 8
            x = -offset
            while x < w:
                shade = St.mix(stone, St.WHITE, 0.12) if (int(x) // 10 + row) % 3 == 0 else stone
                pen.fill(S.rounded_rect(x + 3, row * brick_h + 3, w / 4 - 6, brick_h - 6, 6), shade)
                x += w / 4
        pen.fill(S.rect(0, 0, 8, h), St.shade(stone))
        pen.fill(S.rect(w - 8, 0, 8, h), St.shade(stone))
        if window:
            # A window on each floor.
            pen.body(S.rounded_rect(w * 0.44, h * 0.2, w * 0.12, h * 0.36, w * 0.06), St.NAVY, glint=False)
    return drawing


def ledge(pen, w, h):
    pen.body(S.rounded_rect(2, 2, w - 4, h - 4, h * 0.4), St.WOOD)


def roof(pen, w, h):
    pen.fill(S.rect(w * 0.12, h * 0.55, w * 0.76, h * 0.45), St.mix(STONE_WARM, MORTAR, 0.3))
    for k in range(4):
        pen.fill(S.rect(w * 0.12 + k * w * 0.2, h * 0.45, w * 0.14, h * 0.12), STONE_WARM)
    cone = S.polygon([(w * 0.5, h * 0.06), (w * 0.96, h * 0.47), (w * 0.04, h * 0.47)])
    pen.shadow(cone)
    pen.body(cone, St.RED)
    pen.fill(S.rect(w * 0.495, 0, w * 0.012, h * 0.08), St.INK)
    pen.body(S.polygon([(w * 0.505, 0), (w * 0.6, h * 0.025), (w * 0.505, h * 0.05)]), St.GOLD, glint=False)


def ground(pen, w, h):
    pen.fill(S.rect(0, h * 0.55, w, h * 0.45), St.mix(St.BROWN, St.WOOD, 0.5))
    pen.body(S.rounded_rect(-20, h * 0.45, w + 40, h * 0.2, h * 0.08), St.LEAF, glint=False)
    for k in range(9):
        x = 30 + k * w / 9
        pen.fill(S.circle(x, h * 0.47, 10 + (k % 3) * 3), St.light(St.LEAF, 0.25))


def door(pen, w, h):
    wall(STONE_WARM, window=False)(pen, w, h)
    arch = S.rounded_rect(w * 0.38, h * 0.3, w * 0.24, h * 0.7, w * 0.12)
    pen.body(arch, St.BROWN, glint=False)
    pen.fill(S.circle(w * 0.58, h * 0.66, w * 0.012), St.GOLD)


def plate(colour):
    def drawing(pen, w, h):
        pen.shadow(S.rounded_rect(4, 4, w - 8, h - 8, h * 0.3))
        pen.body(S.rounded_rect(4, 4, w - 8, h - 8, h * 0.3), colour)
    return drawing


def tick(pen, w, h):
    pen.body(S.circle(w / 2, h / 2, w * 0.44), St.GREEN)
    I.check(pen, w / 2, h / 2, w * 0.5)


def cloud(puffs):
    def drawing(pen, w, h):
        shape = S.united(*[S.circle(w * x, h * y, h * r) for x, y, r in puffs])
        pen.fill(S.move(shape, 0, 4), St.SKY, 0.6)
        pen.fill(shape, St.WHITE, 0.92)
    return drawing


def ring(pen, w, h):
    pen.shadow(S.circle(w / 2, h / 2, w * 0.46))
    pen.ring(S.circle(w / 2, h / 2, w * 0.44), St.GOLD, w * 0.08)


def band(pen, w, h):
    pen.fill(S.rect(0, 0, w, h), St.NAVY)
    pen.fill(S.rect(0, h - 10, w, 10), St.GOLD)
    pen.fill(S.rect(0, 0, w, h * 0.3), St.WHITE, 0.08)


def poster_bg(pen, w, h):
    I.panel(pen, 0, 0, w, h, St.CREAM)
    pen.fill(S.rounded_rect(24, 24, w - 48, 150, 24), St.NAVY)


def poster_art(pen, w, h):
    pen.fill(S.circle(w / 2, h / 2, w * 0.48), St.SKY)
    tw = w * 0.34
    x0 = (w - tw) / 2
    for k in range(4):
        stone = STONE_WARM if k % 2 == 0 else STONE_COOL
        pen.body(S.rect(x0, h * 0.35 + k * h * 0.14, tw, h * 0.14), stone, glint=False)
    pen.body(S.polygon([(w / 2, h * 0.12), (x0 + tw + 14, h * 0.35), (x0 - 14, h * 0.35)]), St.RED)
    I.star(pen, w * 0.78, h * 0.2, w * 0.18)
    I.chest(pen, w * 0.24, h * 0.78, w * 0.22)


def play_button(pen, w, h):
    I.button(pen, 0, 0, w, h, St.GREEN)


def close(pen, w, h):
    I.round_button(pen, w / 2, h / 2, w, St.RED)
    I.cross(pen, w / 2, h / 2, w * 0.42)


def icon(pen, w, h):
    I.round_button(pen, w / 2, h / 2, w, St.BLUE)
    tw = w * 0.3
    x0 = (w - tw) / 2
    for k in range(3):
        pen.body(S.rect(x0, h * 0.42 + k * h * 0.13, tw, h * 0.13), STONE_WARM if k % 2 == 0 else STONE_COOL,
                 glint=False)
    pen.body(S.polygon([(w / 2, h * 0.18), (x0 + tw + 8, h * 0.42), (x0 - 8, h * 0.42)]), St.RED, glint=False)


def dot(pen, w, h):
    pen.body(S.circle(w / 2, h / 2, w * 0.42), St.RED, glint=False)


def star(pen, w, h):
    I.star(pen, w / 2, h / 2, w * 0.9)


def draw(book):
    atlas = book.atlas(ATLAS)
    atlas.add("tower_floor1", I.picture(440, 200, wall(STONE_WARM)))
    atlas.add("tower_floor2", I.picture(440, 200, wall(STONE_COOL)))
    atlas.add("tower_ledge", I.picture(480, 28, ledge))
    atlas.add("tower_roof", I.picture(480, 340, roof))
    atlas.add("tower_ground", I.picture(720, 280, ground))
    atlas.add("tower_door", I.picture(440, 200, door))
    atlas.add("tower_plate_grey", I.picture(130, 64, plate(PLATE_GREY)))
    atlas.add("tower_plate_gold", I.picture(130, 64, plate(PLATE_GOLD)))
    atlas.add("tower_tick", I.picture(64, 64, tick))
    atlas.add("tower_cloud1", I.picture(220, 100, cloud([(0.3, 0.6, 0.32), (0.55, 0.45, 0.42), (0.78, 0.62, 0.3)])))
    atlas.add("tower_cloud2", I.picture(220, 100, cloud([(0.25, 0.62, 0.28), (0.48, 0.5, 0.36), (0.72, 0.55, 0.34)])))
    atlas.add("tower_avatar_ring", I.picture(96, 96, ring))
    atlas.add("tower_band", I.picture(720, 170, band))
    atlas.add("tower_poster_bg", I.picture(620, 880, poster_bg, border=(40, 40, 40, 40)))
    atlas.add("tower_poster_art", I.picture(340, 340, poster_art))
    atlas.add("tower_button", I.picture(260, 96, play_button))
    atlas.add("tower_close", I.picture(76, 76, close))
    atlas.add("tower_icon", I.picture(100, 100, icon))
    atlas.add("tower_dot", I.picture(28, 28, dot))
    atlas.add("tower_star", I.picture(50, 50, star))
