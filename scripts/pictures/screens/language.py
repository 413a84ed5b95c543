"""The language picker's atlas "LanAtlas": each language's own name in its own script ("{code}_txt", drawn
from the glyph outlines of DejaVu Sans Bold and, for Japanese and Korean, WenQuanYi Micro Hei, made bold
by a thin outline of the same colour), the entry's background, the selected mark and the separator."""

from .. import fonts
from .. import icons as I
from .. import shapes as S
from .. import style as St

# Language code (I18n.GetLanguageName) and the language's name for itself.
NAMES = (
    ("en", "English"),
    ("de", "Deutsch"),
    ("es", "Español"),
    ("jp", "日本語"),
    ("fr", "Français"),
    ("kr", "한국어"),
    ("pt", "Português"),
    ("in", "Bahasa Indonesia"),
    ("ru", "Русский"),
)

NAME_SIZE = (300, 48)
TEXT = (92, 56, 36)


def name_picture(text):
    def drawing(pen, w, h):
        contours = fonts.text_fitted(text, w - 8, h, max_size=h * 0.74)
        contours = S.move(contours, 4, 0)
        if any(not fonts.font(fonts.SANS_BOLD).has(ch) for ch in text):
            # The CJK face has no bold: thicken it by an outline of its own colour.
            pen.fill(S.outline(contours, h * 0.018), TEXT)
        pen.fill(contours, TEXT)

    return I.picture(NAME_SIZE[0], NAME_SIZE[1], drawing)


def background(pen, w, h):
    shape = S.rounded_rect(3, 3, w - 6, h - 6, 18)
    pen.fill(S.move(shape, 0, 3), St.mix(St.CREAM, St.BROWN, 0.35))
    pen.fill(shape, St.WHITE)


def selected(pen, w, h):
    pen.body(S.circle(w / 2, h / 2, w * 0.44), St.GREEN, glint=False)
    I.check(pen, w / 2, h / 2 + 1, w * 0.5, St.WHITE)


def separator(pen, w, h):
    pen.fill(S.rect(0, 0, w, h), St.mix(St.CREAM, St.BROWN, 0.3))


def draw(book):
    atlas = book.atlas("SpriteAtlas/LanAtlas")
    atlas.add("img_white", I.picture(500, 90, background, border=(24, 24, 24, 24)))
    atlas.add("cur_sel", I.picture(48, 48, selected))
    atlas.add("split_line", I.picture(480, 2, separator, bleed=True))
    for code, text in NAMES:
        atlas.add("%s_txt" % code, name_picture(text))
