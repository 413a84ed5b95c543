#pragma once
// Measures of how a screen reads, for the screen walk and its tests: the contrast of a label with the
// frame drawn under it, whether a label's laid-out text stays inside its rectangle, and which buttons a
// tap can reach that overlap one another. Frames are measured in their own pixels, which are screen
// points (row 0 at the bottom).

#include "engine/math/Color.h"
#include "engine/render/raster/PixelBuffer.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Frame;
class GameObject;
class RectTransform;
class Selectable;
class TextGraphic;

namespace testing::ScreenChecks {

/// The relative luminance of an sRGB colour (0 black, 1 white); alpha is ignored.
double RelativeLuminance(const Color& colour);
/// (L1 + 0.05) / (L2 + 0.05), L1 the lighter of the two.
double ContrastRatio(double luminanceA, double luminanceB);

/// The pixel of median relative luminance inside an area of the frame (clipped to it); nothing for an
/// area that holds no pixel.
std::optional<Color> MedianPixel(const Frame& frame, const raster::PixelRect& area);

/// How a label's text stands out from a background colour.
struct TextContrast {
    /// The higher of its fill's and its outline's contrast with the background.
    double ratio = 0.0;
    /// 3 for large text, 4.5 otherwise.
    double required = 4.5;
    /// Its font's height in pixels of a 720-wide screen.
    float fontPixels = 0.0f;
};

/// The contrast ratio a text needs: 3 from 24 px high (19 px when bold), else 4.5.
double RequiredContrast(float fontPixels, bool bold);
/// The contrast of a fill (and an outline, when there is one) drawn with their alpha over a background.
double ContrastOver(const Color& fill, const std::optional<Color>& outline, const Color& background);
/// A label's contrast with a background colour: its fill (its colour, a rich label's face colour too)
/// and its outline (an Outline effect, a rich label's or a scene label's outline), each with the alpha
/// of the fade groups above it; its size as it shows on the screen.
TextContrast LabelContrast(const TextGraphic& label, const Color& background);

/// The screen area an object's rectangle covers, in frame pixels (screen points), clipped to the
/// screen; seen through its canvas's event camera (a scene label through the main camera). Nothing
/// when it is off the screen or has no size.
std::optional<raster::PixelRect> ScreenArea(const RectTransform& rect);

/// Where a label's laid-out text runs past its rectangle by more than tolerance units (wrapped as the
/// label wraps); nothing when it fits.
std::optional<std::string> TextOverflow(const TextGraphic& label, float tolerance = 1.0f);

/// Whether a text (UTF-8) holds a letter of some script, so that it is a word a table translates: signs,
/// arrows, dingbats and punctuation (U+2000 to U+303F, the close cross among them) and digits are not.
bool HoldsALetter(const std::string& text);

/// True when a tap at the centre of the object's rectangle reaches it: the topmost thing under that
/// point is the object or lies inside it.
bool TapReaches(const GameObject& object);

/// Two buttons whose screen areas overlap, neither holding the other.
struct ButtonOverlap {
    const GameObject* first = nullptr;
    const GameObject* second = nullptr;
};
/// The pairs of the buttons (active, interactable, reached by a tap at their centre) that overlap.
std::vector<ButtonOverlap> OverlappingButtons(const std::vector<const Selectable*>& buttons);

} // namespace testing::ScreenChecks

} // namespace engine
