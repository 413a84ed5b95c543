/*
 * Builds one panel from a JSON description and checks that its controls and text effects took over
 * the values written there. The order matters: the component types are registered first, then the
 * description is parsed and instantiated under a log capture, and only then are the finished
 * components looked up by path. Most checks compare a stored field with its JSON value. A few go
 * further and check what a component derived from its fields once enabled, such as the ring's fill
 * amount and the last key of the font curve.
 */
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Image.h"
#include "foundation/components/AnnularSlider.h"
#include "foundation/components/CircleTextEx.h"
#include "foundation/components/ExtendImage.h"
#include "foundation/components/FontBeat.h"
#include "foundation/components/FontCurve.h"
#include "foundation/components/HomeSiderList.h"
#include "foundation/components/ImageEx.h"
#include "foundation/components/ScrollTabBarEx.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

namespace {

// Templates name every control and effect by type and set their fields.
TEST(ControlTemplates, EveryControlReadsItsFields)
{
    // Declared first, so it is destroyed last, after the log capture and the parsed description.
    engine::testing::Driver driver;
    // Must come before InstantiateJson, which has only the type names in the description to go by.
    RegisterGameComponents();
    // The ring names "Fill" and "Handle", which are its own children and come after its components
    // in the text, so these references can be resolved only once the children exist. "Title"
    // carries a label and three text effects on one object.
    const engine::Json description = engine::ParseJson(R"({
      "name": "Panel", "rect": {"sizeDelta": [300, 300]},
      "children": [
        {"name": "Ring", "rect": {"sizeDelta": [200, 200]},
         "components": [{"type": "AnnularSlider", "fillImage": "Fill", "handleRect": "Handle", "fillOrigin": 2,
                         "clockwise": true, "wholeNumbers": true, "minValue": 1, "maxValue": 5, "maxAngle": 180,
                         "value": 3, "radius": 40, "towardCenter": true}],
         "children": [{"name": "Fill", "rect": {"sizeDelta": [200, 200]}, "components": [{"type": "Image"}]},
                      {"name": "Handle", "rect": {"sizeDelta": [20, 20]}}]},
        {"name": "Bar", "rect": {"sizeDelta": [100, 40]},
         "components": [{"type": "ExtendImage", "slicedClipMode": true, "imageType": "Filled", "fillMethod": "Horizontal"}]},
        {"name": "Flag", "rect": {"sizeDelta": [100, 40]}, "components": [{"type": "ImageEx", "flipHor": true}]},
        {"name": "Title", "rect": {"sizeDelta": [300, 50]},
         "components": [{"type": "Label", "text": "Hello"}, {"type": "CircleTextEx", "radius": 250, "spaceCoff": 1.5},
                        {"type": "FontBeat", "StartIndex": 1, "EndIndex": 4, "Speed": 3, "Density": 0.5, "Magnitude": 6},
                        {"type": "FontCurve", "curve": [[0, 0, 0, 0], [1, 20, 0, 0]], "curveMultiplier": 0.5}]},
        {"name": "Dots", "components": [{"type": "ScrollTabBarEx", "moveDelta": 30, "DebugModel": false}]}]})")
                                         .value;
    // Opened just before the panel is built, so the warning count below covers the building and
    // not the registration or parsing.
    engine::ScopedLogCapture log;
    std::string error;
    engine::GameObject* panel = engine::Templates::InstantiateJson(description, nullptr, "controls", &error);
    // An assertion that ends the test, since everything below dereferences the panel; the error
    // text says why building failed.
    ASSERT_NE(panel, nullptr) << error;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);

    const auto* ring = panel->Find("Ring")->GetComponent<AnnularSlider>();
    EXPECT_EQ(ring->FillImage(), panel->Find("Ring/Fill")->GetComponent<engine::Image>());
    EXPECT_NE(ring->HandleRect(), nullptr);
    EXPECT_EQ(ring->FillOrigin(), 2);
    EXPECT_TRUE(ring->Clockwise());
    EXPECT_FLOAT_EQ(ring->Value(), 3.0f);
    // The value's share of its range: (3 - 1) / (5 - 1) = 0.5.
    EXPECT_FLOAT_EQ(ring->NormalizedValue(), 0.5f);
    // Enabled with the fill settings applied: half of a 180-degree arc is a quarter of the circle.
    EXPECT_FLOAT_EQ(ring->FillImage()->FillAmount(), 0.25f);
    EXPECT_TRUE(ring->FillImage()->FillClockwise());

    EXPECT_TRUE(panel->Find("Bar")->GetComponent<ExtendUI::ExtendImage>()->m_SlicedClipMode);
    EXPECT_TRUE(panel->Find("Flag")->GetComponent<ImageEx>()->FlipHorizontal());
    const auto* circle = panel->Find("Title")->GetComponent<CircleTextEx>();
    EXPECT_EQ(circle->radius, 250);
    EXPECT_FLOAT_EQ(circle->spaceCoff, 1.5f);
    const auto* beat = panel->Find("Title")->GetComponent<FontBeat>();
    EXPECT_EQ(beat->EndIndex, 4);
    EXPECT_FLOAT_EQ(beat->Magnitude, 6.0f);
    const auto* curve = panel->Find("Title")->GetComponent<FontCurve>();
    EXPECT_FLOAT_EQ(curve->curveMultiplier, 0.5f);
    // The last key follows the element's width.
    EXPECT_FLOAT_EQ(curve->curve.Keys().back().time, 300.0f);
    // Only the key's time is stretched, from 1 to the title's width of 300. Its value stays 20,
    // and the curveMultiplier of 0.5 is not folded into the stored key.
    EXPECT_FLOAT_EQ(curve->curve.Keys().back().value, 20.0f);
    EXPECT_FLOAT_EQ(panel->Find("Dots")->GetComponent<ScrollTabBarEx>()->moveDelta, 30.0f);
}

} // namespace
