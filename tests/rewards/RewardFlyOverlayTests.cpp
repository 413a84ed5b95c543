/*
 * Checks the overlay that flies reward icons to their counters, in its home copy and its win copy.
 * A Play method starts a flight: icons are created one after another, each landing advances a
 * counter or credits lives time, and the last one runs the callback and closes the overlay unless
 * another flight still runs. The tests step frames and compare counter texts, icon positions and
 * the order of messages and callbacks. They also cover amounts of 0, overlapping flights and a
 * close in mid-flight. Both copies are reached through static accessors, so a flight has to end or
 * be closed before the next case starts.
 */
#include "rewards/CommonHomeGetRewardTip.h"
#include "rewards/CommonHomeGetRewardTip2.h"
#include "tests/rewards/support/RewardFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "home/EnergyController.h"
#include "rewards/StarAni.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

using engine::Vector3;

class FlyOverlayTest : public rewards_test::RewardFixture {
protected:
    /// Steps frames until pred or the limit, recording every change of the coin counter's text.
    void StepRecording(engine::Transform& counterTransform, float seconds, std::vector<std::string>& texts)
    {
        // The handle turns false if the counter is destroyed during the flight. The remaining
        // frames still run, they are just not read.
        const engine::Ref<engine::Transform> counter(counterTransform);
        const int frames = static_cast<int>(seconds * 60.0f);
        std::string last = CounterText(*counter);
        for (int i = 0; i < frames; ++i) {
            driver->Step(1);
            if (counter) {
                const std::string now = CounterText(*counter);
                // Only changes are kept: the starting text and adds of 0 leave no entry, and
                // several changes within one frame show as one.
                if (now != last) {
                    texts.push_back(now);
                    last = now;
                }
            }
        }
    }
    /// Icons flying in the overlay now.
    static std::vector<StarAni*> Icons(RewardFlyOverlay& overlay)
    {
        std::vector<StarAni*> icons;
        for (engine::GameObject* child : overlay.GetGameObject().Children()) {
            if (auto* icon = child->GetComponent<StarAni>(); icon != nullptr && child->ActiveSelf()) {
                icons.push_back(icon);
            }
        }
        return icons;
    }
};

TEST_F(FlyOverlayTest, BothTemplatesBindEveryChildTheOverlayAsksFor)
{
    // The casts give both pointers one type, since a braced list of two different pointer types
    // does not compile in a range-based for.
    for (RewardFlyOverlay* overlay : {static_cast<RewardFlyOverlay*>(&CommonHomeGetRewardTip::Instance()),
                                      static_cast<RewardFlyOverlay*>(&CommonHomeGetRewardTip2::Instance())}) {
        SCOPED_TRACE(overlay->GetGameObject().Name());
        EXPECT_TRUE(overlay->m_Mask && overlay->m_CoinPoint && overlay->m_FlowerPoint && overlay->m_EnergyPoint);
        EXPECT_TRUE(overlay->m_ItemListPoint && overlay->m_ClickMask && overlay->m_CoinNum && overlay->m_CanvasGroup);
        EXPECT_TRUE(overlay->m_TargetCoinTrans && overlay->m_TargetFlowerTrans && overlay->m_TargetEnergyTrans &&
                    overlay->m_TargetItemTrans);
        EXPECT_FALSE(overlay->m_CoinNum->GetGameObject().ActiveSelf());
        EXPECT_FALSE(overlay->m_ClickMask->GetGameObject().ActiveSelf());
    }
    EXPECT_TRUE(CommonHomeGetRewardTip::IsShow());
    EXPECT_TRUE(CommonHomeGetRewardTip2::IsShow());
    CommonHomeGetRewardTip::TryClose();
    EXPECT_FALSE(CommonHomeGetRewardTip::IsShow());
    EXPECT_TRUE(CommonHomeGetRewardTip2::IsShow()) << "closing one copy leaves the other";
}

TEST_F(FlyOverlayTest, CoinCountersRiseByTheShareAndTheRemainderNeverAboveTheBalance)
{
    struct Case {
        const char* name;
        int balance;
        const char* shown;
        int coins;
        std::vector<std::string> texts;
    };
    // The coins are split over ten icons by integer division and the last one also brings the
    // remainder. 1234 gives 123 each, so 100 climbs to 1207 after nine, and the last adds 123 + 4
    // = 127 to reach 1334. For 7 coins the share is 0, so the last landing makes the one visible
    // change. With a balance of 1300 the last step stops there.
    const std::vector<Case> cases = {
        {"7 coins: nine adds of 0, then 7", 107, "100", 7, {"107"}},
        {"1234 coins on 100",
         1334,
         "100",
         1234,
         {"223", "346", "469", "592", "715", "838", "961", "1084", "1207", "1334"}},
        {"capped at a balance of 1300",
         1300,
         "100",
         1234,
         {"223", "346", "469", "592", "715", "838", "961", "1084", "1207", "1300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The balance already holds the coins that are about to fly, as in 100 + 1234 = 1334; the
        // flight only brings the shown text up to it.
        SetCoins(c.balance);
        CommonHomeGetRewardTip& overlay = CommonHomeGetRewardTip::Instance();
        // A counter of the caller's own screen, as decorations and event results pass it.
        engine::GameObject& counterObject =
            engine::RectTransform::CreateObject("Counter", &UIManager::Instance().Root()->GetGameObject())
                .GetGameObject();
        engine::RectTransform::CreateObject("Txt", &counterObject).GetGameObject().AddComponent<engine::Label>();
        engine::Transform& counter = counterObject.GetTransform();
        SetCounterText(counter, c.shown);
        int finished = 0;
        overlay.PlayCoinAni(c.coins, Vector3(0.0f, 0.0f, 0.0f), &counter, [&finished] { ++finished; });
        EXPECT_TRUE(overlay.m_CoinNum->GetGameObject().ActiveSelf());
        EXPECT_EQ(overlay.m_CoinNum->Text(), "+" + std::to_string(c.coins));
        std::vector<std::string> texts;
        StepRecording(counter, 2.5f, texts);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(CommonHomeGetRewardTip::IsShow()) << "the last coin closes the overlay";
        engine::Destroy(counterObject);
        driver->Step(2);
    }
}

TEST_F(FlyOverlayTest, NothingToFlyRunsTheCallbackAndClosesTheOverlayUnlessAnotherFlightRuns)
{
    SetCoins(1000);
    struct Case {
        const char* name;
        std::function<void(RewardFlyOverlay&, const std::function<void()>&)> play;
    };
    // Each entry point gets an amount of 0, so no icon will ever land to end the flight, and the
    // method itself must run the callback and let the overlay close.
    const Case cases[] = {
        {"no coins", [](RewardFlyOverlay& o, const std::function<void()>& cb) { o.PlayCoinAni(0, cb); }},
        {"no coins to a counter",
         [](RewardFlyOverlay& o, const std::function<void()>& cb) { o.PlayCoinAni(0, Vector3(0, 0, 0), nullptr, cb); }},
        {"no flowers", [](RewardFlyOverlay& o, const std::function<void()>& cb) { o.PlayFlowerAni(0, cb); }},
        {"no lives time", [](RewardFlyOverlay& o, const std::function<void()>& cb) { o.PlayEnergyAni(0, cb); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int finished = 0;
        c.play(CommonHomeGetRewardTip::Instance(), [&finished] { ++finished; });
        EXPECT_EQ(finished, 1) << "at once";
        driver->Step(2);
        EXPECT_FALSE(CommonHomeGetRewardTip::IsShow()) << "no click mask is left over the screen";
    }

    // With coins flying beside it, the overlay stays until they land.
    CommonHomeGetRewardTip& overlay = CommonHomeGetRewardTip::Instance();
    int finished = 0;
    // The empty call alone would let the overlay close, but the 50 coins start before the next
    // frame, so the overlay must take the new flight into account and stay.
    overlay.PlayCoinAni(0, [&finished] { ++finished; });
    overlay.PlayCoinAni(50, [&finished] { ++finished; });
    driver->Step(2);
    EXPECT_TRUE(CommonHomeGetRewardTip::IsShow());
    driver->StepSeconds(2.5f);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(CommonHomeGetRewardTip::IsShow());
}

TEST_F(FlyOverlayTest, IconsAreCreatedSeventyMillisecondsApartAfterALead)
{
    SetCoins(1000);
    struct Case {
        bool win;
        float lead;
    };
    // Icon i, counted from 0, appears at lead + 0.07 * i, so the tenth comes at lead + 0.63: at
    // 0.83 s in the home copy and at 0.63 s in the win copy.
    for (const Case c : {Case{false, 0.2f}, Case{true, 0.0f}}) {
        SCOPED_TRACE(c.win ? "win copy" : "home copy");
        RewardFlyOverlay& overlay = c.win ? static_cast<RewardFlyOverlay&>(CommonHomeGetRewardTip2::Instance())
                                          : static_cast<RewardFlyOverlay&>(CommonHomeGetRewardTip::Instance());
        overlay.PlayCoinAni(100, Vector3(0.0f, 0.0f, 0.0f), nullptr);
        std::vector<float> created;
        const float start = engine::Time::TimeSinceStartup();
        std::size_t seen = 0;
        // 60 frames make 1 s, which is past the last creation at 0.83 s. No icon has landed by
        // then, so the number of active icons only grows and can serve as the number created.
        for (int i = 0; i < 60 && created.size() < 10; ++i) {
            driver->Step(1);
            const std::size_t now = Icons(overlay).size();
            for (; seen < now; ++seen) {
                created.push_back(engine::Time::TimeSinceStartup() - start);
            }
        }
        ASSERT_EQ(created.size(), 10u);
        // An icon is seen only after a step, so even without a lead the earliest reading is one
        // frame, 1/60 s.
        EXPECT_NEAR(created[0], c.win ? 1.0f / 60.0f : c.lead, 1.0f / 60.0f + 1e-3f);
        EXPECT_NEAR(created[9], c.lead + 0.63f, 1.0f / 60.0f + 1e-3f);
        overlay.CloseUI();
        driver->Step(1);
    }
}

TEST_F(FlyOverlayTest, TheWinCopyRollsItsDialogCounterAndThenRunsTheContinuation)
{
    SetCoins(1105);
    engine::GameObject& dialog =
        engine::RectTransform::CreateObject("WinCoins", &UIManager::Instance().Root()->GetGameObject()).GetGameObject();
    engine::GameObject& txt = engine::RectTransform::CreateObject("Txt", &dialog).GetGameObject();
    txt.AddComponent<engine::Label>().SetText("1000");
    std::vector<std::string> order;
    CommonHomeGetRewardTip2& overlay = CommonHomeGetRewardTip2::Instance();
    overlay.PlayAllAni(
        {HomeRewardInfo(99991, 105, Vector3(0, -1, 0), dialog.GetTransform().Position())},
        [&order] { order.push_back(CommonHomeGetRewardTip2::IsShow() ? "action, shown" : "action"); }, nullptr);
    // Set before the first frame, so no coin has landed yet and the landings write to the dialog's
    // counter.
    overlay.m_TargetCoinTrans = &dialog.GetTransform();
    std::vector<std::string> texts;
    StepRecording(dialog.GetTransform(), 2.5f, texts);
    // 105 coins make nine shares of 10 and a last one of 10 + 5 = 15, which takes the text from
    // 1000 to 1090 and then to 1105.
    EXPECT_EQ(texts, (std::vector<std::string>{"1010", "1020", "1030", "1040", "1050", "1060", "1070", "1080", "1090",
                                               "1105"}));
    // The entry without ", shown" means that the overlay had already closed when the continuation
    // ran, so the continuation may open something of its own.
    EXPECT_EQ(order, (std::vector<std::string>{"action"}));
}

TEST_F(FlyOverlayTest, TheMapEntryLeavesCardPacksOutAndStartsCoinsLeftAndItemsRight)
{
    SetCoins(50);
    CommonHomeGetRewardTip& overlay = CommonHomeGetRewardTip::Instance();
    int flown = 0;
    FlatTextMap<std::int32_t, std::int32_t> rewards;
    // Coins start on the left and the item on the right, while the pack gets no icon at all. In
    // the first frame the coins still wait for their 0.2 s lead, so a single icon is expected.
    rewards[99991] = 50;
    rewards[500002] = 1;
    rewards[10011] = 2;
    overlay.PlayAni(rewards, nullptr, [&flown] { ++flown; });
    driver->Step(1);
    std::vector<StarAni*> icons = Icons(overlay);
    ASSERT_EQ(icons.size(), 1u) << "the item comes at once, the coins after their lead: " << overlay.RunningFlights();
    // It has moved one frame towards its target (0, 0) by now.
    EXPECT_NEAR(icons[0]->GetTransform().Position().x, 1.0f, 0.05f);
    EXPECT_NEAR(icons[0]->GetTransform().Position().y, 0.0f, 1e-4f);
    driver->StepSeconds(0.2f);
    icons = Icons(overlay);
    ASSERT_GE(icons.size(), 2u);
    EXPECT_NEAR(icons.back()->GetTransform().Position().x, -1.0f, 0.4f + 0.2f + 1e-3f);
    driver->StepSeconds(2.5f);
    EXPECT_EQ(flown, 1);
    EXPECT_FALSE(CommonHomeGetRewardTip::IsShow());
}

TEST_F(FlyOverlayTest, ListGroupsBroadcastAndAnEmptyListEndsAtOnce)
{
    EnergyController::Instance();
    std::vector<std::string> heard;
    AppMessenger::Instance().AddListener<int>(static_cast<int>(MessageDefines::ItemChange),
                                              [&heard](int id) { heard.push_back("item " + std::to_string(id)); });
    AppMessenger::Instance().AddListener<int, int>(static_cast<int>(MessageDefines::EnergyRecovery),
                                                   [&heard](int, int) { heard.push_back("lives"); });
    CommonHomeGetRewardTip::Instance().PlayAllAni({}, [&heard] { heard.push_back("action"); }, nullptr);
    EXPECT_FALSE(CommonHomeGetRewardTip::IsShow());
    // Each empty group sends its message at once: coins, flowers, lives. The action follows and
    // then lives a second time, all inside the call and before any frame.
    EXPECT_EQ(heard, (std::vector<std::string>{"item 99991", "item 99994", "lives", "action", "lives"}));

    heard.clear();
    SetCoins(30);
    CommonHomeGetRewardTip::Instance().PlayAllAni(
        {HomeRewardInfo(99991, 30), HomeRewardInfo(10012, 1), HomeRewardInfo(500002, 1)},
        [&heard] { heard.push_back("action"); }, nullptr);
    driver->StepSeconds(3.0f);
    // Flowers and lives have nothing to fly and report first, then the item. The coins do fly, so
    // their message moves from the front to the very end, after the action. The pack sends no
    // message.
    EXPECT_EQ(heard, (std::vector<std::string>{"item 99994", "lives", "item 10012", "lives", "action", "item 99991"}));
    EXPECT_FALSE(CommonHomeGetRewardTip::IsShow());
}

TEST_F(FlyOverlayTest, TheItemRowPopsInOrderAndFliesBackLastFirst)
{
    CommonHomeGetRewardTip& overlay = CommonHomeGetRewardTip::Instance();
    int finished = 0;
    // The row flies to this point, away from the slots, so a change of height shows that an icon
    // has left its slot.
    overlay.itemTargetPosition = Vector3(5.0f, 5.0f, 0.0f);
    overlay.PlayItemAni({HomeRewardInfo(10011, 1), HomeRewardInfo(10012, 1), HomeRewardInfo(10013, 1)},
                        [&finished] { ++finished; });
    driver->StepSeconds(0.2f);
    ASSERT_EQ(overlay.m_ItemStarAniList.size(), 3u);
    const engine::GameObject& slots = overlay.m_ItemListPoint->GetGameObject();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(overlay.m_ItemStarAniList[i]->GetTransform().Position().y,
                    slots.GetChild(i)->GetTransform().Position().y, 1e-3f)
            << "popped at slot " << i;
    }
    std::vector<engine::Ref<StarAni>> icons = overlay.m_ItemStarAniList;
    // All three stand once the last has popped (0.14 + 0.2 s); then 2, 1, 0 leave 0.07 s apart.
    driver->StepSeconds(0.2f);
    // Read at 0.4 s. Icon 2 leaves at 0.34 s, icon 1 at 0.41 s and icon 0 at 0.48 s, so by the
    // next check at 0.45 s icon 2 has moved on while icon 0 has not yet started.
    const float y0 = icons[0]->GetTransform().Position().y;
    const float y2 = icons[2]->GetTransform().Position().y;
    driver->StepSeconds(0.05f);
    EXPECT_NE(icons[2]->GetTransform().Position().y, y2) << "the last one flies first";
    EXPECT_EQ(icons[0]->GetTransform().Position().y, y0) << "the first one still stands";
    driver->StepSeconds(1.2f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(CommonHomeGetRewardTip::IsShow());
}

TEST_F(FlyOverlayTest, LivesTimeIsCreditedOnLandingAndTheCacheCleared)
{
    // The time waits in the cache until the icon lands; the landing turns it into running lives
    // time and empties the cache, so it is not credited twice.
    UserData::AddCacheEnergyNum(3600);
    CommonHomeGetRewardTip& overlay = CommonHomeGetRewardTip::Instance();
    overlay.PlayEnergyAni(3600, nullptr);
    driver->StepSeconds(0.5f);
    EXPECT_FALSE(EnergyController::Instance().bIsEnergyViping());
    driver->StepSeconds(1.0f);
    EXPECT_TRUE(EnergyController::Instance().bIsEnergyViping());
    // 3598 allows for two seconds of countdown after the landing.
    EXPECT_GE(EnergyController::Instance().m_nCDTime, 3598);
    EXPECT_EQ(UserData::m_nCacheEnergyNum, 0);
}

TEST_F(FlyOverlayTest, ASecondFlightKeepsTheOverlayOpenUntilItHasLanded)
{
    SetCoins(1000);
    CommonHomeGetRewardTip& overlay = CommonHomeGetRewardTip::Instance();
    std::vector<std::string> order;
    overlay.PlayCoinAni(100, Vector3(0, 0, 0), [&order] { order.push_back("first"); });
    driver->StepSeconds(0.3f);
    // Starts at 0.3 s, while the first flight is still creating its coins, so both share the
    // overlay for most of their time.
    overlay.PlayCoinAni(10, Vector3(0, 0, 0), [&order] { order.push_back("second"); });
    SetCounterText(*overlay.m_TargetCoinTrans, "0");
    // The first's last coin is made at 0.83 s and lands about 1.5 s later; the second's 0.3 s after.
    driver->StepSeconds(2.15f);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(CommonHomeGetRewardTip::IsShow()) << "the first's last landing leaves the overlay open";
    driver->StepSeconds(0.4f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(CommonHomeGetRewardTip::IsShow());
    driver->StepSeconds(1.0f);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(FlyOverlayTest, ACallersCloseSettlesTheRunningFlights)
{
    SetCoins(1334);
    CommonHomeGetRewardTip& overlay = CommonHomeGetRewardTip::Instance();
    engine::Ref<engine::Transform> counter = overlay.m_TargetCoinTrans;
    SetCounterText(*counter, "100");
    UserData::AddCacheEnergyNum(600);
    std::vector<std::string> order;
    // The callback notes whether the overlay still counts as shown. The plain "coins" expected
    // below means that it no longer does by the time the close runs the callbacks.
    overlay.PlayCoinAni(1234, Vector3(0, 0, 0), [&order] {
        order.push_back(std::string("coins") + (CommonHomeGetRewardTip::IsShow() ? " shown" : ""));
    });
    overlay.PlayEnergyAni(600, [&order] { order.push_back("lives"); });
    driver->StepSeconds(0.5f);
    // At 0.5 s no coin has landed, so the close itself must finish everything: the counter jumps
    // from 100 to 1334, the lives time is credited and the callbacks run in the order in which the
    // flights began.
    CommonHomeGetRewardTip::TryClose();
    EXPECT_EQ(CounterText(*counter), "1334");
    EXPECT_EQ(order, (std::vector<std::string>{"coins", "lives"}));
    EXPECT_TRUE(EnergyController::Instance().bIsEnergyViping());
    EXPECT_EQ(CommonHomeGetRewardTip::Existing(), nullptr);
    driver->StepSeconds(2.0f);
    EXPECT_EQ(order.size(), 2u) << "each callback once";
}

TEST_F(FlyOverlayTest, ASceneLoadCreditsLivesTimeAndRunsNoCallbacks)
{
    UserData::AddCacheEnergyNum(600);
    int finished = 0;
    CommonHomeGetRewardTip::Instance().PlayEnergyAni(600, [&finished] { ++finished; });
    driver->StepSeconds(0.3f);
    // Unlike TryClose, closing all views drops the callbacks but still credits the lives time, so
    // crediting must not be left to a callback.
    UIManager::Instance().CloseAll();
    driver->Step(2);
    EXPECT_FALSE(CommonHomeGetRewardTip::IsShow());
    EXPECT_EQ(CommonHomeGetRewardTip::Existing(), nullptr);
    EXPECT_TRUE(EnergyController::Instance().bIsEnergyViping());
    driver->StepSeconds(2.0f);
    EXPECT_EQ(finished, 0);
}

} // namespace

namespace {

// An unnamed namespace opened again in the same file is the same namespace, so the fixture
// declared above can be used here.
TEST_F(FlyOverlayTest, AChestShowsItsClickMaskWhileItsItemsFlyAndClosesAfterTheLastGroup)
{
    SetCoins(20);
    CommonHomeGetRewardTip& overlay = CommonHomeGetRewardTip::Instance();
    overlay.itemTargetPosition = Vector3(3.0f, 3.0f, 0.0f);
    overlay.PlayCompositionAni({{99991, 20}, {10011, 1}, {10012, 2}});
    EXPECT_TRUE(overlay.m_ClickMask->GetGameObject().ActiveSelf());
    // At 1.6 s the two items have landed, but the last coin, created at 0.83 s, needs about 1.5 s
    // for its flight. At 2.6 s it has landed too and the overlay can close.
    driver->StepSeconds(1.6f);
    EXPECT_FALSE(overlay.m_ClickMask->GetGameObject().ActiveSelf()) << "the item row has landed";
    EXPECT_TRUE(CommonHomeGetRewardTip::IsShow()) << "the coins still fly";
    driver->StepSeconds(1.0f);
    EXPECT_FALSE(CommonHomeGetRewardTip::IsShow());
}

TEST_F(FlyOverlayTest, SpottingItemsFlyFromTheirOwnStartsToAGivenEnd)
{
    CommonHomeGetRewardTip& overlay = CommonHomeGetRewardTip::Instance();
    engine::GameObject& end =
        engine::RectTransform::CreateObject("End", &UIManager::Instance().Root()->GetGameObject()).GetGameObject();
    end.GetTransform().SetPosition(Vector3(2.0f, -2.0f, 0.0f));
    int finished = 0;
    overlay.PlaySpottingItemAni(
        {HomeRewardInfo(10011, 1, Vector3(-2, 1, 0), Vector3(4, 4, 0))}, [&finished] { ++finished; },
        &end.GetTransform());
    driver->Step(1);
    std::vector<StarAni*> icons = Icons(overlay);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_NEAR(icons[0]->GetTransform().Position().x, -2.0f, 0.3f);
    Vector3 last;
    // The position is read before each step because the icon may be gone once it has landed, so
    // last holds its place one frame before the landing. The limit of 40 frames, about 0.67 s,
    // ends the loop if the flight never finishes.
    for (int i = 0; i < 40 && finished == 0; ++i) {
        last = icons[0]->GetTransform().Position();
        driver->Step(1);
    }
    EXPECT_EQ(finished, 1);
    // The given end lies at x = 2, so a value within 0.3 of 4 rules it out as the target.
    EXPECT_NEAR(last.x, 4.0f, 0.3f) << "the entry's own target, the end only takes the landing effect";
    EXPECT_FALSE(CommonHomeGetRewardTip::IsShow());
}

} // namespace
