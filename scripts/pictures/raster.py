"""Anti-aliased vector drawing in plain Python: shapes become coverage masks (exact area per pixel, non-zero
winding), masks combine (intersect, subtract, unite) and are painted onto an RGBA canvas. Everything is
floating point arithmetic in a fixed order, so the same drawing gives the same bytes on every run.

Coordinates are pixels with y growing downwards; a pixel (i, j) is the square [i, i+1] x [j, j+1]."""

import math
import struct
import zlib


class Mask:
    """Coverage in [0, 1] over a rectangle of pixels (x0, y0, w, h); outside it the coverage is 0."""

    __slots__ = ("x0", "y0", "w", "h", "data")

    def __init__(self, x0, y0, w, h, data=None):
        self.x0, self.y0, self.w, self.h = x0, y0, max(0, w), max(0, h)
        self.data = data if data is not None else [0.0] * (self.w * self.h)

    def empty(self):
        return self.w == 0 or self.h == 0

    def at(self, x, y):
        i, j = x - self.x0, y - self.y0
        if 0 <= i < self.w and 0 <= j < self.h:
            return self.data[j * self.w + i]
        return 0.0

    def _other_rows(self, other):
        # For each row of this mask: the other's row start and the overlapping column range.
        for j in range(self.h):
            y = self.y0 + j
            oj = y - other.y0
            if 0 <= oj < other.h:
                i0 = max(0, other.x0 - self.x0)
                i1 = min(self.w, other.x0 + other.w - self.x0)
                yield j, oj * other.w + (self.x0 - other.x0), i0, i1
            else:
                yield j, None, 0, 0

    def __and__(self, other):
        """Where both cover."""
        out = Mask(self.x0, self.y0, self.w, self.h)
        d, a, b = out.data, self.data, other.data
        for j, base, i0, i1 in self._other_rows(other):
            if base is None:
                continue
            row = j * self.w
            for i in range(i0, i1):
                d[row + i] = a[row + i] * b[base + i]
        return out

    def __sub__(self, other):
        """This, minus what the other covers."""
        out = Mask(self.x0, self.y0, self.w, self.h, list(self.data))
        d, b = out.data, other.data
        for j, base, i0, i1 in self._other_rows(other):
            if base is None:
                continue
            row = j * self.w
            for i in range(i0, i1):
                d[row + i] *= 1.0 - b[base + i]
        return out

    def __or__(self, other):
        """Where either covers."""
        x0, y0 = min(self.x0, other.x0), min(self.y0, other.y0)
        x1, y1 = max(self.x0 + self.w, other.x0 + other.w), max(self.y0 + self.h, other.y0 + other.h)
        out = Mask(x0, y0, x1 - x0, y1 - y0)
        d = out.data
        for m in (self, other):
            for j in range(m.h):
                src = j * m.w
                dst = (m.y0 - y0 + j) * out.w + (m.x0 - x0)
                for i in range(m.w):
                    v = m.data[src + i]
                    if v > 0.0:
                        u = d[dst + i]
                        d[dst + i] = u + v - u * v
        return out

    def scaled(self, factor):
        return Mask(self.x0, self.y0, self.w, self.h, [v * factor for v in self.data])


def rasterize(contours, width, height):
    """The coverage of closed contours (lists of (x, y)) clipped to a width x height canvas.

    Each edge adds, row by row and pixel column by pixel column, its signed height to the pixels right
    of it; the part of the pixel it crosses gets the share of the pixel that lies right of the edge's
    mean position there. A running sum along each row then gives the winding coverage."""
    xs = [p[0] for c in contours for p in c]
    ys = [p[1] for c in contours for p in c]
    if not xs:
        return Mask(0, 0, 0, 0)
    bx0 = max(0, int(math.floor(min(xs))))
    by0 = max(0, int(math.floor(min(ys))))
    bx1 = min(width, int(math.ceil(max(xs))))
    by1 = min(height, int(math.ceil(max(ys))))
    w, h = bx1 - bx0, by1 - by0
    if w <= 0 or h <= 0:
        return Mask(0, 0, 0, 0)
    stride = w + 2
    acc = [0.0] * (stride * h)

    def deposit(row, xa, xb, dh):
        # One piece of edge inside one row; split where it crosses pixel columns.
        if xa > xb:
            xa, xb = xb, xa
        base = row * stride
        ca = math.floor(xa)
        cb = math.floor(xb)
        if ca == cb or xb - xa < 1e-12:
            mid = (xa + xb) * 0.5
            col = math.floor(mid)
            _put(acc, base, stride, col, mid - col, dh)
            return
        span = xb - xa
        x = xa
        col = ca
        while x < xb:
            nxt = min(xb, col + 1.0)
            piece = dh * (nxt - x) / span
            mid = (x + nxt) * 0.5
            _put(acc, base, stride, col, mid - col, piece)
            x = nxt
            col += 1

    for contour in contours:
        n = len(contour)
        for k in range(n):
            x0, y0 = contour[k]
            x1, y1 = contour[(k + 1) % n]
            if y0 == y1:
                continue
            direction = 1.0 if y1 > y0 else -1.0
            if y0 > y1:
                x0, y0, x1, y1 = x1, y1, x0, y0
            x0 -= bx0
            x1 -= bx0
            y0 -= by0
            y1 -= by0
            if y1 <= 0 or y0 >= h:
                continue
            slope = (x1 - x0) / (y1 - y0)
            top = max(y0, 0.0)
            bottom = min(y1, float(h))
            row = int(math.floor(top))
            while row < h and row < bottom:
                ya = max(top, float(row))
                yb = min(bottom, row + 1.0)
                if yb > ya:
                    xa = x0 + (ya - y0) * slope
                    xb = x0 + (yb - y0) * slope
                    deposit(row, xa, xb, (yb - ya) * direction)
                row += 1

    data = [0.0] * (w * h)
    for j in range(h):
        run = 0.0
        src = j * stride
        dst = j * w
        for i in range(w):
            run += acc[src + i]
            v = -run if run < 0 else run
            data[dst + i] = 1.0 if v > 1.0 else v
    return Mask(bx0, by0, w, h, data)


def _put(acc, base, stride, col, frac, dh):
    # Pixel col gets the share right of the edge (1 - frac); the pixels after it the whole height.
    if col < 0:
        acc[base] += dh
        return
    if col >= stride - 2:
        return
    acc[base + col] += dh * (1.0 - frac)
    acc[base + col + 1] += dh * frac


class Canvas:
    """An RGBA picture kept premultiplied in floats (0..1)."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.px = [0.0] * (4 * width * height)

    def paint(self, mask, colour, opacity=1.0):
        """Paints colour (r, g, b[, a] in 0..255, or a function (x, y) -> such) through the mask."""
        if mask.empty():
            return
        px = self.px
        width = self.width
        fixed = not callable(colour)
        if fixed:
            r, g, b = colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0
            alpha = (colour[3] / 255.0 if len(colour) > 3 else 1.0) * opacity
        x_start = max(0, mask.x0)
        x_end = min(width, mask.x0 + mask.w)
        data = mask.data
        for j in range(mask.h):
            y = mask.y0 + j
            if y < 0 or y >= self.height:
                continue
            row = j * mask.w - mask.x0
            for x in range(x_start, x_end):
                c = data[row + x]
                if c <= 0.0:
                    continue
                if not fixed:
                    col = colour(x + 0.5, y + 0.5)
                    r, g, b = col[0] / 255.0, col[1] / 255.0, col[2] / 255.0
                    alpha = (col[3] / 255.0 if len(col) > 3 else 1.0) * opacity
                a = c * alpha
                if a <= 0.0:
                    continue
                keep = 1.0 - a
                k = 4 * (y * width + x)
                px[k] = r * a + px[k] * keep
                px[k + 1] = g * a + px[k + 1] * keep
                px[k + 2] = b * a + px[k + 2] * keep
                px[k + 3] = a + px[k + 3] * keep

    def rgba_rows(self):
        """Rows from the top, each bytes of straight RGBA8."""
        rows = []
        px = self.px
        w = self.width
        for y in range(self.height):
            out = bytearray(4 * w)
            base = 4 * y * w
            for x in range(w):
                k = base + 4 * x
                a = px[k + 3]
                if a <= 0.0:
                    continue
                if a > 1.0:
                    a = 1.0
                scale = 255.0 / a
                o = 4 * x
                r = int(px[k] * scale + 0.5)
                g = int(px[k + 1] * scale + 0.5)
                b = int(px[k + 2] * scale + 0.5)
                out[o] = r if r < 255 else 255
                out[o + 1] = g if g < 255 else 255
                out[o + 2] = b if b < 255 else 255
                out[o + 3] = int(a * 255.0 + 0.5)
            rows.append(bytes(out))
        return rows


def encode_png(width, height, rows):
    """A PNG (8-bit RGBA, no filter) of rows from the top; zlib level 9 keeps the bytes the same per run."""

    def chunk(kind, body):
        data = kind + body
        return struct.pack(">I", len(body)) + data + struct.pack(">I", zlib.crc32(data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
