"""The developer panel's atlas "DebugAtlas": white pieces that the panel tints (a command block's panel,
its buttons, its input fields) and the dark backdrop behind the commands; and the hexagon that the
prototype scenes turn ("DebugSceneAtlas")."""

from .. import icons as I
from .. import shapes as S


def panel(pen, w, h):
    pen.fill(S.rounded_rect(1, 1, w - 2, h - 2, 12), (255, 255, 255))


def button(pen, w, h):
    # The lip under the body is a little darker, so a tint keeps the pressable look.
    pen.fill(S.rounded_rect(1, 1, w - 2, h - 2, 10), (200, 200, 200))
    pen.fill(S.rounded_rect(1, 1, w - 2, h - 5, 10), (255, 255, 255))


def field(pen, w, h):
    pen.fill(S.rounded_rect(1, 1, w - 2, h - 2, 8), (120, 130, 140))
    pen.fill(S.rounded_rect(3, 3, w - 6, h - 6, 6), (255, 255, 255))


def backdrop(pen, w, h):
    pen.fill(S.rect(0, 0, w, h), (255, 255, 255))


def hexagon(pen, w, h):
    # Corners on the x axis, as the hexagon scripts number their edges from there.
    pen.fill(S.regular(w / 2, h / 2, w / 2 - 1, 6, rotation=0.0), (255, 255, 255))


def draw(book):
    atlas = book.atlas("SpriteAtlas/DebugAtlas")
    atlas.add("debug_panel", I.picture(48, 48, panel, border=(16, 16, 16, 16)))
    atlas.add("debug_button", I.picture(48, 48, button, border=(14, 14, 14, 14)))
    atlas.add("debug_field", I.picture(48, 48, field, border=(12, 12, 12, 12)))
    atlas.add("debug_backdrop", I.picture(16, 16, backdrop, bleed=True))
    # The hexagon scenes' piece: 128 pixels at 64 a unit, corners one unit from the centre.
    book.atlas("SpriteAtlas/DebugSceneAtlas", pixels_per_unit=64).add("debug_hexagon", I.picture(128, 128, hexagon))
