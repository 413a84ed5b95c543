"""The shipped decoration areas' atlases ("SpriteAtlas/DecorateAtlas/Garden" and ".../Pond"): each area's
background and its parts. A part is opaque inside its shape and clear outside it (taps on a part go by
its pixels). The garden's parts are white with light grey modelling, so that the colour the player
picks tints them; the pond's come in a grey base and one picture per colour. Sizes are a tenth of the
1500-unit background in units; the pictures hold 40 pixels per unit."""

import math

from .. import icons as I
from .. import shapes as S
from .. import style as St

# Pixels per unit of the decoration atlases, and units per pixel of the part sizes below.
DENSITY = 4
GARDEN_BG = (216, 232, 200)
POND_BG = (190, 220, 236)
POND_BASE = (200, 200, 200)
POND_TINTS = ((230, 120, 160), (250, 210, 80), (120, 160, 230), (150, 220, 120))

WHITE = (255, 255, 255)


def modelled(colour, t):
    """The part's colour darkened by t, for shading that the tint keeps."""
    return tuple(int(c * (1 - t)) for c in colour)


def background(colour, details):
    def drawing(pen, w, h):
        pen.fill(S.rect(0, 0, w, h), colour)
        details(pen, w, h, colour)

    return drawing


def garden_ground(pen, w, h, colour):
    # Soft stripes of mown grass along the bottom, clear of the parts' places.
    for k in range(5):
        y = h * (0.86 + 0.03 * k)
        pen.fill(S.rect(0, y, w, h * 0.012), modelled(colour, 0.05))
    for x, y, r in ((0.08, 0.08, 0.05), (0.92, 0.1, 0.06), (0.12, 0.7, 0.03), (0.88, 0.72, 0.035)):
        pen.fill(S.circle(w * x, h * y, w * r), modelled(colour, 0.04))


def pond_water(pen, w, h, colour):
    for x, y, rx in ((0.2, 0.12, 0.12), (0.8, 0.1, 0.1), (0.15, 0.9, 0.1), (0.85, 0.9, 0.12)):
        ring = S.ellipse(w * x, h * y, w * rx, w * rx * 0.3)
        pen.paint(pen.mask(ring) - pen.mask(S.scale(ring, 0.8, 0.6, w * x, h * y)), St.mix(colour, WHITE, 0.45))


def lawn(colour):
    def drawing(pen, w, h):
        body = S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1)
        mask = pen.mask(body)
        pen.paint(mask, colour)
        pen.paint(mask - pen.mask(S.move(body, 0, -h * 0.14)), modelled(colour, 0.12))
        for k in range(14):
            x = w * (0.12 + 0.76 * k / 13)
            y = h * (0.36 + 0.22 * ((k * 7) % 5) / 5)
            tuft = S.polygon([(x - w * 0.012, y + h * 0.08), (x, y - h * 0.06), (x + w * 0.012, y + h * 0.08)])
            if abs(x - w / 2) > w * 0.06:
                pen.paint(pen.mask(tuft) & mask, modelled(colour, 0.1))

    return drawing


def fence(colour):
    def drawing(pen, w, h):
        pickets = []
        count = 10
        pitch = w / count
        for k in range(count):
            x = k * pitch + pitch * 0.18
            pw = pitch * 0.64
            pickets.append(S.polygon([(x, h), (x, h * 0.25), (x + pw / 2, 0.5), (x + pw, h * 0.25), (x + pw, h)]))
        rails = S.united(S.rect(0, h * 0.3, w, h * 0.14), S.rect(0, h * 0.7, w, h * 0.14))
        shape = S.united(rails, *pickets)
        mask = pen.mask(shape)
        pen.paint(mask, colour)
        pen.paint(pen.mask(rails), modelled(colour, 0.1))
        for p in pickets:
            pen.paint(pen.mask(p) - pen.mask(S.move(p, -pitch * 0.12, 0)), modelled(colour, 0.08))

    return drawing


def tulips(colour):
    def drawing(pen, w, h):
        # A round bed of tulips: the bed fills the part's circle; blooms on top.
        bed = S.circle(w / 2, h / 2, w / 2 - 1)
        mask = pen.mask(bed)
        pen.paint(mask, modelled(colour, 0.06))
        pen.paint(pen.mask(S.circle(w / 2, h / 2, w * 0.3)), colour)
        for dx, dy in ((-0.24, -0.12), (0.24, -0.12), (-0.18, 0.22), (0.2, 0.22)):
            cx, cy = w * (0.5 + dx), h * (0.5 + dy)
            cup = S.Path().move(cx - w * 0.1, cy - h * 0.08).line(cx - w * 0.04, cy - h * 0.02)
            cup.line(cx, cy - h * 0.1).line(cx + w * 0.04, cy - h * 0.02).line(cx + w * 0.1, cy - h * 0.08)
            cup.quad(cx + w * 0.11, cy + h * 0.08, cx, cy + h * 0.09).quad(cx - w * 0.11, cy + h * 0.08,
                                                                         cx - w * 0.1, cy - h * 0.08)
            pen.paint(pen.mask(cup.done()) & mask, colour)
            pen.paint(pen.mask(S.outline(cup.done(), w * 0.012)) & mask - pen.mask(cup.done()),
                      modelled(colour, 0.18))
        pen.paint(mask - pen.mask(S.circle(w / 2, h / 2, w / 2 - w * 0.05)),
                  modelled(colour, 0.14))

    return drawing


def roses(colour):
    def drawing(pen, w, h):
        # A rose bush in the part's diamond: a full bloom with swirled petals in the middle.
        shape = S.polygon([(w / 2, 0.5), (w - 0.5, h / 2), (w / 2, h - 0.5), (0.5, h / 2)])
        mask = pen.mask(shape)
        pen.paint(mask, modelled(colour, 0.06))
        bloom = S.circle(w / 2, h / 2, w * 0.24)
        pen.paint(pen.mask(bloom), colour)
        for r, start in ((0.19, 20), (0.13, 140), (0.07, 260)):
            swirl = S.Path().arc(w / 2, h / 2, w * r, start, start + 250).done()[0]
            pen.paint(pen.mask(S.stroke(swirl, w * 0.018, closed=False)) - pen.mask(S.circle(w / 2, h / 2,
                                                                                           w * 0.035)),
                      modelled(colour, 0.16))
        for dx, dy in ((-0.28, 0.0), (0.28, 0.0), (0.0, -0.28), (0.0, 0.28)):
            leaf = S.rotate(S.ellipse(w * (0.5 + dx), h * (0.5 + dy), w * 0.07, w * 0.035),
                            math.degrees(math.atan2(dy, dx)), w * (0.5 + dx), h * (0.5 + dy))
            pen.paint(pen.mask(leaf) & mask, modelled(colour, 0.2))

    return drawing


def window(colour):
    def drawing(pen, w, h):
        t = w * 2 / 30.0
        outer = S.rect(0, 0, w, h)
        panes = [S.rect(t, t, w / 2 - t * 1.5, h / 2 - t * 1.5), S.rect(w / 2 + t / 2, t, w / 2 - t * 1.5, h / 2 - t * 1.5),
                 S.rect(t, h / 2 + t / 2, w / 2 - t * 1.5, h / 2 - t * 1.5),
                 S.rect(w / 2 + t / 2, h / 2 + t / 2, w / 2 - t * 1.5, h / 2 - t * 1.5)]
        frame = pen.mask(outer)
        for p in panes:
            frame = frame - pen.mask(p)
        pen.paint(frame, colour)
        pen.paint(frame - pen.mask(S.move(outer, 0, -t * 0.5)), modelled(colour, 0.12))
        for p in panes:
            x0, y0, x1, y1 = S.bounds(p)
            glint = S.polygon([(x0 + (x1 - x0) * 0.15, y1 - (y1 - y0) * 0.2), (x0 + (x1 - x0) * 0.35, y1 - (y1 - y0) * 0.2),
                               (x0 + (x1 - x0) * 0.75, y0 + (y1 - y0) * 0.2), (x0 + (x1 - x0) * 0.55, y0 + (y1 - y0) * 0.2)])
            pen.fill(glint, WHITE, 0.35)

    return drawing


def lily(colour):
    def drawing(pen, w, h):
        # A pad with its notch cut from above its middle, so that the middle is the pad's own colour.
        pad = S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1)
        apex = (w / 2, h * 0.36)
        notch = S.polygon([apex, (apex[0] - w * 0.16, -h), (apex[0] + w * 0.16, -h)])
        mask = pen.mask(pad) - pen.mask(notch)
        pen.paint(mask, colour)
        pen.paint(mask - pen.mask(S.move(pad, 0, -h * 0.1)), modelled(colour, 0.12))
        for a in range(0, 181, 45):
            vein = S.stroke([(w / 2, h / 2), (w / 2 + w * 0.4 * math.cos(math.radians(a + 40)),
                                              h / 2 + h * 0.4 * math.sin(math.radians(a + 40)))], w * 0.012,
                            closed=False)
            pen.paint(pen.mask(vein) & mask - pen.mask(S.circle(w / 2, h / 2, w * 0.06)), modelled(colour, 0.1))

    return drawing


def stone(colour):
    def drawing(pen, w, h):
        shape = S.rounded_polygon([(w / 2, 0.5), (w - 0.5, h / 2), (w / 2, h - 0.5), (0.5, h / 2)], w * 0.12)
        mask = pen.mask(shape)
        pen.paint(mask, colour)
        pen.paint(mask - pen.mask(S.move(shape, 0, -h * 0.14)), modelled(colour, 0.14))
        pen.paint(pen.mask(S.ellipse(w * 0.36, h * 0.34, w * 0.08, h * 0.05)) & mask, St.mix(colour, WHITE, 0.35))

    return drawing


def reed(colour):
    def drawing(pen, w, h):
        body = pen.mask(S.rect(0, 0, w, h))
        pen.paint(body, modelled(colour, 0.04))
        for k, x in enumerate((0.25, 0.5, 0.75)):
            stem = S.stroke([(w * x, h), (w * x + (k - 1) * w * 0.08, h * 0.2)], w * 0.09, closed=False)
            pen.paint(pen.mask(stem) & body, modelled(colour, 0.18))
            head = S.rounded_rect(w * x + (k - 1) * w * 0.08 - w * 0.09, h * (0.12 + 0.04 * k), w * 0.18, h * 0.22,
                                  w * 0.09)
            pen.paint(pen.mask(head) & body, modelled(colour, 0.4))

    return drawing


GARDEN = (("Lawn", (120, 30), lawn), ("Fence", (100, 20), fence), ("Tulips", (30, 30), tulips),
          ("Roses", (30, 30), roses), ("house_window", (30, 30), window))
POND = (("Lily", (60, 40), lily), ("Stone", (40, 30), stone), ("Reed", (20, 60), reed))


def sized(size):
    return size[0] * DENSITY, size[1] * DENSITY


def draw(book):
    garden = book.atlas("SpriteAtlas/DecorateAtlas/Garden", pixels_per_unit=10 * DENSITY)
    garden.add("garden_bg", I.picture(*sized((150, 150)), background(GARDEN_BG, garden_ground), bleed=True))
    for name, size, shape in GARDEN:
        garden.add(name, I.picture(*sized(size), shape(WHITE)))
    pond = book.atlas("SpriteAtlas/DecorateAtlas/Pond", pixels_per_unit=10 * DENSITY)
    pond.add("pond_bg", I.picture(*sized((150, 150)), background(POND_BG, pond_water), bleed=True))
    for name, size, shape in POND:
        pond.add(name, I.picture(*sized(size), shape(POND_BASE)))
        for index, tint in enumerate(POND_TINTS):
            pond.add("%s%d" % (name, index), I.picture(*sized(size), shape(tint)))
