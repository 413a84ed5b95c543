"""The one look every picture shares: flat colour bodies with a dark outline of the body's own hue, a
darker rim along the bottom, a lighter rim along the top and a small glint; a warm palette. Pictures
draw through a Pen over their canvas so that the same few calls give the same look everywhere."""

from . import raster
from . import shapes as S

# The palette (r, g, b).
WHITE = (255, 255, 255)
CREAM = (255, 244, 224)
PAPER = (255, 250, 240)
INK = (74, 44, 26)
GOLD = (255, 196, 38)
ORANGE = (255, 140, 40)
RED = (236, 64, 72)
PINK = (255, 120, 170)
GREEN = (92, 196, 72)
TEAL = (40, 190, 180)
BLUE = (64, 150, 240)
NAVY = (52, 76, 170)
PURPLE = (150, 96, 220)
BROWN = (170, 104, 52)
WOOD = (206, 140, 72)
GREY = (150, 156, 166)
SILVER = (200, 210, 222)
SKY = (150, 214, 255)
LEAF = (60, 170, 70)


def mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def dark(c, t=0.45):
    """The outline colour of a body colour: the same hue, much darker."""
    return mix(c, (30, 16, 10), t + 0.2)


def shade(c):
    return mix(c, (40, 20, 10), 0.22)


def light(c, t=0.4):
    return mix(c, WHITE, t)


def alpha(c, a):
    return (c[0], c[1], c[2], a)


class Pen:
    """Draws shapes onto a canvas in the shared look. `unit` is the picture's size in pixels that the
    outline and rims are measured against (the smaller side of the icon, usually)."""

    def __init__(self, canvas, unit=None):
        self.canvas = canvas
        self.unit = unit if unit is not None else min(canvas.width, canvas.height)

    @property
    def line(self):
        return max(1.5, self.unit / 26.0)

    def mask(self, contours):
        return raster.rasterize(contours, self.canvas.width, self.canvas.height)

    def fill(self, contours, colour, opacity=1.0):
        self.canvas.paint(self.mask(contours), colour, opacity)

    def paint(self, mask, colour, opacity=1.0):
        self.canvas.paint(mask, colour, opacity)

    def outline(self, contours, colour, width=None):
        width = self.line if width is None else width
        self.fill(S.outline(contours, width), colour)

    def ring(self, contours, colour, width, opacity=1.0):
        """A band of width just outside a shape (an edge drawn after the shape itself)."""
        self.paint(self.mask(S.outline(contours, width)) - self.mask(contours), colour, opacity)

    def body(self, contours, colour, outline=True, rims=True, glint=True, ink=None, width=None):
        """A shape in the shared look: outline, body, bottom and top rims, glint."""
        if outline:
            self.outline(contours, ink if ink is not None else dark(colour), width)
        body = self.mask(contours)
        self.paint(body, colour)
        if rims:
            t = max(1.0, self.unit * 0.07)
            below = self.mask(S.move(contours, 0, -t))
            self.paint(body - below, shade(colour))
            above = self.mask(S.move(contours, 0, t * 0.8))
            self.paint(body - above, light(colour, 0.45))
        if glint:
            x0, y0, x1, y1 = S.bounds(contours)
            w, h = x1 - x0, y1 - y0
            spot = self.mask(S.rotate(S.ellipse(x0 + w * 0.28, y0 + h * 0.24, w * 0.11, h * 0.065), -35,
                                      x0 + w * 0.28, y0 + h * 0.24))
            self.paint(spot & body, WHITE, 0.75)
        return body

    def flat(self, contours, colour, opacity=1.0):
        """A plain fill without outline (details drawn on top of a body)."""
        self.fill(contours, colour, opacity)

    def text(self, contours, colour, ink=None, width=None):
        """Text shapes with an outline of their own (white digits on badges, letters on buttons)."""
        if ink is not None:
            self.outline(contours, ink, width if width is not None else self.line * 0.8)
        self.fill(contours, colour)

    def shadow(self, contours, dy=None, opacity=0.22):
        """A soft drop under a shape (drawn before it)."""
        dy = self.unit * 0.05 if dy is None else dy
        self.fill(S.move(contours, 0, dy), (40, 20, 10), opacity)
