"""Style rules every screen generator applies to the templates it writes (scripts/write-*-resources)."""

# Light text carries this dark outline, so that it reads on light panels and coloured buttons alike.
TEXT_OUTLINE = {"type": "Outline", "effectColor": "#3A2A1AFF", "effectDistance": [2, -2]}

LABELS = ("Label", "RichLabel")


def _luminance(colour):
    digits = colour.lstrip("#")
    channels = [int(digits[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


def outline_light_text(node):
    """Gives every light label of a template (and of its children) the dark outline, unless its object
    already has an outline (which may be off on purpose)."""
    components = node.get("components") or []
    has_outline = any(component.get("type") == "Outline" for component in components)
    for index, component in enumerate(components):
        if component.get("type") in LABELS and not has_outline and _luminance(component.get("color", "#FFFFFFFF")) > 0.5:
            components.insert(index + 1, dict(TEXT_OUTLINE))
            break
    for child in node.get("children") or []:
        outline_light_text(child)
    return node


def with_keys(template, keys):
    """Gives the labels at the paths of keys (from the template's root, "Frame/TxtTitle") their language
    key: the label then shows the current language's text for it. A path that names no label fails, so the
    table cannot drift from the template."""
    for path, key in keys.items():
        node = template
        for name in path.split("/"):
            node = next((child for child in node.get("children") or [] if child.get("name") == name), None)
            if node is None:
                raise KeyError("%s: no object %s" % (template.get("name"), path))
        components = node.setdefault("components", [])
        if not any(component.get("type") in LABELS for component in components):
            raise KeyError("%s: %s holds no label" % (template.get("name"), path))
        components[:] = [c for c in components if c.get("type") != "I18nText"] + [{"type": "I18nText", "key": key}]
    return template


def best_fit(components, smallest):
    """The first label of components shrinks (down to smallest) where its text would not fit whole."""
    label = components[0]
    label.update({"resizeTextForBestFit": True, "resizeTextMinSize": smallest, "resizeTextMaxSize": label["fontSize"]})
    return components
