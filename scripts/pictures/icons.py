"""The shared icon drawings (coins, hearts, stars, chests, buttons...), each drawn at any size into a Pen
at a centre and a size, so that every screen shows the same coin or heart. Sizes are the icon's width
in pixels unless said otherwise."""

import math

from . import fonts
from . import raster
from . import shapes as S
from . import style as St
from .book import Picture


def picture(w, h, draw, pivot=(0.5, 0.5), border=None, bleed=False, unit=None):
    """A picture w x h drawn by draw(pen, w, h)."""
    canvas = raster.Canvas(w, h)
    pen = St.Pen(canvas, unit)
    draw(pen, w, h)
    return Picture(canvas, pivot=pivot, border=border, bleed=bleed)


def label(pen, text, cx, cy, height, colour=St.WHITE, ink=St.INK, max_width=None, faces=None):
    """A short text (digits, a sign) centred on (cx, cy), its letters `height` tall, outlined."""
    faces = faces or (fonts.SANS_BOLD, fonts.CJK)
    contours, width = fonts.text_shape(text, height * 1.38, faces)
    if not contours:
        return
    if max_width and width > max_width:
        contours = S.scale(contours, max_width / width)
    x0, y0, x1, y1 = S.bounds(contours)
    contours = S.move(contours, cx - (x0 + x1) / 2, cy - (y0 + y1) / 2)
    pen.text(contours, colour, ink, max(1.2, height / 9.0) if ink is not None else None)


# ----- currencies and lives -----

def coin(pen, cx, cy, size, colour=St.GOLD):
    r = size / 2.0
    pen.shadow(S.circle(cx, cy, r * 0.92))
    body = S.circle(cx, cy, r * 0.92)
    pen.body(body, colour, glint=False)
    inner = S.circle(cx, cy, r * 0.64)
    pen.flat(S.outline(inner, r * 0.06), St.shade(colour))
    pen.flat(inner, St.light(colour, 0.15))
    # An embossed star in the middle.
    st = S.rounded_polygon(S.star(cx, cy + r * 0.02, r * 0.42, r * 0.19)[0], r * 0.04)
    pen.flat(S.move(st, 0, r * 0.05), St.shade(colour))
    pen.flat(st, St.light(colour, 0.55))
    glint = S.rotate(S.ellipse(cx - r * 0.5, cy - r * 0.45, r * 0.16, r * 0.09), -40, cx - r * 0.5, cy - r * 0.45)
    pen.flat(glint, St.WHITE, 0.8)


def coin_pile(pen, cx, cy, size, count=3):
    """Coins stacked: a few in a pile."""
    r = size * 0.3
    spots = [(-0.55, 0.35), (0.55, 0.35), (0.0, -0.25), (-0.3, -0.55), (0.35, 0.75)][:count]
    for dx, dy in sorted(spots, key=lambda p: p[1]):
        coin(pen, cx + dx * r, cy + dy * r * 0.9, r * 1.45)


def heart(pen, cx, cy, size, colour=St.RED):
    h = S.heart(cx, cy, size * 0.92)
    pen.shadow(h)
    pen.body(h, colour)


def infinity(pen, cx, cy, w, colour=St.WHITE, ink=St.INK):
    """The sign of endless time: two loops."""
    pts = []
    n = 80
    for k in range(n):
        t = 2 * math.pi * k / n
        d = 1 + math.sin(t) ** 2
        pts.append((cx + w * 0.5 * math.cos(t) / d, cy + w * 0.5 * math.sin(t) * math.cos(t) / d))
    line = S.stroke(pts, w * 0.16)
    pen.fill(S.outline(line, max(1.2, w * 0.05)), ink)
    pen.fill(line, colour)


def star(pen, cx, cy, size, colour=St.GOLD):
    st = S.rounded_polygon(S.star(cx, cy + size * 0.04, size * 0.5, size * 0.24)[0], size * 0.05)
    pen.shadow(st)
    pen.body(st, colour)


def flower(pen, cx, cy, size, petals=St.PINK, middle=St.GOLD, count=6):
    r = size / 2.0
    shapes = []
    for k in range(count):
        a = 2 * math.pi * k / count - math.pi / 2
        shapes.append(S.ellipse(cx + math.cos(a) * r * 0.5, cy + math.sin(a) * r * 0.5, r * 0.42))
    petals_shape = S.united(*shapes)
    pen.shadow(petals_shape)
    pen.body(petals_shape, petals, glint=False)
    pen.body(S.circle(cx, cy, r * 0.36), middle)


def tulip(pen, cx, cy, size, colour=St.RED):
    r = size / 2.0
    stem = S.stroke([(cx, cy - r * 0.1), (cx, cy + r * 0.95)], r * 0.14, closed=False)
    pen.body(stem, St.LEAF, rims=False, glint=False)
    leaf = S.Path().move(cx, cy + r * 0.8).quad(cx - r * 0.75, cy + r * 0.55, cx - r * 0.55, cy + r * 0.1)
    leaf.quad(cx - r * 0.15, cy + r * 0.4, cx, cy + r * 0.8)
    pen.body(leaf.done(), St.LEAF, rims=False, glint=False)
    cup = S.Path().move(cx - r * 0.55, cy - r * 0.75).line(cx - r * 0.25, cy - r * 0.45)
    cup.line(cx, cy - r * 0.85).line(cx + r * 0.25, cy - r * 0.45).line(cx + r * 0.55, cy - r * 0.75)
    cup.quad(cx + r * 0.62, cy + r * 0.05, cx, cy + r * 0.12).quad(cx - r * 0.62, cy + r * 0.05, cx - r * 0.55,
                                                                  cy - r * 0.75)
    pen.body(cup.done(), colour)


# ----- marks -----

def plus(pen, cx, cy, size, colour=St.WHITE, ink=None):
    t = size * 0.26
    bar = S.united(S.rounded_rect(cx - size / 2, cy - t / 2, size, t, t * 0.3),
                   S.rounded_rect(cx - t / 2, cy - size / 2, t, size, t * 0.3))
    if ink is not None:
        pen.outline(bar, ink, max(1.0, size * 0.07))
    pen.flat(bar, colour)


def check(pen, cx, cy, size, colour=St.WHITE, ink=None):
    pts = [(cx - size * 0.42, cy + size * 0.02), (cx - size * 0.12, cy + size * 0.32), (cx + size * 0.45,
                                                                                       cy - size * 0.34)]
    line = S.stroke(pts, size * 0.2, closed=False)
    if ink is not None:
        pen.fill(S.outline(line, max(1.0, size * 0.06)), ink)
    pen.fill(line, colour)


def cross(pen, cx, cy, size, colour=St.WHITE, ink=None):
    d = size * 0.36
    line = S.united(S.stroke([(cx - d, cy - d), (cx + d, cy + d)], size * 0.2, closed=False),
                    S.stroke([(cx + d, cy - d), (cx - d, cy + d)], size * 0.2, closed=False))
    if ink is not None:
        pen.fill(S.outline(line, max(1.0, size * 0.06)), ink)
    pen.fill(line, colour)


def play_triangle(pen, cx, cy, size, colour=St.WHITE, ink=None):
    tri = S.rounded_polygon([(cx - size * 0.3, cy - size * 0.42), (cx + size * 0.45, cy),
                             (cx - size * 0.3, cy + size * 0.42)], size * 0.1)
    if ink is not None:
        pen.outline(tri, ink, max(1.0, size * 0.06))
    pen.flat(tri, colour)


def clock(pen, cx, cy, size, colour=St.SKY):
    r = size / 2.0
    pen.body(S.circle(cx, cy, r * 0.9), colour, glint=False)
    pen.flat(S.circle(cx, cy, r * 0.68), St.PAPER)
    hands = S.united(S.stroke([(cx, cy), (cx, cy - r * 0.5)], r * 0.14, closed=False),
                     S.stroke([(cx, cy), (cx + r * 0.38, cy)], r * 0.14, closed=False))
    pen.flat(hands, St.INK)


def lock(pen, cx, cy, size, colour=St.GOLD):
    r = size / 2.0
    shackle = S.stroke(S.Path().move(cx - r * 0.42, cy).arc(cx, cy - r * 0.35, r * 0.42, 180, 360)
                       .line(cx + r * 0.42, cy).done()[0], r * 0.16, closed=False)
    pen.body(shackle, St.SILVER, rims=False, glint=False)
    body = S.rounded_rect(cx - r * 0.7, cy - r * 0.2, r * 1.4, r * 1.1, r * 0.2)
    pen.body(body, colour)
    hole = S.united(S.circle(cx, cy + r * 0.25, r * 0.15),
                    S.polygon([(cx - r * 0.08, cy + r * 0.3), (cx + r * 0.08, cy + r * 0.3), (cx + r * 0.12, cy + r * 0.6),
                               (cx - r * 0.12, cy + r * 0.6)]))
    pen.flat(hole, St.dark(colour))


def key(pen, cx, cy, size, colour=St.GOLD):
    r = size / 2.0
    ring = S.circle(cx - r * 0.45, cy, r * 0.38)
    shaft = S.rounded_rect(cx - r * 0.2, cy - r * 0.1, r * 1.1, r * 0.2, r * 0.05)
    teeth = S.united(S.rect(cx + r * 0.55, cy, r * 0.14, r * 0.3), S.rect(cx + r * 0.25, cy, r * 0.14, r * 0.22))
    whole = S.united(ring, shaft, teeth)
    pen.body(whole, colour, glint=False)
    pen.flat(S.circle(cx - r * 0.45, cy, r * 0.16), St.dark(colour))


def gear(pen, cx, cy, size, colour=St.SILVER):
    r = size / 2.0
    pts = []
    teeth = 8
    for k in range(teeth * 4):
        a = 2 * math.pi * k / (teeth * 4)
        rr = r * (0.92 if (k % 4) in (0, 1) else 0.7)
        pts.append((cx + rr * math.cos(a + math.pi / (teeth * 4)), cy + rr * math.sin(a + math.pi / (teeth * 4))))
    cog = S.rounded_polygon(pts, r * 0.06)
    pen.body(cog, colour)
    pen.flat(S.outline(S.circle(cx, cy, r * 0.28), r * 0.05), St.dark(colour))
    pen.flat(S.circle(cx, cy, r * 0.28), St.CREAM)


# ----- boxes, chests and gifts -----

def chest(pen, cx, cy, w, body=St.WOOD, band=St.GOLD, gem=St.RED):
    """A treasure chest w wide: a domed lid, metal bands and a lock plate."""
    h = w * 0.8
    x0, y0 = cx - w / 2, cy - h / 2
    box = S.rounded_rect(x0, y0 + h * 0.38, w, h * 0.62, w * 0.06)
    lid = S.Path().move(x0, y0 + h * 0.42).line(x0, y0 + h * 0.25)
    lid.cubic(x0, y0 - h * 0.02, x0 + w, y0 - h * 0.02, x0 + w, y0 + h * 0.25).line(x0 + w, y0 + h * 0.42)
    lid = lid.done()
    pen.shadow(S.united(box, lid))
    pen.body(box, body, glint=False)
    pen.body(lid, St.light(body, 0.12))
    for bx in (0.2, 0.8):
        strap = S.rect(x0 + w * bx - w * 0.055, y0 + h * 0.05, w * 0.11, h * 0.93)
        pen.paint(pen.mask(strap) & (pen.mask(box) | pen.mask(lid)), band)
    rim = S.rect(x0, y0 + h * 0.38, w, h * 0.07)
    pen.paint(pen.mask(rim) & pen.mask(S.united(box, lid)), St.shade(band))
    plate = S.rounded_rect(cx - w * 0.12, y0 + h * 0.34, w * 0.24, h * 0.28, w * 0.04)
    pen.body(plate, band, rims=False)
    pen.flat(S.circle(cx, y0 + h * 0.47, w * 0.045), gem)


def gift(pen, cx, cy, w, paper=St.RED, ribbon=St.GOLD):
    """A wrapped gift w wide with a bow."""
    h = w * 0.78
    x0, y0 = cx - w / 2, cy - h / 2 + w * 0.08
    box = S.rounded_rect(x0 + w * 0.06, y0 + h * 0.32, w * 0.88, h * 0.66, w * 0.05)
    lid = S.rounded_rect(x0, y0 + h * 0.14, w, h * 0.24, w * 0.05)
    bow_l = S.rotate(S.ellipse(cx - w * 0.17, y0 + h * 0.04, w * 0.17, w * 0.1), 25, cx - w * 0.17, y0 + h * 0.04)
    bow_r = S.rotate(S.ellipse(cx + w * 0.17, y0 + h * 0.04, w * 0.17, w * 0.1), -25, cx + w * 0.17, y0 + h * 0.04)
    pen.shadow(S.united(box, lid))
    pen.body(bow_l, ribbon, glint=False)
    pen.body(bow_r, ribbon, glint=False)
    pen.body(box, paper, glint=False)
    pen.body(lid, St.light(paper, 0.1))
    band = S.rect(cx - w * 0.08, y0 + h * 0.1, w * 0.16, h * 0.9)
    pen.paint(pen.mask(band) & (pen.mask(box) | pen.mask(lid)), ribbon)
    pen.body(S.circle(cx, y0 + h * 0.1, w * 0.07), St.shade(ribbon), rims=False, glint=False)


def crate(pen, cx, cy, w, colour, h=None):
    """One of the puzzle's ant boxes seen from the front: a coloured crate with a lid line."""
    h = w * 0.76 if h is None else h
    x0, y0 = cx - w / 2, cy - h / 2
    body = S.rounded_rect(x0, y0, w, h, w * 0.12)
    pen.body(body, colour)
    lid = S.rect(x0, y0 + h * 0.3, w, h * 0.07)
    pen.paint(pen.mask(lid) & pen.mask(body), St.shade(colour))


def button(pen, x, y, w, h, colour, radius=None):
    """A rounded push button filling (x, y, w, h): outline, body, a deeper bottom edge."""
    radius = h * 0.32 if radius is None else radius
    lip = max(2.0, h * 0.09)
    outer = S.rounded_rect(x + pen.line, y + pen.line, w - 2 * pen.line, h - 2 * pen.line, radius)
    pen.outline(outer, St.dark(colour))
    pen.fill(outer, St.shade(colour))
    top = S.rounded_rect(x + pen.line, y + pen.line, w - 2 * pen.line, h - 2 * pen.line - lip, radius)
    body = pen.mask(top)
    pen.paint(body, colour)
    shine = S.rounded_rect(x + pen.line + radius * 0.35, y + pen.line + h * 0.09, w - 2 * pen.line - radius * 0.7,
                           h * 0.22, h * 0.11)
    pen.fill(shine, St.WHITE, 0.28)


def round_button(pen, cx, cy, size, colour):
    r = size / 2.0 - pen.line
    pen.shadow(S.circle(cx, cy, r))
    pen.body(S.circle(cx, cy, r), colour, glint=False)
    pen.fill(S.ellipse(cx, cy - r * 0.5, r * 0.62, r * 0.26), St.WHITE, 0.25)


def panel(pen, x, y, w, h, colour=St.CREAM, radius=None, edge=None):
    radius = min(w, h) * 0.12 if radius is None else radius
    shape = S.rounded_rect(x + pen.line, y + pen.line, w - 2 * pen.line, h - 2 * pen.line, radius)
    pen.outline(shape, edge if edge is not None else St.mix(colour, St.BROWN, 0.55))
    pen.fill(shape, colour)
    return shape


def ribbon_badge(pen, x, y, w, h, colour):
    """A pill for a count (white digits go on it)."""
    shape = S.rounded_rect(x + pen.line, y + pen.line, w - 2 * pen.line, h - 2 * pen.line, h / 2)
    pen.outline(shape, St.dark(colour))
    pen.fill(shape, colour)
    inner = pen.mask(shape) - pen.mask(S.move(shape, 0, -h * 0.12))
    pen.paint(inner, St.shade(colour))
    pen.fill(S.rounded_rect(x + h * 0.4, y + h * 0.2, w - h * 0.8, h * 0.16, h * 0.08), St.WHITE, 0.3)
