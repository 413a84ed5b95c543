"""Where pictures go: sprite atlases (one PNG of packed pictures and its JSON under the atlas's resource
path), single sprite resources (a PNG beside its description) and the skeleton attachments (sprites of
the shared skeleton atlas named "<skeleton>/<skin>/<attachment>"). Screens add their pictures to a Book;
the Book packs and writes them once every screen has drawn."""

import json
import os

from . import raster

# Pixels between packed pictures.
PADDING = 2


class Picture:
    """A drawn picture: its canvas, pivot (share of its size from the top left, y down), nine-slice
    border (left, top, right, bottom, in pixels) and whether its edge pixels are opaque and must be
    repeated into the padding (a picture that fills its whole rectangle)."""

    def __init__(self, canvas, pivot=(0.5, 0.5), border=None, bleed=False):
        self.canvas = canvas
        self.pivot = pivot
        self.border = border
        self.bleed = bleed

    @property
    def width(self):
        return self.canvas.width

    @property
    def height(self):
        return self.canvas.height


def sprite_fields(picture):
    fields = {}
    px, py = picture.pivot
    if (px, py) != (0.5, 0.5):
        fields["pivot"] = [round(px, 4), round(1.0 - py, 4)]
    if picture.border:
        left, top, right, bottom = picture.border
        fields["border"] = [left, bottom, right, top]
    return fields


class Atlas:
    def __init__(self, path, pixels_per_unit):
        self.path = path
        self.ppu = pixels_per_unit
        self.pictures = {}
        self.aliases = {}

    def add(self, name, picture):
        if name in self.pictures or name in self.aliases:
            raise SystemExit("write-pictures: %s is drawn twice in %s" % (name, self.path))
        self.pictures[name] = picture
        return picture

    def alias(self, name, of):
        """Another name for a picture already in the atlas (the same pixels)."""
        if name in self.pictures or name in self.aliases:
            raise SystemExit("write-pictures: %s is drawn twice in %s" % (name, self.path))
        self.aliases[name] = of

    def names(self):
        return list(self.pictures) + list(self.aliases)

    def pack(self):
        """Shelves of pictures, tallest first; returns width, height and each picture's top left."""
        order = sorted(self.pictures, key=lambda n: (-self.pictures[n].height, -self.pictures[n].width, n))
        area = sum((p.width + PADDING) * (p.height + PADDING) for p in self.pictures.values())
        widest = max(p.width for p in self.pictures.values()) + 2 * PADDING
        width = max(widest, int((area ** 0.5) * 1.15) + 1)
        width = (width + 3) // 4 * 4
        places = {}
        x, y, shelf = PADDING, PADDING, 0
        for name in order:
            p = self.pictures[name]
            if x + p.width + PADDING > width:
                x = PADDING
                y += shelf + PADDING
                shelf = 0
            places[name] = (x, y)
            x += p.width + PADDING
            shelf = max(shelf, p.height)
        height = y + shelf + PADDING
        return width, height, places

    def write(self, out):
        width, height, places = self.pack()
        sheet = bytearray(4 * width * height)
        for name, (x, y) in places.items():
            picture = self.pictures[name]
            rows = picture.canvas.rgba_rows()
            for j, row in enumerate(rows):
                at = 4 * ((y + j) * width + x)
                sheet[at:at + len(row)] = row
            if picture.bleed:
                _bleed(sheet, width, height, x, y, picture.width, picture.height)
        sprites = []
        for name in self.names():
            target = self.aliases.get(name, name)
            if target not in places:
                raise SystemExit("write-pictures: %s in %s names the missing %s" % (name, self.path, target))
            picture = self.pictures[target]
            x, y = places[target]
            entry = {"name": name, "rect": [x, height - y - picture.height, picture.width, picture.height]}
            entry.update(sprite_fields(picture))
            sprites.append(entry)
        description = {"texture": {"name": self.path, "width": width, "height": height},
                       "pixelsPerUnit": self.ppu, "sprites": sprites}
        _write_png(out, self.path, width, height,
                   [bytes(sheet[4 * width * j:4 * width * (j + 1)]) for j in range(height)])
        _write_json(out, self.path, description)


def _bleed(sheet, width, height, x, y, w, h):
    # Repeats a full-bleed picture's edge pixels one pixel outwards so that filtering at its edge does
    # not mix in the transparent padding.
    def copy(sx, sy, tx, ty):
        if 0 <= tx < width and 0 <= ty < height:
            s = 4 * (sy * width + sx)
            t = 4 * (ty * width + tx)
            sheet[t:t + 4] = sheet[s:s + 4]

    for i in range(w):
        copy(x + i, y, x + i, y - 1)
        copy(x + i, y + h - 1, x + i, y + h)
    for j in range(-1, h + 1):
        sy = min(max(y + j, y - 1), y + h)
        copy(x, sy, x - 1, y + j)
        copy(x + w - 1, sy, x + w, y + j)


def _write_png(out, path, width, height, rows):
    full = os.path.join(out, path + ".png")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(raster.encode_png(width, height, rows))


def _write_json(out, path, value):
    full = os.path.join(out, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)
        f.write("\n")


class Book:
    """Every picture the game ships, gathered from the screens' modules."""

    # The shared atlas of skeleton attachments.
    SKELETONS = "SpriteAtlas/SkeletonAtlas"

    def __init__(self):
        self.atlases = {}
        self.sprites = {}
        self.documents = {}

    def atlas(self, path, pixels_per_unit=100):
        """The atlas at a resource path ("SpriteAtlas/ImgAtlas"), made on first use."""
        if path not in self.atlases:
            self.atlases[path] = Atlas(path, pixels_per_unit)
        elif self.atlases[path].ppu != pixels_per_unit:
            raise SystemExit("write-pictures: %s asked for at two pixel densities" % path)
        return self.atlases[path]

    def sprite(self, path, picture, name, pixels_per_unit=100):
        """A sprite resource of its own: "<path>.png" and its description "<path>.json"."""
        if path in self.sprites:
            raise SystemExit("write-pictures: %s is drawn twice" % path)
        self.sprites[path] = (picture, name, pixels_per_unit)

    def skeleton(self, skeleton, attachment, picture, skin=None):
        """The picture of an attachment of a skeleton (its description's last path segment), for one skin
        or for every skin without a picture of its own. A picture may serve several names: pass the
        name it was first added under as `picture`."""
        name = "%s/%s/%s" % (skeleton, skin, attachment) if skin else "%s/%s" % (skeleton, attachment)
        atlas = self.atlas(self.SKELETONS)
        if isinstance(picture, str):
            atlas.alias(name, picture)
        else:
            atlas.add(name, picture)
        return name

    def document(self, path, value):
        """A JSON resource that only pictures need (a skeleton's rig)."""
        if path in self.documents:
            raise SystemExit("write-pictures: %s is written twice" % path)
        self.documents[path] = value

    def write(self, out):
        for path in sorted(self.atlases):
            self.atlases[path].write(out)
        for path in sorted(self.sprites):
            picture, name, ppu = self.sprites[path]
            description = {"name": name, "rect": [0, 0, picture.width, picture.height], "pixelsPerUnit": ppu}
            description.update(sprite_fields(picture))
            _write_png(out, path, picture.width, picture.height, picture.canvas.rgba_rows())
            _write_json(out, path, description)
        for path in sorted(self.documents):
            _write_json(out, path, self.documents[path])
