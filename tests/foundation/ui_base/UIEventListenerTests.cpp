/*
 * Taps a button through the driver and checks when its listener passes the click on. An accepted
 * click starts a cooldown of half a second, during which further clicks are dropped while press
 * and release still get through. The tests share one listener and a log that its callbacks fill.
 */
#include "foundation/ui_base/UIEventListener.h"

#include "engine/core/GameObject.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kButton = "Canvas/BtnBuy";

// An overlay canvas that takes taps, with one image button in its middle carrying a listener.
class ListenerTest : public ::testing::Test {
protected:
    ListenerTest()
    {
        engine::RectTransform& canvas = engine::RectTransform::CreateObject("Canvas");
        canvas.GetGameObject().AddComponent<engine::Canvas>();
        canvas.GetGameObject().AddComponent<engine::GraphicRaycaster>();
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
        engine::RectTransform& rect = engine::RectTransform::CreateObject("BtnBuy", &canvas.GetGameObject());
        rect.SetSizeDelta({200, 100});
        rect.GetGameObject().AddComponent<engine::Image>();
        m_Button = &rect.GetGameObject();
        // Get() adds a listener when the object has none and returns the existing one otherwise.
        m_Listener = &UIEventListener::Get(*m_Button);
        m_Listener->onClick = [this](engine::GameObject& go) { m_Log.push_back("click:" + go.Name()); };
        // One frame lets the new canvas and button settle before the first tap.
        m_Driver.Step();
    }

    engine::testing::Driver m_Driver;
    engine::GameObject* m_Button = nullptr;
    UIEventListener* m_Listener = nullptr;
    std::vector<std::string> m_Log;
};

TEST_F(ListenerTest, ADoubleTapActsOnce)
{
    ASSERT_TRUE(m_Driver.Tap(kButton));
    m_Driver.StepSeconds(0.2f);
    ASSERT_TRUE(m_Driver.Tap(kButton));
    EXPECT_EQ(m_Log, (std::vector<std::string>{"click:BtnBuy"}));
    // 0.2 s and 0.4 s make 0.6 s since the accepted click. Had the dropped tap restarted the
    // cooldown, it would last until about 0.7 s and this tap would be lost.
    m_Driver.StepSeconds(0.4f); // past half a second since the first click
    ASSERT_TRUE(m_Driver.Tap(kButton));
    EXPECT_EQ(m_Log.size(), 2u);
    EXPECT_TRUE(m_Listener->isClickCD);
    m_Driver.StepSeconds(0.6f);
    EXPECT_FALSE(m_Listener->isClickCD);
    EXPECT_FLOAT_EQ(m_Listener->ClickInterval, 0.5f);
}

TEST_F(ListenerTest, DisabledOrWithoutCallbackNothingStartsACooldown)
{
    m_Listener->disable = true;
    ASSERT_TRUE(m_Driver.Tap(kButton));
    EXPECT_TRUE(m_Log.empty());
    EXPECT_FALSE(m_Listener->isClickCD);

    m_Listener->disable = false;
    // A copy, so that the same callback can be put back after it has been cleared.
    const auto callback = m_Listener->onClick;
    m_Listener->onClick = nullptr;
    ASSERT_TRUE(m_Driver.Tap(kButton));
    EXPECT_FALSE(m_Listener->isClickCD);

    m_Listener->onClick = callback;
    // Follows the earlier taps without a pause, so it would be dropped if one of them had started
    // a cooldown.
    ASSERT_TRUE(m_Driver.Tap(kButton)); // at once: no cooldown was running
    EXPECT_EQ(m_Log.size(), 1u);
}

TEST_F(ListenerTest, DownAndUpIgnoreTheCooldownButNotTheSwitch)
{
    m_Listener->onDown = [this](engine::GameObject&) { m_Log.push_back("down"); };
    m_Listener->onUp = [this](engine::GameObject&) { m_Log.push_back("up"); };
    ASSERT_TRUE(m_Driver.Tap(kButton));
    ASSERT_TRUE(m_Driver.Tap(kButton));
    // The second tap falls into the cooldown: its press and release are logged, its click is not.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"down", "up", "click:BtnBuy", "down", "up"}));

    m_Log.clear();
    m_Listener->disable = true;
    ASSERT_TRUE(m_Driver.Tap(kButton));
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(ListenerTest, GetKeepsTheExistingListener)
{
    ASSERT_TRUE(m_Driver.Tap(kButton));
    UIEventListener& again = UIEventListener::Get(*m_Button);
    // A replaced listener would have lost its running cooldown and its callback, which the next
    // lines check.
    EXPECT_EQ(&again, m_Listener);
    EXPECT_TRUE(again.isClickCD);
    EXPECT_TRUE(static_cast<bool>(again.onClick));
    EXPECT_EQ(m_Button->GetComponents<UIEventListener>().size(), 1u);
}

TEST_F(ListenerTest, TheCooldownWaitsWhileTheObjectIsInactive)
{
    ASSERT_TRUE(m_Driver.Tap(kButton));
    m_Button->SetActive(false);
    // Twice the cooldown passes, but time spent inactive does not count, so the next tap is still
    // dropped.
    m_Driver.StepSeconds(1.0f);
    m_Button->SetActive(true);
    m_Driver.Step();
    EXPECT_TRUE(m_Listener->isClickCD);
    ASSERT_TRUE(m_Driver.Tap(kButton));
    EXPECT_EQ(m_Log.size(), 1u);
    // Now the object is active, and 0.6 s is enough to end the cooldown.
    m_Driver.StepSeconds(0.6f);
    ASSERT_TRUE(m_Driver.Tap(kButton));
    EXPECT_EQ(m_Log.size(), 2u);
}

} // namespace
