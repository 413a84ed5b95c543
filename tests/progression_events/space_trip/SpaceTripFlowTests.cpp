// The space trip from a player's side, through the whole game against a loopback game server: the pull
// brings the season and the home page's icon shows; the icon opens the pinball with the guide's six
// balls; a full pull shoots, the landing's tokens are saved at once and the multiplier guide follows;
// a won level pays a ball, climbs the win multiplier, plays "+1" on the win strip and moves the badge;
// a restart finds it all in the saved record.
#include "tests/events/support/EventsFixture.h"
#include "tests/progression_events/space_trip/SpaceTripFixture.h"
#include "tests/shell/support/ShellFixture.h"

#include "progression_events/space_trip/BottomSpaceTrip.h"
#include "progression_events/space_trip/SpaceTripButton.h"

#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/tools/EngineExtension.h"
#include "home/MainUIPanel.h"
#include "services/CommonDataManager.h"
#include "services/EncryptSet.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "services/server/HttpRequest.h"
#include "services/server/HttpService.h"
#include "shell/testing/FakeGameplayNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

namespace {

using services_test::GameReply;
using services_test::LoopbackGameServer;

// Server time is in milliseconds, while the season's window is written in seconds. Dividing by
// 1000 makes both name the same instant: 1,700,000,000,000 ms is 1,700,000,000 s.
constexpr std::int64_t kTripStartMs = 1'700'000'000'000;
constexpr std::int64_t kTripStart = kTripStartMs / 1000;

// Boots the whole game in the constructor against a server that this object owns, so a test body
// starts with one launch already behind it. StartAtLevel21 makes a further launch against the same
// server. The helpers look objects up again on every call and keep no pointers, because panels
// come and go while frames run.
class SpaceTripFlowTest : public shell_test::ShellTest {
protected:
    SpaceTripFlowTest()
    {
        events_test::ResetEvents();
        gameResources = true;
        // The time, the user and the season are given to the server before Boot, so the requests
        // of the first launch already find their answers.
        server.ServeTime(kTripStartMs);
        engine::Json user = engine::Json::object();
        user["id"] = "me";
        user["groupID"] = 1;
        server.ServeAppConfig(user);
        engine::Json config = engine::Json::object();
        config["SpaceTrip"] = Season();
        config["dataVersion"] = engine::Json{{"SpaceTrip", 1}};
        server.ServeConfig(config);
        HttpService::Instance().SetHttpConfig(server.Config());
        Restart(true);
        // A fatal assertion cannot be used in a constructor because it returns from the function,
        // so a failed first launch is recorded with EXPECT_TRUE.
        EXPECT_TRUE(Boot()) << "the first launch";
    }
    ~SpaceTripFlowTest() override
    {
        // Gives running requests up to 200 frames to finish before the shared state is reset. The
        // result is ignored, so a slow request does not fail the test. This has to happen in the
        // destructor's body, where the server member is still alive to answer.
        Pump([] { return HttpRequest::InFlight() == 0; }, 200);
        events_test::ResetEvents();
        FightPopManager::Instance().Reset();
    }

    /// The season as the loopback server hands it out: open for a week, five stages.
    static engine::Json Season()
    {
        // The window opens a day before the server's time and ends seven days after it, so both
        // launch times lie inside. Rewards are written as "item,count" pairs joined by semicolons.
        // The five stages need 100, 200, 300, 500 and 800 tokens, 1900 together.
        return engine::Json{{"periods", 1},
                            {"startTime", kTripStart - 86400},
                            {"endTime", kTripStart + 7 * 86400},
                            {"openLevel", "0-10000"},
                            {"stageConfigs",
                             {{{"id", 1}, {"needExp", 100}, {"rewards", "99991,100"}},
                              {{"id", 2}, {"needExp", 200}, {"rewards", "40000,5"}},
                              {{"id", 3}, {"needExp", 300}, {"rewards", "99991,200;10011,1"}},
                              {{"id", 4}, {"needExp", 500}, {"rewards", "99993,1800"}},
                              {{"id", 5}, {"needExp", 800}, {"rewards", "99991,500;10012,2;10013,2"}}}}};
    }
    /// A new start with level 20 passed.
    void StartAtLevel21()
    {
        // The user, the passed level and the server's address are set between Restart and Boot, so
        // the launch starts with them in place. Saved preferences outlive the restart, which the
        // last part of the test relies on.
        events_test::ResetEvents();
        // One minute after the server's first time, still well inside the season's window.
        Restart(true, kTripStartMs + 60'000);
        CommonDataManager::Instance().SetUserID("me");
        UserData::SetLevelPass(20);
        EncryptSet::SetString(MainUIPanel::kDressGuideKey, "1");
        HttpService::Instance().SetHttpConfig(server.Config());
        // The subscription is kept in the fixture, not in a local, because the fake level must
        // still be installed when the test taps the play button long after this function has
        // returned.
        fakeNode = FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript("start@10,win@20"));
        ASSERT_TRUE(Boot());
    }
    // Runs frames until the condition holds. The sleep gives real time to the loopback server,
    // whose answers do not come from stepping the game. The condition is read before each step and
    // once more after the last, so a condition that already holds costs no frame and a change in
    // the final frame still counts.
    bool Pump(const std::function<bool()>& done, int maxFrames = 1200)
    {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            driver->Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Returns null while the home panel or the button does not exist. A button that is found may
    // still be hidden, so the caller also checks ActiveInHierarchy.
    engine::GameObject* TripButton()
    {
        engine::GameObject* home = driver->Find(UnderRoot("MainUIPanel"));
        engine::Transform* button =
            home != nullptr ? EngineExtension::FindChildByChild(home->GetTransform(), "SpaceTripButton") : nullptr;
        return button != nullptr ? &button->GetGameObject() : nullptr;
    }
    // Searches depth first and tests a child's own name before going into its children. Inactive
    // branches are skipped whole, so a hidden close button is not returned. The name only has to
    // contain the word, in any case: "btn_close" and "BtnClose" both match.
    static engine::GameObject* FindClose(engine::GameObject& object)
    {
        for (engine::GameObject* child : object.Children()) {
            if (!child->ActiveSelf()) {
                continue;
            }
            std::string name = child->Name();
            // The parameter is unsigned char because tolower is undefined for negative values,
            // which a plain char can hold.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            if (name.find("close") != std::string::npos) {
                return child;
            }
            if (engine::GameObject* found = FindClose(*child)) {
                return found;
            }
        }
        return nullptr;
    }
    // Pop-ups can follow one another, so one quiet look is not enough: it ends after four rounds
    // in a row without a button to tap, 2.4 s of game time, or after 20 rounds, 12 s. A pop-up
    // without a button it can find counts as quiet.
    void DismissHomePopUps()
    {
        for (int round = 0, quiet = 0; round < 20 && quiet < 4; ++round) {
            driver->StepSeconds(0.6f);
            engine::GameObject* root = driver->Find("UIManager/UIRootCanvas/Root");
            engine::GameObject* close = nullptr;
            for (engine::GameObject* child : root->Children()) {
                // The home page itself must stay open, an object being destroyed needs no tap, and
                // the space trip panel is what the test works with, so its close button is left
                // alone.
                if (child->Name() == "MainUIPanel" || child->Name() == "MainUI_FixedPage" || !child->ActiveSelf() ||
                    child->IsDestroying() || child->GetComponent<SpaceTripPanel>() != nullptr) {
                    continue;
                }
                // The first button found is kept and the later children add nothing, so a round
                // makes one tap at most. The next pop-up gets its turn after another 0.6 s.
                if (close == nullptr) {
                    // This dialog is left through its play button at a fixed path; the others are
                    // searched for a close button.
                    close =
                        child->Name() == "TaskOpenTipDialog" ? child->Find("Frame/Bottom/BtnPlay") : FindClose(*child);
                }
            }
            // A tap sets the count back to 0. After a tap in round 3, for example, the rounds 4 to
            // 7 must all be quiet before the loop ends.
            quiet = close == nullptr ? quiet + 1 : 0;
            if (close != nullptr) {
                driver->Tap(*close);
            }
        }
    }
    static SpaceTripManager& Trip() { return SpaceTripManager::Instance(); }
    /// Tokens the saved progress holds: the stages behind it and what is in the current one.
    static std::int32_t TokensHeld()
    {
        // Stages count from 1 and the current one adds just its curExp. At stage 3 with 50 tokens
        // the sum is 100 + 200 + 50 = 350.
        std::int32_t held = Trip().PlayerData().curExp;
        for (std::int32_t stage = 1; stage < Trip().PlayerData().curlevel; ++stage) {
            held += Trip().Config().Stage(stage)->needExp;
        }
        return held;
    }

    // Declared before fakeNode and therefore destroyed after it, as members go in reverse order.
    LoopbackGameServer server;
    engine::ScopedSubscription fakeNode;
};

// One long test, because each part starts from what the one before left behind. The balls go from
// 6 to 5 with the shot and back to 6 with the won level, and the restart must find that 6.
TEST_F(SpaceTripFlowTest, FromTheIconThroughAShotAndAWonLevelToARestart)
{
    StartAtLevel21();
    ASSERT_TRUE(Pump([this] { return TripButton() != nullptr && TripButton()->ActiveInHierarchy(); }))
        << "the icon shows after the pull";
    EXPECT_FALSE(server.RequestsTo(LoopbackGameServer::kConfigPath).empty());
    DismissHomePopUps();

    // The icon opens the pinball with the first guide's six balls.
    ASSERT_TRUE(driver->Tap(*TripButton()));
    driver->Step(2);
    SpaceTripPanel* panel = space_trip_test::FindPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Trip().PlayerData().ballCount, 6);
    EXPECT_EQ(driver->ReadLabel(panel->txt_ballcount->GetGameObject().Path()), "6");
    // The balls are there after two frames, but the guide is looked for after a further 0.6 s.
    driver->StepSeconds(0.6f);
    EXPECT_TRUE(panel->Guide->ActiveInHierarchy());

    // A full pull: one ball at once, a landing whose tokens are saved then, the multiplier guide next.
    const std::string handle = panel->Go_Machine->Path() + "/Go_Handle";
    ASSERT_TRUE(driver->Drag(handle, {0, -200}));
    EXPECT_EQ(Trip().PlayerData().ballCount, 5);
    EXPECT_EQ(Trip().SpaceTripData().guideStep, 1);
    // The ball is hidden at the landing, which makes its active flag the sign to wait for. The
    // limit is 30 s at 60 frames a second.
    ASSERT_TRUE(driver->StepUntil([&] { return !panel->rig_ball->GetGameObject().ActiveSelf(); }, 60 * 30))
        << "one landing";
    const std::int32_t tokens = panel->LastTokens();
    // Progress began at zero, so the tokens held must equal those of this one shot, even if it
    // completed the first stage.
    EXPECT_EQ(TokensHeld(), tokens) << "saved at the landing";
    const engine::Json saved = space_trip_test::SavedRecord();
    EXPECT_EQ(saved["playerDataSpaceTrip"]["curExp"], Trip().PlayerData().curExp);
    // The shot lasts longer than the landing: the second guide is checked after the machine has
    // finished.
    ASSERT_TRUE(driver->StepUntil([&] { return !panel->IsPlaying(); }, 60 * 30));
    EXPECT_TRUE(panel->IsGuiding1());

    // The multiplier: 5, and the guide done.
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(panel->img_mult->GetGameObject().Path()));
    // The first tap leads to 5 whether the stored multiplier is still 0 or already 1.
    EXPECT_EQ(Trip().PlayerData().curMult, 5);
    EXPECT_EQ(Trip().SpaceTripData().guideStep, 2);
    ASSERT_TRUE(driver->Tap(panel->btn_close->Path()));
    driver->Step(2);
    ASSERT_EQ(space_trip_test::FindPanel(), nullptr);

    // A won level: one ball (the multiple at entry), the multiple climbs to 2, "+1" on the strip and the
    // badge moves from 1 to 2.
    ASSERT_TRUE(Pump([] { return AppMain::Instance()->CurrentState() == SceneState::Home; }));
    DismissHomePopUps();
    ASSERT_TRUE(driver->Tap(UnderRoot("MainUI_FixedPage/Level/ButPlay")));
    ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("GameWinPanel")) != nullptr; }));
    // Five balls after the shot plus one for the win. The shot cannot disturb this sum: at
    // multiplier 1 it brings at most 20 x 10 = 200 tokens, and the stage that pays five balls is
    // complete at 300.
    EXPECT_EQ(Trip().PlayerData().ballCount, 6);
    EXPECT_EQ(Trip().PlayerData().multiple, 2);
    // The win is paid with the multiple held at entry, which stays 1 although the stored one has
    // already climbed to 2.
    EXPECT_EQ(Trip().GetEnterGameMultiple(), 1);
    // The win panel builds up over time and the text may not stay, so the whole path is looked up
    // again in every frame until "+1" is seen.
    ASSERT_TRUE(Pump([this] {
        engine::GameObject* win = driver->Find(UnderRoot("GameWinPanel"));
        engine::Transform* trip =
            win != nullptr ? EngineExtension::FindChildByChild(win->GetTransform(), "SpaceTrip") : nullptr;
        auto* button = trip != nullptr ? trip->GetGameObject().GetComponentInChildren<SpaceTripButton>(true) : nullptr;
        engine::GameObject* exp = button != nullptr ? button->GetGameObject().Find("ExpText") : nullptr;
        return exp != nullptr && exp->GetComponent<engine::Label>()->Text() == "+1";
    })) << "the strip's icon plays +1";
    ASSERT_TRUE(Pump([this] {
        engine::GameObject* win = driver->Find(UnderRoot("GameWinPanel"));
        auto* badge = win != nullptr ? win->GetComponentInChildren<BottomSpaceTrip>(true) : nullptr;
        // Index 1 is the second badge of the ladder, the one for x2.
        return badge != nullptr && badge->highlighted[1] && badge->highlighted[1]->ActiveSelf();
    })) << "the badge moves to x2";

    // After a restart the saved record holds it all.
    driver->StepSeconds(1.0f);
    StartAtLevel21();
    // Waits for the launch's requests, so a season received again has been merged before the
    // checks. It has the same periods value, and such a merge keeps the player's progress.
    ASSERT_TRUE(Pump([] { return HttpRequest::InFlight() == 0; }));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("Bramblo_SpaceTrip"));
    EXPECT_EQ(Trip().PlayerData().ballCount, 6);
    EXPECT_EQ(Trip().PlayerData().multiple, 2);
    EXPECT_EQ(Trip().PlayerData().curMult, 5);
    EXPECT_EQ(Trip().SpaceTripData().guideStep, 2);
    EXPECT_EQ(TokensHeld(), tokens);
}

} // namespace
