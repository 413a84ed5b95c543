"""Shapes as lists of closed contours (lists of (x, y) points, y down), and the operations the pictures
use on them: curves flattened finely enough for anti-aliasing, strokes as united quads and round joins,
and affine moves."""

import math

# Flattening tolerance in pixels.
TOLERANCE = 0.2


def _segments_for(length):
    return max(2, int(math.ceil(math.sqrt(max(length, 0.0) / TOLERANCE) * 0.6)))


class Path:
    """Builds contours from moves, lines and curves."""

    def __init__(self):
        self.contours = []
        self.current = None

    def move(self, x, y):
        self.close()
        self.current = [(x, y)]
        return self

    def line(self, x, y):
        self.current.append((x, y))
        return self

    def quad(self, cx, cy, x, y):
        x0, y0 = self.current[-1]
        n = _segments_for(math.hypot(cx - x0, cy - y0) + math.hypot(x - cx, y - cy))
        for k in range(1, n + 1):
            t = k / n
            u = 1.0 - t
            self.current.append((u * u * x0 + 2 * u * t * cx + t * t * x, u * u * y0 + 2 * u * t * cy + t * t * y))
        return self

    def cubic(self, c1x, c1y, c2x, c2y, x, y):
        x0, y0 = self.current[-1]
        n = _segments_for(math.hypot(c1x - x0, c1y - y0) + math.hypot(c2x - c1x, c2y - c1y) +
                          math.hypot(x - c2x, y - c2y))
        for k in range(1, n + 1):
            t = k / n
            u = 1.0 - t
            a, b, c, d = u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t
            self.current.append((a * x0 + b * c1x + c * c2x + d * x, a * y0 + b * c1y + c * c2y + d * y))
        return self

    def arc(self, cx, cy, r, start, end):
        """An arc of a circle from angle start to end (degrees, clockwise on screen since y is down)."""
        sweep = math.radians(end - start)
        n = max(2, _segments_for(abs(sweep) * r * 3))
        for k in range(0 if not self.current else 1, n + 1):
            a = math.radians(start) + sweep * k / n
            p = (cx + r * math.cos(a), cy + r * math.sin(a))
            if self.current is None:
                self.current = [p]
            else:
                self.current.append(p)
        return self

    def close(self):
        if self.current and len(self.current) >= 3:
            self.contours.append(self.current)
        self.current = None
        return self

    def done(self):
        self.close()
        return self.contours


def ellipse(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    n = max(12, _segments_for(2 * math.pi * max(rx, ry) * 2))
    return [[(cx + rx * math.cos(2 * math.pi * k / n), cy + ry * math.sin(2 * math.pi * k / n)) for k in range(n)]]


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def rect(x, y, w, h):
    return [[(x, y), (x + w, y), (x + w, y + h), (x, y + h)]]


def rounded_rect(x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    if r <= 0.0:
        return rect(x, y, w, h)
    p = Path().move(x + r, y).line(x + w - r, y)
    p.arc(x + w - r, y + r, r, -90, 0).line(x + w, y + h - r)
    p.arc(x + w - r, y + h - r, r, 0, 90).line(x + r, y + h)
    p.arc(x + r, y + h - r, r, 90, 180).line(x, y + r)
    p.arc(x + r, y + r, r, 180, 270)
    return p.done()


def polygon(points):
    return [list(points)]


def regular(cx, cy, r, n, rotation=-90.0):
    return [[(cx + r * math.cos(math.radians(rotation + 360.0 * k / n)),
              cy + r * math.sin(math.radians(rotation + 360.0 * k / n))) for k in range(n)]]


def star(cx, cy, outer, inner, points=5, rotation=-90.0):
    pts = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = math.radians(rotation + 180.0 * k / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return [pts]


def rounded_polygon(points, r):
    """A polygon whose corners are rounded by radius r (convex corners only look right)."""
    p = Path()
    n = len(points)
    for k in range(n):
        ax, ay = points[k - 1]
        bx, by = points[k]
        cx, cy = points[(k + 1) % n]
        d1 = math.hypot(ax - bx, ay - by)
        d2 = math.hypot(cx - bx, cy - by)
        t = min(r, d1 / 2, d2 / 2)
        sx, sy = bx + (ax - bx) * t / d1, by + (ay - by) * t / d1
        ex, ey = bx + (cx - bx) * t / d2, by + (cy - by) * t / d2
        if k == 0:
            p.move(sx, sy)
        else:
            p.line(sx, sy)
        p.quad(bx, by, ex, ey)
    return p.done()


def heart(cx, cy, size):
    """A heart size wide, centred on (cx, cy)."""
    s = size / 2.0
    p = Path().move(cx, cy + s * 0.95)
    p.cubic(cx - s * 0.35, cy + s * 0.62, cx - s * 1.0, cy + s * 0.25, cx - s * 1.0, cy - s * 0.25)
    p.cubic(cx - s * 1.0, cy - s * 0.72, cx - s * 0.62, cy - s * 0.95, cx - s * 0.5, cy - s * 0.95)
    p.cubic(cx - s * 0.22, cy - s * 0.95, cx - s * 0.04, cy - s * 0.78, cx, cy - s * 0.52)
    p.cubic(cx + s * 0.04, cy - s * 0.78, cx + s * 0.22, cy - s * 0.95, cx + s * 0.5, cy - s * 0.95)
    p.cubic(cx + s * 0.62, cy - s * 0.95, cx + s * 1.0, cy - s * 0.72, cx + s * 1.0, cy - s * 0.25)
    p.cubic(cx + s * 1.0, cy + s * 0.25, cx + s * 0.35, cy + s * 0.62, cx, cy + s * 0.95)
    return p.done()


def capsule(x0, y0, x1, y1, r):
    """A segment with round ends."""
    return stroke([(x0, y0), (x1, y1)], 2 * r, closed=False)


def stroke(points, width, closed=True, joins=True):
    """The area within width / 2 of a polyline: one quad per segment and a disc at every joint, all wound
    alike so that they unite."""
    hw = width / 2.0
    out = []
    n = len(points)
    last = n if closed else n - 1
    for k in range(last):
        x0, y0 = points[k]
        x1, y1 = points[(k + 1) % n]
        d = math.hypot(x1 - x0, y1 - y0)
        if d < 1e-9:
            continue
        nx, ny = -(y1 - y0) / d * hw, (x1 - x0) / d * hw
        out.append([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])
    if joins:
        # Joints get small discs: a coarse polygon is enough at these widths.
        sides = max(8, min(24, int(hw * 2)))
        for k in range(n):
            x, y = points[k]
            out.append([(x + hw * math.cos(2 * math.pi * i / sides), y + hw * math.sin(2 * math.pi * i / sides))
                        for i in range(sides)])
    return [positive_contour(c) for c in out]


def positive_contour(points):
    area = 0.0
    n = len(points)
    for k in range(n):
        x0, y0 = points[k]
        x1, y1 = points[(k + 1) % n]
        area += x0 * y1 - x1 * y0
    return points if area >= 0 else list(reversed(points))


def outward(contours):
    """The contours wound so that the shape's outer contours are positive and its holes negative (all of
    them reversed when the whole winds the other way), so that positive strokes unite with it."""
    total = 0.0
    for c in contours:
        n = len(c)
        total += sum(c[k][0] * c[(k + 1) % n][1] - c[(k + 1) % n][0] * c[k][1] for k in range(n))
    return contours if total >= 0 else [list(reversed(c)) for c in contours]


def outline(contours, width):
    """The shape grown by width on every side: its boundary stroked, united with it (holes stay holes,
    narrowed by the stroke)."""
    grown = [list(c) for c in outward(contours)]
    for c in contours:
        grown.extend(stroke(c, 2 * width, closed=True))
    return grown


def united(*shapes):
    """Several shapes as one (each contour wound alike; for shapes without holes)."""
    return [positive_contour(c) for s in shapes for c in s]


def hole(contour_list):
    """Contours wound backwards, to cut a hole when given together with an outer shape."""
    return [list(reversed(positive_contour(c))) for c in contour_list]


def move(contours, dx, dy):
    return [[(x + dx, y + dy) for x, y in c] for c in contours]


def scale(contours, sx, sy=None, cx=0.0, cy=0.0):
    sy = sx if sy is None else sy
    return [[(cx + (x - cx) * sx, cy + (y - cy) * sy) for x, y in c] for c in contours]


def rotate(contours, degrees, cx=0.0, cy=0.0):
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    return [[(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca) for x, y in c]
            for c in contours]


def bounds(contours):
    xs = [p[0] for c in contours for p in c]
    ys = [p[1] for c in contours for p in c]
    return min(xs), min(ys), max(xs), max(ys)
