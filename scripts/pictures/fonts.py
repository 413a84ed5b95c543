"""Glyph outlines read straight from the TrueType fonts the project installs (fonts-dejavu-core,
fonts-wqy-microhei), so that texts in pictures (each language's own name, digits on badges) are drawn
as vector shapes like everything else. Reads the tables a plain glyph needs: cmap (formats 4 and 12),
head, hhea, hmtx, loca and glyf (simple and composite glyphs)."""

import os
import struct

from . import shapes

FONT_DIRS = ("/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/wqy")
SANS_BOLD = "DejaVuSans-Bold.ttf"
SANS = "DejaVuSans.ttf"
CJK = "wqy-microhei.ttc"


def _find(name):
    for folder in FONT_DIRS:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            return path
    raise SystemExit("write-pictures: the font %s is missing; run scripts/setup" % name)


class Font:
    def __init__(self, name, index=0):
        with open(_find(name), "rb") as f:
            self.data = data = f.read()
        offset = 0
        if data[:4] == b"ttcf":
            count = struct.unpack(">I", data[8:12])[0]
            offsets = struct.unpack(">%dI" % count, data[12:12 + 4 * count])
            offset = offsets[index]
        tables = {}
        count = struct.unpack(">H", data[offset + 4:offset + 6])[0]
        for k in range(count):
            tag, _sum, where, length = struct.unpack(">4sIII", data[offset + 12 + 16 * k:offset + 28 + 16 * k])
            tables[tag.decode("latin-1")] = (where, length)
        self.tables = tables
        head = tables["head"][0]
        self.units = struct.unpack(">H", data[head + 18:head + 20])[0]
        self.long_loca = struct.unpack(">h", data[head + 50:head + 52])[0] == 1
        hhea = tables["hhea"][0]
        self.ascent, self.descent = struct.unpack(">hh", data[hhea + 4:hhea + 8])
        self.metrics_count = struct.unpack(">H", data[hhea + 34:hhea + 36])[0]
        self.cmap = self._read_cmap()

    def _read_cmap(self):
        data = self.data
        base = self.tables["cmap"][0]
        count = struct.unpack(">H", data[base + 2:base + 4])[0]
        best = None
        for k in range(count):
            platform, encoding, where = struct.unpack(">HHI", data[base + 4 + 8 * k:base + 12 + 8 * k])
            fmt = struct.unpack(">H", data[base + where:base + where + 2])[0]
            if platform in (0, 3) and fmt in (4, 12):
                if best is None or fmt == 12:
                    best = (base + where, fmt)
        table = {}
        at, fmt = best
        if fmt == 4:
            segs = struct.unpack(">H", data[at + 6:at + 8])[0] // 2
            ends = struct.unpack(">%dH" % segs, data[at + 14:at + 14 + 2 * segs])
            starts_at = at + 16 + 2 * segs
            starts = struct.unpack(">%dH" % segs, data[starts_at:starts_at + 2 * segs])
            deltas = struct.unpack(">%dh" % segs, data[starts_at + 2 * segs:starts_at + 4 * segs])
            ranges_at = starts_at + 4 * segs
            ranges = struct.unpack(">%dH" % segs, data[ranges_at:ranges_at + 2 * segs])
            for s in range(segs):
                for code in range(starts[s], ends[s] + 1):
                    if code == 0xFFFF:
                        continue
                    if ranges[s] == 0:
                        glyph = (code + deltas[s]) & 0xFFFF
                    else:
                        where = ranges_at + 2 * s + ranges[s] + 2 * (code - starts[s])
                        glyph = struct.unpack(">H", data[where:where + 2])[0]
                        if glyph:
                            glyph = (glyph + deltas[s]) & 0xFFFF
                    if glyph:
                        table[code] = glyph
        else:
            groups = struct.unpack(">I", data[at + 12:at + 16])[0]
            for g in range(groups):
                first, last, glyph = struct.unpack(">III", data[at + 16 + 12 * g:at + 28 + 12 * g])
                for code in range(first, last + 1):
                    table[code] = glyph + code - first
        return table

    def has(self, char):
        return ord(char) in self.cmap

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        k = min(glyph, self.metrics_count - 1)
        return struct.unpack(">H", self.data[hmtx + 4 * k:hmtx + 4 * k + 2])[0]

    def _glyph_range(self, glyph):
        loca = self.tables["loca"][0]
        if self.long_loca:
            a, b = struct.unpack(">II", self.data[loca + 4 * glyph:loca + 4 * glyph + 8])
        else:
            a, b = struct.unpack(">HH", self.data[loca + 2 * glyph:loca + 2 * glyph + 4])
            a, b = a * 2, b * 2
        base = self.tables["glyf"][0]
        return base + a, b - a

    def contours(self, glyph):
        """The glyph's contours in font units (y up), each a list of (x, y, on_curve)."""
        data = self.data
        at, length = self._glyph_range(glyph)
        if length == 0:
            return []
        count = struct.unpack(">h", data[at:at + 2])[0]
        if count < 0:
            return self._composite(at + 10)
        ends = struct.unpack(">%dH" % count, data[at + 10:at + 10 + 2 * count])
        points = ends[-1] + 1 if count else 0
        p = at + 10 + 2 * count
        instructions = struct.unpack(">H", data[p:p + 2])[0]
        p += 2 + instructions
        flags = []
        while len(flags) < points:
            f = data[p]
            p += 1
            flags.append(f)
            if f & 8:
                repeat = data[p]
                p += 1
                flags.extend([f] * repeat)
        flags = flags[:points]
        xs, ys = [], []
        for coords, short, same in ((xs, 2, 16), (ys, 4, 32)):
            v = 0
            for f in flags:
                if f & short:
                    d = data[p]
                    p += 1
                    v += d if f & same else -d
                elif not f & same:
                    v += struct.unpack(">h", data[p:p + 2])[0]
                    p += 2
                coords.append(v)
        out = []
        start = 0
        for end in ends:
            out.append([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(start, end + 1)])
            start = end + 1
        return out

    def _composite(self, p):
        data = self.data
        out = []
        while True:
            flags, glyph = struct.unpack(">HH", data[p:p + 4])
            p += 4
            if flags & 1:
                dx, dy = struct.unpack(">hh", data[p:p + 4])
                p += 4
            else:
                dx, dy = struct.unpack(">bb", data[p:p + 2])
                p += 2
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = struct.unpack(">h", data[p:p + 2])[0] / 16384.0
                p += 2
            elif flags & 0x40:
                a, d = (v / 16384.0 for v in struct.unpack(">hh", data[p:p + 4]))
                p += 4
            elif flags & 0x80:
                a, b, c, d = (v / 16384.0 for v in struct.unpack(">hhhh", data[p:p + 8]))
                p += 8
            for contour in self.contours(glyph):
                out.append([(a * x + c * y + dx, b * x + d * y + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                return out


def _flatten(contour, scale, ox, oy):
    # TrueType contours: on-curve points joined by lines, off-curve points as quadratic controls with
    # implied on-curve points between two controls.
    pts = [(ox + x * scale, oy - y * scale, on) for x, y, on in contour]
    if not any(on for _x, _y, on in pts):
        first = ((pts[0][0] + pts[1][0]) / 2, (pts[0][1] + pts[1][1]) / 2, True)
        pts.insert(0, first)
    k = next(i for i, p in enumerate(pts) if p[2])
    pts = pts[k:] + pts[:k]
    path = shapes.Path().move(pts[0][0], pts[0][1])
    n = len(pts)
    i = 1
    while i <= n:
        x, y, on = pts[i % n]
        if on:
            path.line(x, y)
            i += 1
            continue
        nx, ny, non = pts[(i + 1) % n]
        if non:
            path.quad(x, y, nx, ny)
            i += 2
        else:
            path.quad(x, y, (x + nx) / 2, (y + ny) / 2)
            i += 1
    return path.done()


_FONTS = {}


def font(name):
    if name not in _FONTS:
        _FONTS[name] = Font(name)
    return _FONTS[name]


def text_shape(text, size, faces=(SANS_BOLD, CJK), x=0.0, baseline=0.0, spacing=0.0):
    """The contours of a line of text at a pixel size (the font's em), its left end at x on a baseline;
    each character comes from the first face that has it. Returns (contours, width)."""
    contours = []
    pen = x
    for char in text:
        face = next((font(f) for f in faces if font(f).has(char)), font(faces[0]))
        glyph = face.cmap.get(ord(char), 0)
        scale = size / face.units
        glyph_contours = []
        for c in face.contours(glyph):
            glyph_contours.extend(_flatten(c, scale, pen, baseline))
        contours.extend(shapes.outward(glyph_contours))
        pen += face.advance(glyph) * scale + spacing
    return contours, pen - x - spacing


def text_fitted(text, box_w, box_h, faces=(SANS_BOLD, CJK), max_size=None, align="center"):
    """Text laid out to fit a box (shrunk to its width), vertically centred on the caps' middle."""
    size = max_size or box_h * 0.72
    _c, width = text_shape(text, size, faces)
    if width > box_w:
        size *= box_w / width
    contours, width = text_shape(text, size, faces)
    if not contours:
        return []
    _x0, y0, _x1, y1 = shapes.bounds(contours)
    dy = box_h / 2.0 - (y0 + y1) / 2.0
    dx = (box_w - width) / 2.0 if align == "center" else 0.0
    return shapes.move(contours, dx, dy)
