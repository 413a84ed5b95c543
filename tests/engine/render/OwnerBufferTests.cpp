#include "RenderScene.h"

#include "engine/ui/FadeGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiRaycast.h"

#include <string>

namespace rendertest {
namespace {

using OwnerBuffer = RenderScene;

// What is drawn on top takes the tap: the owner buffer (the raycast targets drawn in draw order with
// the masks) agrees with hit testing everywhere.
TEST_F(OwnerBuffer, OwnersAgreeWithHitTestingOverADialogAboveAMaskedList)
{
    engine::Camera& camera = MakeCamera("UICamera", 1, engine::CameraClearFlags::Depth);
    engine::Canvas& back = MakeCanvas("Back", &camera);
    MakeImage("Background", back.GetGameObject(), Color(0.2f, 0.2f, 0.2f, 1));

    engine::Canvas& screen = MakeCanvas("Screen");
    engine::Image& viewport = MakeImage("Viewport", screen.GetGameObject(), Color(0, 0, 0.5f, 1), {60, 40}, {80, 56});
    viewport.GetGameObject().AddComponent<engine::RectMask2D>();
    engine::RectTransform& content = engine::RectTransform::CreateObject("Content", &viewport.GetGameObject());
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({0, 1});
    content.SetPivot({0, 1});
    content.SetSizeDelta({80, 200});
    for (int row = 0; row < 8; ++row) {
        engine::Image& cell = MakeImage("Cell" + std::to_string(row), content.GetGameObject(),
                                        Color(0.1f * static_cast<float>(row), 0.8f, 0.3f, 1),
                                        {40, 190.0f - 22.0f * static_cast<float>(row)}, {70, 18});
        if (row == 2) {
            // Shows but lets taps through.
            cell.GetGameObject().AddComponent<engine::FadeGroup>().SetBlocksRaycasts(false);
        }
        if (row == 3) {
            cell.SetRaycastTarget(false);
        }
    }
    // A dialog in its own sorting turn over part of the list, with a round-masked close button.
    engine::RectTransform& dialogRoot = engine::RectTransform::CreateObject("Dialog", &screen.GetGameObject());
    auto& dialogCanvas = dialogRoot.GetGameObject().AddComponent<engine::Canvas>();
    dialogCanvas.SetOverrideSorting(true);
    dialogCanvas.SetSortingOrder(10);
    dialogRoot.GetGameObject().AddComponent<engine::GraphicRaycaster>();
    engine::Image& panel =
        MakeImage("Panel", dialogRoot.GetGameObject(), Color(0.9f, 0.9f, 0.9f, 1), {80, 50}, {50, 40});
    engine::Image& close = MakeImage("Close", panel.GetGameObject(), Color::Red(), {48, 38}, {16, 16});
    close.SetSprite(engine::Sprites::Find("Shapes/Circle"));
    close.GetTransform().SetLocalEulerAngles({0, 0, 20});
    driver.Step(1);

    const engine::Frame& frame = Render();
    int checked = 0;
    int owned = 0;
    for (int y = 0; y < frame.Height(); y += 4) {
        for (int x = 0; x < frame.Width(); x += 4) {
            const auto hits = engine::UiRaycast::Graphics({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            const engine::GameObject* expected = hits.empty() ? nullptr : hits.front().gameObject.Get();
            const engine::GameObject* actual = frame.OwnerAt(x, y);
            EXPECT_EQ(actual, expected) << "at (" << x << ", " << y
                                        << "): " << (actual != nullptr ? actual->Name() : "none") << " drawn, "
                                        << (expected != nullptr ? expected->Name() : "none") << " hit";
            ++checked;
            owned += actual != nullptr && actual->Name() != "Background" ? 1 : 0;
        }
    }
    EXPECT_GT(owned, 100) << "the grid crosses the list and the dialog";
    EXPECT_EQ(checked, 30 * 20);
}

// Captures reuse the storage of frames gone: a frame shows its own picture and owners only, at its
// own size, whatever the one before held.
TEST_F(OwnerBuffer, EachCaptureHoldsOnlyItsOwnPictureAndOwners)
{
    engine::Canvas& screen = MakeCanvas("Screen");
    engine::Image& cover = MakeImage("Cover", screen.GetGameObject(), Color::Red(), {60, 40}, {120, 80});
    MakeImage("Corner", screen.GetGameObject(), Color::Blue(), {10, 10}, {20, 20});
    driver.Step(1);
    Render();
    ASSERT_EQ(last.OwnerAt(100, 70), &cover.GetGameObject());
    ASSERT_EQ(last.At(100, 70), kRed);
    engine::Destroy(cover.GetGameObject());
    driver.Step(1);
    // The fixture's frame goes when the next replaces it; the one after takes its storage.
    for (int round = 0; round < 3; ++round) {
        Render();
        EXPECT_EQ(last.OwnerAt(100, 70), nullptr) << "round " << round;
        EXPECT_EQ(last.At(100, 70), kBlack) << "round " << round;
        ASSERT_NE(last.OwnerAt(5, 5), nullptr) << "round " << round;
        EXPECT_EQ(last.OwnerAt(5, 5)->Name(), "Corner") << "round " << round;
        EXPECT_EQ(last.At(5, 5), kBlue) << "round " << round;
    }
    driver.SetScreenSize(60, 40);
    driver.Step(1);
    Render();
    EXPECT_EQ(last.Width(), 60);
    EXPECT_EQ(last.Pixels().size(), 60u * 40u);
    EXPECT_EQ(last.OwnerAt(5, 5)->Name(), "Corner");
    EXPECT_EQ(last.OwnerAt(59, 39), nullptr);
}

} // namespace
} // namespace rendertest
