/*
 * Measures whether a player could read and tap what the UI shows: contrast of text, text running
 * past its box, buttons that overlap on screen, and whether a string holds letters. Positions go
 * from a rectangle's local or world space through its canvas's camera to screen pixels.
 * LabelContrast gathers a label's colours and size and passes them to ContrastOver and
 * RequiredContrast; OverlappingButtons builds on TapReaches and ScreenArea. The checks keep no
 * state and judge the scene as it stands when called, so step the frames first.
 */
#include "engine/testing/ScreenChecks.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frame.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/SceneTextLabel.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiRaycast.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine::testing::ScreenChecks {

namespace {

// Turns an sRGB channel into linear light, since luminance weights apply to light and not to
// stored values: 0.5 becomes about 0.214. Values outside 0 to 1 are clamped.
double Linear(float channel)
{
    const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Color Over(const Color& top, const Color& background)
{
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + background.r * (1.0f - a), top.g * a + background.g * (1.0f - a),
            top.b * a + background.b * (1.0f - a), 1.0f};
}

const Camera* CameraOf(const RectTransform& rect)
{
    // Under a canvas, its event camera is used whatever it returns, null included; the main camera
    // serves just the rectangles outside a canvas.
    if (const Canvas* canvas = rect.GetGameObject().GetComponentInParent<Canvas>()) {
        return canvas->EventCamera();
    }
    return Camera::Main();
}

Vector2 ScreenOf(const RectTransform& rect, const Vector3& local)
{
    return RectTransformUtility::WorldToScreenPoint(CameraOf(rect), rect.TransformPoint(local));
}

// Walks up the parents from object; the ancestor itself counts as inside, and null does not.
bool Inside(const GameObject* object, const GameObject& ancestor)
{
    for (; object != nullptr; object = object->Parent()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

// The weights add up to 1, so black gives 0 and white 1. Alpha is ignored: blend a translucent
// colour with Over first.
double RelativeLuminance(const Color& colour)
{
    return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

// The order of the arguments does not matter. The ratio runs from 1 for equal luminances to 1.05 /
// 0.05 = 21 for white on black, and the 0.05 keeps the divisor above zero.
double ContrastRatio(double luminanceA, double luminanceB)
{
    const double lighter = std::max(luminanceA, luminanceB);
    const double darker = std::min(luminanceA, luminanceB);
    return (lighter + 0.05) / (darker + 0.05);
}

// Picks the pixel of middle luminance and returns its real colour, so a few bright or dark pixels
// do not shift the result as they would an average. Gives nothing when the area misses the frame.
std::optional<Color> MedianPixel(const Frame& frame, const raster::PixelRect& area)
{
    const raster::PixelRect clipped = area.Intersect({0, 0, frame.Width(), frame.Height()});
    if (clipped.Empty()) {
        return std::nullopt;
    }
    std::vector<std::pair<double, Color>> pixels;
    pixels.reserve(static_cast<std::size_t>(clipped.Width()) * static_cast<std::size_t>(clipped.Height()));
    for (int y = clipped.y0; y < clipped.y1; ++y) {
        for (int x = clipped.x0; x < clipped.x1; ++x) {
            const Color colour(frame.At(x, y));
            pixels.emplace_back(RelativeLuminance(colour), colour);
        }
    }
    const auto middle = pixels.begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2);
    // Puts just the middle element in its sorted place, which is cheaper than a full sort. With an
    // even count it is the upper of the two middles: index 2 of 4.
    std::nth_element(pixels.begin(), middle, pixels.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return middle->second;
}

// Large text needs less contrast, and bold text counts as large sooner: at 20 pixels bold needs
// 3.0 and regular 4.5.
double RequiredContrast(float fontPixels, bool bold) { return fontPixels >= (bold ? 19.0f : 24.0f) ? 3.0 : 4.5; }

// The better of fill and outline counts, as either can make the letters stand out: white text on
// white gives 1, but a black outline lifts it to 21. Both are blended with the background first,
// so fading lowers the ratio.
double ContrastOver(const Color& fill, const std::optional<Color>& outline, const Color& background)
{
    const double under = RelativeLuminance(background);
    double ratio = ContrastRatio(RelativeLuminance(Over(fill, background)), under);
    if (outline) {
        ratio = std::max(ratio, ContrastRatio(RelativeLuminance(Over(*outline, background)), under));
    }
    return ratio;
}

TextContrast LabelContrast(const TextGraphic& label, const Color& background)
{
    const GameObject& object = label.GetGameObject();
    const float alpha = FadeGroup::CombinedAlpha(object) * label.CanvasRendererAlpha();
    Color fill = label.GetColor();
    std::optional<Color> outline;
    if (const auto* rich = dynamic_cast<const RichLabel*>(&label)) {
        fill = fill * rich->FaceColor();
        if (rich->OutlineWidth() > 0.0f) {
            outline = rich->OutlineColor();
        }
    } else if (const auto* scene = dynamic_cast<const SceneTextLabel*>(&label)) {
        fill = fill * scene->FaceColor();
        if (scene->OutlineEnabled() && scene->OutlineWidth() > 0.0f) {
            const std::shared_ptr<Material> font = scene->FontSharedMaterial();
            // A missing font material, or one without the property, counts as a black outline.
            outline = font != nullptr && font->HasProperty("_OutlineColor") ? font->GetColor("_OutlineColor")
                                                                            : Color::Black();
        }
    }
    // An enabled Outline component replaces the label's own outline colour, and with several the
    // last one wins.
    for (const Outline* effect : object.GetComponents<Outline>()) {
        if (effect->Enabled()) {
            outline = effect->EffectColor();
        }
    }
    // The fade is applied after the colours are settled, so it reaches fill and outline alike,
    // whichever source they came from.
    fill.a *= alpha;
    if (outline) {
        outline->a *= alpha;
    }
    TextContrast result;
    result.ratio = ContrastOver(fill, outline, background);
    if (const RectTransform* rect = label.GetRectTransform()) {
        // The size the layout used comes before the label's set size, which serves when the layout
        // reports none.
        const float size = label.Layout().fontSize > 0.0f ? label.Layout().fontSize : label.FontSize();
        // Projects a vertical stretch of one font size, so canvas scale and camera are included.
        // The next line brings it to a 720 pixel wide screen, where the limits apply: 30 pixels at
        // a width of 1080 become 20.
        const float onScreen = (ScreenOf(*rect, {0, size, 0}) - ScreenOf(*rect, {0, 0, 0})).Magnitude();
        result.fontPixels = Screen::Width() > 0 ? onScreen * 720.0f / static_cast<float>(Screen::Width()) : onScreen;
    }
    // A single bold tag anywhere makes the whole label count as bold, provided rich text is on.
    const bool bold = label.RichText() && label.Text().find("<b>") != std::string::npos;
    result.required = RequiredContrast(result.fontPixels, bold);
    return result;
}

// The upright box around the four projected corners, so a rotated rectangle gets a box larger than
// itself. It is cut to the screen, and nothing is returned when no part is left.
std::optional<raster::PixelRect> ScreenArea(const RectTransform& rect)
{
    const Camera* camera = CameraOf(rect);
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vector3& corner : rect.GetWorldCorners()) {
        const Vector2 point = RectTransformUtility::WorldToScreenPoint(camera, corner);
        minX = std::min(minX, point.x);
        minY = std::min(minY, point.y);
        maxX = std::max(maxX, point.x);
        maxY = std::max(maxY, point.y);
    }
    // Rounds to the nearest pixel instead of outwards, so two rectangles that share an edge round
    // it to the same pixel and do not seem to overlap.
    raster::PixelRect area{static_cast<int>(std::lround(minX)), static_cast<int>(std::lround(minY)),
                           static_cast<int>(std::lround(maxX)), static_cast<int>(std::lround(maxY))};
    area = area.Intersect({0, 0, Screen::Width(), Screen::Height()});
    if (area.Empty()) {
        return std::nullopt;
    }
    return area;
}

std::optional<std::string> TextOverflow(const TextGraphic& label, float tolerance)
{
    const TextLayout layout = label.Layout();
    const Rect box = label.GetPixelAdjustedRect();
    // The largest overshoot at each edge, in the label's local units with y upwards. Starting from
    // 0 means characters inside the box add nothing.
    float left = 0.0f, right = 0.0f, below = 0.0f, above = 0.0f;
    for (const LaidOutCharacter& c : layout.characters) {
        if (c.glyph == 0) {
            continue; // spaces and other characters without ink
        }
        left = std::max(left, box.x - c.min.x);
        right = std::max(right, c.max.x - (box.x + box.width));
        below = std::max(below, box.y - c.min.y);
        above = std::max(above, c.max.y - (box.y + box.height));
    }
    std::string where;
    // The tolerance is compared with the exact overshoot, and just the text is rounded up: 2.3
    // over the right edge with a tolerance of 1 reads "3 past the right".
    auto note = [&where, tolerance](float by, const char* edge) {
        if (by > tolerance) {
            where +=
                (where.empty() ? "" : ", ") + std::to_string(static_cast<int>(std::ceil(by))) + " past the " + edge;
        }
    };
    note(left, "left");
    note(right, "right");
    note(above, "top");
    note(below, "bottom");
    if (where.empty()) {
        return std::nullopt;
    }
    return where;
}

// Tests the centre point alone. The topmost hit may be the object or something inside it, such as
// a button's own caption; anything else on top blocks the tap.
bool TapReaches(const GameObject& object)
{
    const RectTransform* rect = RectTransform::Of(object);
    if (rect == nullptr || !object.ActiveInHierarchy()) {
        return false;
    }
    const Vector2 point = ScreenOf(*rect, Vector3(rect->GetRect().Center()));
    const std::vector<RaycastResult> hits = UiRaycast::All(point);
    return !hits.empty() && hits.front().gameObject && Inside(hits.front().gameObject.Get(), object);
}

// First collects the buttons that can be tapped, with the part of each that shows on screen, then
// compares each pair once. Null, disabled and covered buttons drop out before the comparison.
std::vector<ButtonOverlap> OverlappingButtons(const std::vector<const Selectable*>& buttons)
{
    struct Reached {
        const GameObject* object;
        raster::PixelRect area;
    };
    std::vector<Reached> reached;
    for (const Selectable* button : buttons) {
        if (button == nullptr || !button->IsActiveAndEnabled() || !button->IsInteractable()) {
            continue;
        }
        const GameObject& object = button->GetGameObject();
        const RectTransform* rect = RectTransform::Of(object);
        if (rect == nullptr || !TapReaches(object)) {
            continue;
        }
        std::optional<raster::PixelRect> area = ScreenArea(*rect);
        // A mask's rectangle clips what can be tapped: a list's row half under its edge is not there.
        for (const GameObject* above = object.Parent(); area && above != nullptr; above = above->Parent()) {
            const RectMask2D* rectMask = above->GetComponent<RectMask2D>();
            const Mask* mask = above->GetComponent<Mask>();
            if (!(rectMask != nullptr && rectMask->Enabled()) && !(mask != nullptr && mask->Enabled())) {
                continue;
            }
            const RectTransform* clip = RectTransform::Of(*above);
            const std::optional<raster::PixelRect> shown = clip != nullptr ? ScreenArea(*clip) : std::nullopt;
            // Each enabled mask further up narrows the area again. A mask that is off screen or
            // leaves nothing clears it, which ends the loop and drops the button.
            area = shown ? std::optional(area->Intersect(*shown)) : std::nullopt;
            if (area && area->Empty()) {
                area.reset();
            }
        }
        if (area) {
            reached.push_back({&object, *area});
        }
    }
    // One area wholly within another is not reported, as with a small button placed on a large
    // one; equal areas count as held too. What remains are partial overlaps.
    auto holds = [](const raster::PixelRect& outer, const raster::PixelRect& inner) {
        return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
    };
    std::vector<ButtonOverlap> overlaps;
    for (std::size_t i = 0; i < reached.size(); ++i) {
        for (std::size_t j = i + 1; j < reached.size(); ++j) {
            const raster::PixelRect& a = reached[i].area;
            const raster::PixelRect& b = reached[j].area;
            if (!a.Intersect(b).Empty() && !holds(a, b) && !holds(b, a)) {
                overlaps.push_back({reached[i].object, reached[j].object});
            }
        }
    }
    return overlaps;
}

// Decodes the UTF-8 text one code point at a time and stops at the first letter. Digits,
// punctuation and emoji do not count, so "12:30" gives false, as does an empty string.
bool HoldsALetter(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift leaves the payload bits of the lead byte: 5, 4 or 3 of them for lengths 2, 3
        // and 4. For C3 A9, 0xC3 gives 3, and adding the six bits 0x29 makes 0xE9, an accented e.
        char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        // The size check keeps a sequence cut off at the end of the string from reading past it.
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        i += static_cast<std::size_t>(length);
        // isalpha is asked about ASCII alone. Above that, the range from 0xC0 up to 0x2000 counts
        // as letters except the multiplication and division signs, 0xD7 and 0xF7, which lie among
        // them.
        const bool latin = code < 0x80 ? std::isalpha(static_cast<int>(code)) != 0
                                       : code >= 0xC0 && code < 0x2000 && code != 0xD7 && code != 0xF7;
        const bool eastern = code >= 0x3040 && code < 0xFF00; // kana, the ideographs, hangul
        // Full-width A to Z and a to z; the full-width digits and signs around them stay out.
        const bool wide = (code >= 0xFF21 && code <= 0xFF3A) || (code >= 0xFF41 && code <= 0xFF5A);
        if (latin || eastern || wide) {
            return true;
        }
    }
    return false;
}

} // namespace engine::testing::ScreenChecks
