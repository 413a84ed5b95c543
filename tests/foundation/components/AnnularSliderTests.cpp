#include "foundation/components/AnnularSlider.h"

#include "engine/core/GameObject.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/math/Mathf.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The ring's centre on the 720 x 1280 screen (an overlay canvas, one unit per pixel).
constexpr engine::Vector2 kCentre{360.0f, 640.0f};

engine::Vector2 OnRing(float degrees, float radius = 80.0f)
{
    const float radians = degrees * engine::Mathf::Deg2Rad;
    return kCentre + engine::Vector2(radius * std::cos(radians), radius * std::sin(radians));
}

class AnnularSliderTest : public ::testing::Test {
protected:
    AnnularSliderTest()
    {
        engine::RectTransform& canvas = engine::RectTransform::CreateObject("Canvas");
        canvas.GetGameObject().AddComponent<engine::Canvas>();
        canvas.GetGameObject().AddComponent<engine::GraphicRaycaster>();
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
        engine::RectTransform& ring = engine::RectTransform::CreateObject("Ring", &canvas.GetGameObject());
        ring.SetSizeDelta({200.0f, 200.0f});
        engine::RectTransform& fill = engine::RectTransform::CreateObject("Fill", &ring.GetGameObject());
        fill.SetAnchorMin({0.0f, 0.0f});
        fill.SetAnchorMax({1.0f, 1.0f});
        fill.SetSizeDelta({0.0f, 0.0f});
        image = &fill.GetGameObject().AddComponent<engine::Image>();
        handle = &engine::RectTransform::CreateObject("Handle", &ring.GetGameObject());
        handle->SetSizeDelta({20.0f, 20.0f});
        slider = &ring.GetGameObject().AddComponent<AnnularSlider>();
        slider->FillImage(image);
        slider->HandleRect(handle);
        slider->Radius(90.0f);
        slider->OnValueChanged().Subscribe([this](float value) { values.push_back(value); });
        slider->OnBeginDragged().Subscribe([this] { events.push_back("begin"); });
        slider->OnEndDragged().Subscribe([this] { events.push_back("end"); });
        slider->OnDragging().Subscribe([this] { ++drags; });
        driver.Step(1);
    }

    // Presses at the first angle, moves through the others one frame each, and releases at the last.
    void DragThrough(const std::vector<float>& degrees)
    {
        driver.PointerDown(OnRing(degrees.front()));
        for (std::size_t i = 1; i < degrees.size(); ++i) {
            driver.PointerMove(OnRing(degrees[i]));
        }
        driver.PointerUp(OnRing(degrees.back()));
    }

    engine::testing::Driver driver;
    engine::Image* image = nullptr;
    engine::RectTransform* handle = nullptr;
    AnnularSlider* slider = nullptr;
    std::vector<float> values;
    std::vector<std::string> events;
    int drags = 0;
};

TEST_F(AnnularSliderTest, WalkingRoundFromTheBottomRaisesTheValueByHundredths)
{
    // Counter-clockwise from the bottom (270 degrees) to the right (360) in steps of one percent.
    std::vector<float> path;
    for (int k = 0; k <= 25; ++k) {
        path.push_back(270.0f + 3.6f * static_cast<float>(k));
    }
    DragThrough(path);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-6f);
    EXPECT_DOUBLE_EQ(slider->DegValue(), 25.0);
    for (std::size_t i = 1; i < values.size(); ++i) {
        EXPECT_NEAR(values[i] - values[i - 1], 0.01f, 1e-5f) << i;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
    EXPECT_GT(drags, 0);
    EXPECT_NEAR(image->FillAmount(), 0.25f, 1e-6f);
    EXPECT_EQ(image->GetType(), engine::Image::Type::Filled);
    EXPECT_EQ(image->GetFillMethod(), engine::Image::FillMethod::Radial360);
    // The handle sits at a quarter turn from the bottom: right of the centre.
    EXPECT_NEAR(handle->LocalPosition().x, 90.0f, 1e-3f);
    EXPECT_NEAR(handle->LocalPosition().y, 0.0f, 1e-3f);
}

TEST_F(AnnularSliderTest, DragsFarFromTheLastDraggedShareAreRefused)
{
    // The right of the centre is 25 points from the start: more than ten away, so nothing moves.
    DragThrough({0.0f, -5.0f, -10.0f});
    EXPECT_TRUE(values.empty());
    EXPECT_DOUBLE_EQ(slider->DegValue(), 0.0);
    EXPECT_GT(drags, 0);

    // 30 degrees from the bottom is 8 points: taken. Jumping across the ring to the top (50) is not.
    DragThrough({270.0f, 300.0f, 90.0f});
    EXPECT_EQ(values.size(), 1u);
    EXPECT_NEAR(slider->Value(), 0.08f, 1e-6f);
    EXPECT_DOUBLE_EQ(slider->DegValue(), 8.0);

    // The exact centre has no direction.
    driver.PointerDown(OnRing(300.0f));
    driver.PointerMove(kCentre);
    driver.PointerUp(kCentre);
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(AnnularSliderTest, AnInactiveOrNonInteractableRingIgnoresThePointer)
{
    slider->SetInteractable(false);
    DragThrough({270.0f, 275.0f, 280.0f, 285.0f, 290.0f});
    EXPECT_TRUE(values.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(drags, 0);

    slider->SetInteractable(true);
    slider->SetEnabled(false);
    DragThrough({270.0f, 275.0f, 280.0f, 285.0f, 290.0f});
    EXPECT_TRUE(values.empty());
}

TEST_F(AnnularSliderTest, WholeNumbersRoundHalvesToEven)
{
    slider->MaxValue(10.0f);
    slider->WholeNumbers(true);
    slider->Value(2.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    slider->Value(3.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
    slider->Value(12.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1.0f);
    slider->NormalizedValue(0.25f);
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
}

TEST_F(AnnularSliderTest, RaisingTheMinimumRaisesTheValueAndTellsTheListeners)
{
    slider->Value(0.2f);
    values.clear();
    slider->MinValue(0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_EQ(values, (std::vector<float>{0.5f}));
    // The same minimum again changes nothing and tells nobody.
    slider->MinValue(0.5f);
    EXPECT_EQ(values.size(), 1u);
    // An empty range reads 0.
    slider->MaxValue(0.5f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.0f);
}

TEST_F(AnnularSliderTest, HandleTurnsTowardTheCentre)
{
    slider->TowardCenter(true);
    slider->FillOrigin(2);
    slider->NormalizedValue(0.25f);
    EXPECT_NEAR(handle->LocalPosition().x, -90.0f, 1e-3f);
    EXPECT_NEAR(handle->LocalPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(handle->LocalEulerAngles().z, 180.0f, 1e-3f);

    // A new origin moves the handle at once; the fill image follows at the next enabling.
    slider->FillOrigin(1);
    EXPECT_NEAR(handle->LocalPosition().y, 90.0f, 1e-3f);
    EXPECT_EQ(image->FillOrigin(), 0);
    slider->SetEnabled(false);
    slider->SetEnabled(true);
    EXPECT_EQ(image->FillOrigin(), 1);

    // The same origin again does nothing; an origin outside 0 to 3 leaves the handle where it was.
    const engine::Vector3 before = handle->LocalPosition();
    slider->FillOrigin(1);
    EXPECT_EQ(handle->LocalPosition(), before);
    engine::ScopedLogCapture log;
    slider->FillOrigin(7);
    EXPECT_EQ(handle->LocalPosition(), before);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(AnnularSliderTest, SettingTheValueInCodeKeepsTheDragReference)
{
    slider->Value(0.5f);
    // The next drag must start near the last dragged share (0), not near the handle.
    DragThrough({90.0f, 85.0f, 80.0f});
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_DOUBLE_EQ(slider->DegValue(), 0.0);
    DragThrough({270.0f, 275.0f, 280.0f, 285.0f, 290.0f});
    EXPECT_LT(slider->Value(), 0.1f);
}

} // namespace
