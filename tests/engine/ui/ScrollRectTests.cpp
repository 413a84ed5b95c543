/*
 * Drives a ScrollRect with a simulated pointer and wheel and checks where its content ends up,
 * which change events come out and how motion dies away. The fixture builds a list on the UI test
 * screen; the tests act through the list's setters or the driver, then compare the content's
 * anchored y with worked distances. Change events are collected as frames step, so a test has to
 * step the driver before it looks for one.
 */
#include "UiTestScene.h"

#include "engine/json/Json.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::ScrollRect;
using engine::Vector2;

// A 200 x 300 vertical list showing a 1000-unit column of content, its top at the viewport's top.
class ScrollRectTest : public uitest::UiScene {
protected:
    ScrollRectTest()
    {
        // The view covers x 260 to 460 and y 490 to 790 on the screen; the pointer positions in
        // the tests depend on this.
        engine::RectTransform& view = Box("Scroll", {360, 640}, {200, 300});
        view.GetGameObject().AddComponent<engine::Image>();
        scroll = &view.GetGameObject().AddComponent<ScrollRect>();
        engine::RectTransform& viewport = Fill("Viewport", &view);
        viewport.GetGameObject().AddComponent<engine::RectMask2D>();
        content = &engine::RectTransform::CreateObject("Content", &viewport.GetGameObject());
        // Stretched across the viewport's width and hung from its top edge, so anchored y reads
        // directly as the distance scrolled: 0 at the top end, 1000 - 300 = 700 at the bottom end.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetViewport(&viewport);
        scroll->SetHorizontal(false);
        scroll->OnValueChanged().Subscribe([this](Vector2 position) { changes.push_back(position.y); });
        driver.Step(1);
    }

    static engine::GameObject& viewportOf(const ScrollRect& list) { return list.Viewport()->GetGameObject(); }

    ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    std::vector<float> changes;
};

TEST_F(ScrollRectTest, TheNormalisedPositionRunsFromTheBottomEndToTheTopEnd)
{
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-5f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 700.0f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->AnchoredPosition().y, 350.0f, 1e-3f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.5f, 1e-5f);
    EXPECT_TRUE(changes.empty()) << "listeners hear of it in the frame's late update";
    driver.Step(1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes.front(), 0.5f, 1e-5f);
    driver.Step(1);
    EXPECT_EQ(changes.size(), 1u) << "no movement, no event";

    // Content smaller than the view counts as view-sized at the end its pivot names (the top here):
    // any position puts it there.
    content->SetSizeDelta({0, 100});
    scroll->SetVerticalNormalizedPosition(0.3f);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1e-3f);
    // The 0.3 just set is not kept: with nowhere to scroll the list reads 0, although its content
    // rests at the top, where a longer list reads 1.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, AJumpMadeInTheFrameTheListIsBuiltIsReported)
{
    const engine::Json description = engine::ParseJson(R"({"name": "Tower", "rect": {"sizeDelta": [200, 300]},
        "components": [{"type": "Image"}, {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport", "horizontal": false}],
        "children": [{"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                      "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                                "sizeDelta": [0, 3000]}}]}]})")
                                         .value;
    engine::GameObject* tower = engine::Templates::InstantiateJson(description, &canvas.GetGameObject(), "tower");
    ASSERT_NE(tower, nullptr);
    auto* list = tower->GetComponent<ScrollRect>();
    std::vector<float> heard;
    list->OnValueChanged().Subscribe([&heard](Vector2 position) { heard.push_back(position.y); });
    // Set before the new list has lived through a frame: its first update has to report the jump,
    // not take it as the starting position.
    list->SetVerticalNormalizedPosition(0.25f);
    driver.Step(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard.front(), 0.25f, 1e-5f);

    // The same when the content is given by code.
    engine::RectTransform& other = engine::RectTransform::CreateObject("Other", &viewportOf(*list));
    other.SetSizeDelta({200, 900});
    list->SetContent(&other);
    list->SetVerticalNormalizedPosition(0.0f);
    driver.Step(1);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ScrollRectTest, DraggingMovesTheContentAndClampedMovementStopsAtTheEnds)
{
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll->SetInertia(false);
    // The content follows the pointer from the point where the drag began (past the threshold).
    driver.DragAt({360, 640}, {360, 840}, 4);
    // Four moves of 50: the first starts the drag, the other three carry the content 3 x 50 = 150.
    EXPECT_NEAR(content->AnchoredPosition().y, 150.0f, 1e-3f);
    EXPECT_FALSE(changes.empty());

    // After the move that starts the drag, 300 remain; they would take the content from 150 to
    // -150, so it stops at 0.
    driver.DragAt({360, 640}, {360, 240}, 4); // pulls down past the top end
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1e-3f);
    // Ten moves of 80 leave 720 once the drag has started, just over the 700 available. The
    // pointer leaves the list at y 790 and the drag goes on.
    driver.DragAt({360, 520}, {360, 1320}, 10); // pushes up past the bottom end
    EXPECT_NEAR(content->AnchoredPosition().y, 700.0f, 1e-3f);
    EXPECT_NEAR(content->AnchoredPosition().x, 0.0f, 1e-6f) << "horizontal scrolling is off";
}

TEST_F(ScrollRectTest, AfterAFlickTheContentGlidesAndSlowsDown)
{
    driver.DragAt({360, 500}, {360, 800}, 3);
    const float released = content->AnchoredPosition().y;
    const float speed = scroll->Velocity().y;
    EXPECT_GT(speed, 1000.0f) << "100 units a frame at 60 frames a second";
    driver.Step(1);
    EXPECT_GT(content->AnchoredPosition().y, released);
    EXPECT_LT(scroll->Velocity().y, speed);
    driver.StepSeconds(5.0f);
    // The speed has to reach zero itself, not a small remainder that would keep the content
    // creeping.
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 0.0f);
    scroll->SetVelocity({0, 500});
    scroll->StopMovement();
    EXPECT_TRUE(scroll->Velocity() == Vector2::Zero());
}

TEST_F(ScrollRectTest, ElasticContentPulledPastTheTopSpringsBack)
{
    // With inertia off, the movement after the release comes from the spring alone.
    scroll->SetInertia(false);
    driver.PointerDown({360, 640});
    driver.PointerMove({360, 600});
    // The move of 40 before this one starts the drag, so the content has 160 of pointer travel to
    // follow.
    driver.PointerMove({360, 440});
    const float stretched = content->AnchoredPosition().y;
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -160.0f) << "an over-stretched drag moves the content less than the pointer";
    driver.PointerUp({360, 440});
    driver.StepSeconds(1.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, TheWheelScrollsTheListUnderThePointer)
{
    scroll->SetScrollSensitivity(20.0f);
    // A notch is 0.1 of wheel and moves the content by the sensitivity, here 20 units.
    driver.Scroll({360, 640}, -0.1f); // one notch towards the user: the content moves up
    EXPECT_NEAR(content->AnchoredPosition().y, 20.0f, 1e-3f);
    driver.Scroll({100, 100}, -0.1f); // not over the list
    EXPECT_NEAR(content->AnchoredPosition().y, 20.0f, 1e-3f);
}

} // namespace
