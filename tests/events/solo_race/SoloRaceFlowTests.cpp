// The one-to-one race from a player's side, through the whole game against a loopback game server: the
// home button opens the race panel; the free entry searches until the third sign-up names an opponent;
// the panel's Play enters the next level, whose win at its first entry flies 10 points into the score bar
// and reports them; once the device clock passes the duel's end the panel asks for the result, and the
// winner's collect grants the reward at once; a restart offers the coin and advert entries.
#include "tests/events/support/EventsFixture.h"
#include "tests/shell/support/ShellFixture.h"

#include "events/solo_race/SoloRaceAnimationPanel.h"
#include "events/solo_race/SoloRaceManage.h"
#include "events/solo_race/SoloRacePanel.h"

#include "engine/core/Clock.h"
#include "engine/core/Transform.h"
#include "foundation/tools/EngineExtension.h"
#include "home/MainUIPanel.h"
#include "services/CommonDataManager.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "services/server/HttpRequest.h"
#include "services/server/HttpService.h"
#include "services/server/RequestURLType.h"
#include "shell/testing/FakeGameplayNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using events_test::GameReply;
using services_test::LoopbackGameServer;

constexpr std::int64_t kStartMs = 1'700'000'000'000;
// The first value is in milliseconds, the two below it in seconds, as the race's own times are.
// kLater comes to 1'700'003'600 and kDuelEnd, one day on, to 1'700'090'000. Mixing the units would
// put a time far outside the race.
constexpr std::int64_t kLaterMs = kStartMs + 3'600'000;
constexpr std::int64_t kLater = kLaterMs / 1000;
constexpr std::int64_t kDuelEnd = kLater + 86400;

// Holds the loopback server and the scripted level for a whole game. The constructor makes a first
// launch; a test then calls Start() for a second one and works through OpenPanel(), Shown() and
// Pump(). UI objects are looked up by path at each use, so no pointer is kept across a restart.
class SoloRaceFlowTest : public shell_test::ShellTest {
protected:
    // The request paths serve as keys to the server: the same string scripts the replies and later
    // finds the requests that arrived.
    static inline const std::string kGroup = std::string(RequestURLPath(RequestURLType::SoloRaceSingnUp));
    static inline const std::string kUpload = std::string(RequestURLPath(RequestURLType::SoloRaceReport));

    // Serves the time, the user and the race's config before the launch, because Boot() is what
    // fetches them. The launch is checked with EXPECT_TRUE, since gtest's ASSERT macros return
    // from the function and cannot be used in a constructor.
    SoloRaceFlowTest()
    {
        events_test::ResetEvents();
        gameResources = true;
        server.ServeTime(kLaterMs);
        engine::Json user = engine::Json::object();
        user["id"] = "u1";
        user["groupID"] = 1;
        server.ServeAppConfig(user);
        engine::Json config = engine::Json::object();
        // The race opened a day before kLater and runs 30 days more, so both the duel's end and
        // the second Start() lie inside it. Level 40, passed in Start(), is within "15-10000". The
        // reward pairs an id with an amount: the collect step expects 300 coins for 99991 and one
        // item 10012.
        config["SoloRace"] = engine::Json{{"activityId", 31},
                                          {"startTime", kLater - 86400},
                                          {"endTime", kLater + 30 * 86400},
                                          {"forbiddenTime", kLater + 29 * 86400},
                                          {"openLevel", "15-10000"},
                                          {"duration", 86400},
                                          {"signCondition", 3},
                                          {"coinCount", 500},
                                          {"reward", "99991,300;10012,1"}};
        config["dataVersion"] = engine::Json{{"SoloRace", 1}};
        server.ServeConfig(config);
        HttpService::Instance().SetHttpConfig(server.Config());
        Restart(true);
        EXPECT_TRUE(Boot()) << "the first launch";
    }
    // Lets open requests finish while the server still exists: this body runs before the members
    // are destroyed. The wait gives up after 200 frames and its result is ignored, so teardown
    // goes on either way.
    ~SoloRaceFlowTest() override
    {
        Pump([] { return HttpRequest::InFlight() == 0 && HttpService::Instance().InFlight() == 0; }, 200);
        events_test::ResetEvents();
        FightPopManager::Instance().Reset();
    }

    /// A new start an hour after the first launch, level 40 passed.
    void Start()
    {
        // The order matters: the user, the passed level and the server address are set after
        // Restart() and before Boot(), so the launch already runs with them. The dress guide's key
        // is set as well before the home page can come up.
        events_test::ResetEvents();
        Restart(true, kLaterMs);
        CommonDataManager::Instance().SetUserID("u1");
        UserData::SetLevelPass(40);
        EncryptSet::SetString(MainUIPanel::kDressGuideKey, "1");
        HttpService::Instance().SetHttpConfig(server.Config());
        // Replaces the real level with a script that starts at 10 and wins at 20, so a tap on Play
        // leads to a win without any moves. The subscription is kept in a member because a local
        // one would end with this method.
        fakeNode = FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript("start@10,win@20"));
        ASSERT_TRUE(Boot());
        // Raises the highest level to at least 45, which leaves levels to play after the 40 passed
        // ones. A larger value from the launch is kept.
        UserData::MaxLevel = std::max(UserData::MaxLevel, 45);
    }
    // Steps the game one frame at a time until done() holds. The test comes before the step, so a
    // condition that already holds costs no frame, and once more after the loop, so the last step
    // counts too. The sleep gives loopback replies real time to arrive, which stepping frames
    // alone would not.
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
    // Null as long as the home page or its button does not exist, so callers can poll it while the
    // game is still starting.
    engine::GameObject* Button()
    {
        engine::GameObject* home = driver->Find(UnderRoot("MainUIPanel"));
        engine::Transform* button =
            home != nullptr ? EngineExtension::FindChildByChild(home->GetTransform(), "SoloRaceButton") : nullptr;
        return button != nullptr ? &button->GetGameObject() : nullptr;
    }
    // Takes a path below Go_MainContent. A missing object and a hidden one both give false, so a
    // misspelt path would let an EXPECT_FALSE pass; the tests here also expect most of these paths
    // to be shown at some point.
    bool Shown(const std::string& path)
    {
        engine::GameObject* object = driver->Find(UnderRoot("SoloRacePanel/Frame/Go_MainContent/" + path));
        return object != nullptr && object->ActiveInHierarchy();
    }
    /// The first active descendant whose name says it closes ("Close", "BtnClose", "But_close").
    static engine::GameObject* FindClose(engine::GameObject& object)
    {
        // Searches depth first: a child's own name is tested before its descendants, and a hidden
        // child is skipped with all that lies below it.
        for (engine::GameObject* child : object.Children()) {
            if (!child->ActiveSelf()) {
                continue;
            }
            std::string name = child->Name();
            // The lambda takes unsigned char because std::tolower is undefined for negative
            // values, which a plain char can hold.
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
    /// Closes what the home page's offer run and dialog queue opened over it.
    void DismissHomePopUps()
    {
        // Each round waits 0.6 seconds and taps at most one close button. Four rounds in a row
        // with nothing to close, 2.4 seconds, end the loop; a tap sets the count back to 0,
        // because closing one pop-up can let the next one open. Twenty rounds are the limit.
        for (int round = 0, quiet = 0; round < 20 && quiet < 4; ++round) {
            driver->StepSeconds(0.6f);
            engine::GameObject* root = driver->Find("UIManager/UIRootCanvas/Root");
            engine::GameObject* close = nullptr;
            for (engine::GameObject* child : root->Children()) {
                // The home pages and the race panel must stay open, and a pop-up already being
                // destroyed must not be tapped again.
                if (child->Name() == "MainUIPanel" || child->Name() == "MainUI_FixedPage" || !child->ActiveSelf() ||
                    child->IsDestroying() || child->Name() == "SoloRacePanel") {
                    continue;
                }
                // Only the first button found is kept. A pop-up without one leaves close null, so
                // the next child gets its turn.
                if (close == nullptr) {
                    // This dialog is left through its play button instead of a close button.
                    close =
                        child->Name() == "TaskOpenTipDialog" ? child->Find("Frame/Bottom/BtnPlay") : FindClose(*child);
                }
            }
            // A pop-up in which no close button is found counts as quiet too, so it cannot hold
            // the loop until the last round.
            quiet = close == nullptr ? quiet + 1 : 0;
            if (close != nullptr) {
                driver->Tap(*close);
            }
        }
    }
    static engine::Json Opponent(std::int32_t progress)
    {
        return engine::Json{{"userId", "u2"},      {"nickName", "Rival"}, {"headId", "4"},
                            {"photoFrameId", "1"}, {"passVip", 0},        {"progress", progress}};
    }
    // A null pkUser means that no opponent has been found yet and the search goes on. Group 77 and
    // seq 5 are arbitrary, but the win's report must carry them back.
    static GameReply SignUpReply(const engine::Json& pkUser)
    {
        return GameReply::Envelope(
            1, engine::Json{{"groupId", 77}, {"racingEndTime", kDuelEnd}, {"pkUser", pkUser}, {"seq", 5}});
    }
    // The list holds the player's row, u1, and the opponent's, u2. The winner is a user id and is
    // left empty while complete is false.
    static GameReply ReportReply(std::int32_t mine, std::int32_t theirs, bool complete, const std::string& winner)
    {
        engine::Json list = engine::Json::array({engine::Json{{"userId", "u1"}, {"progress", mine}}, Opponent(theirs)});
        return GameReply::Envelope(1, engine::Json{{"complete", complete}, {"userList", list}, {"winner", winner}});
    }
    void OpenPanel()
    {
        // The button needs the config from the server, so it is polled rather than expected at
        // once. Pop-ups are closed before the tap because they lie over the home page. The method
        // returns void, as the ASSERT macros require.
        ASSERT_TRUE(Pump([this] { return Button() != nullptr && Button()->ActiveInHierarchy(); }))
            << "the button shows after the pull";
        driver->StepSeconds(0.6f);
        DismissHomePopUps();
        ASSERT_TRUE(driver->Tap(*Button()));
        ASSERT_TRUE(SoloRacePanel::IsDisplay());
        driver->StepSeconds(0.8f);
    }

    // Members are destroyed in reverse order, so the scripted level's subscription ends before the
    // server does.
    LoopbackGameServer server;
    engine::ScopedSubscription fakeNode;
};

TEST_F(SoloRaceFlowTest, FromTheHomeButtonThroughASearchAndAWonLevelToTheCollectedReward)
{
    Start();
    // One reply for each sign-up, in order: two without an opponent, then the match. The count of
    // 3 checked below shows both that the panel repeats the request by itself and that it stops.
    server.Script(kGroup, {SignUpReply(nullptr), SignUpReply(nullptr), SignUpReply(Opponent(0))});
    // Any report sent before the win finds an unfinished duel at 0 to 0.
    server.Answer(kUpload, ReportReply(0, 0, false, ""));
    OpenPanel();
    EXPECT_TRUE(Shown("Go_Btns/Btn_Free")) << "the first entry is free";
    EXPECT_FALSE(Shown("Go_Btns/Btn_Coin"));

    ASSERT_TRUE(driver->Tap(UnderRoot("SoloRacePanel/Frame/Go_MainContent/Go_Btns/Btn_Free")));
    EXPECT_TRUE(Shown("Text_Opponent"));
    EXPECT_FALSE(Shown("Go_Btns"));
    ASSERT_TRUE(Pump([this] { return Shown("Go_PlayBtn"); }, 60 * 8)) << "matched on the third sign-up";
    EXPECT_EQ(server.CountTo(kGroup), 3u) << "the requests stop with the match";
    // A search the player starts sends sign as true; the one repeated at a launch sends false, as
    // the manager's tests show.
    EXPECT_EQ(server.RequestsTo(kGroup).front().JsonBody()["sign"], true);
    EXPECT_TRUE(Shown("CountDown"));
    EXPECT_EQ(driver->ReadLabel(UnderRoot("SoloRacePanel/Frame/Go_MainContent/SoloRaceProgress/Text_OtherName")),
              "Rival");

    // Play enters the next level; its win at the first entry flies 10 points and reports them.
    server.Answer(kUpload, ReportReply(10, 3, false, ""));
    ASSERT_TRUE(driver->Tap(UnderRoot("SoloRacePanel/Frame/Go_MainContent/Go_PlayBtn/Btn_Play")));
    ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("GameWinPanel")) != nullptr; }));
    ASSERT_TRUE(Pump([] { return ActivityViewManager::HasView<SoloRaceAnimationPanel>(); }));
    // The points are already in the manager while the animation still runs, so the flight only
    // shows a score that has been counted.
    EXPECT_EQ(SoloRaceManage::Instance().PlayerDataSoloRace().progress, 10) << "added before the first icon";
    ASSERT_TRUE(Pump([] { return !ActivityViewManager::HasView<SoloRaceAnimationPanel>(); }, 60 * 6));
    bool reported = false;
    // Other reports may have gone out as well, so only those whose flag is true are checked.
    // Without the reported variable the loop would pass when there are none.
    for (const auto& report : server.RequestsTo(kUpload)) {
        const engine::Json body = report.JsonBody();
        if (body["flag"] == true) {
            reported = true;
            EXPECT_EQ(body["progress"], 10);
            EXPECT_EQ(body["groupId"], 77);
            EXPECT_EQ(body["seq"], 5);
        }
    }
    EXPECT_TRUE(reported) << "the win's report";

    // Past the duel's end (the device clock) the panel asks for the result and the winner collects.
    RemoteConfig::BackHomeLevels = {UserData::PlayLevel()};
    ASSERT_TRUE(driver->Tap(UnderRoot("GameWinPanel/Frame/TurntableRoot/GetAwardBtn")));
    ASSERT_TRUE(Pump([] { return AppMain::Instance()->CurrentState() == SceneState::Home; }));
    // The clock moves only once the player is home: 60 seconds past the end, while the race itself
    // stays open for weeks. The final answer names u1, the player's own id, as winner.
    engine::Clock::SetUnixSeconds(kDuelEnd + 60);
    server.Answer(kUpload, ReportReply(10, 3, true, "u1"));
    // Read after the level's award has been taken, so that the differences below hold the race's
    // reward alone.
    const std::int32_t coins = UserData::m_nCoin();
    const std::int32_t boosts = UserData::GetItemNum(10012);
    OpenPanel();
    ASSERT_TRUE(Pump([this] { return Shown("Btn_Collect"); })) << "the win view";
    EXPECT_TRUE(Shown("Text_Win"));
    ASSERT_TRUE(driver->Tap(UnderRoot("SoloRacePanel/Frame/Go_MainContent/Btn_Collect")));
    // No frame is stepped between the tap and this check, so a grant delayed until the list closes
    // would fail here.
    EXPECT_EQ(UserData::m_nCoin(), coins + 300) << "granted at the tap, before the list closes";
    EXPECT_EQ(UserData::GetItemNum(10012), boosts + 1);
    EXPECT_FALSE(SoloRaceManage::Instance().IsJoin());

    // A returning player is offered the coin and the advert entries.
    driver->StepSeconds(1.0f);
    // The clock goes back to the time Start() launches with, since the test had moved it beyond
    // the duel's end.
    engine::Clock::SetUnixSeconds(kLater);
    Start();
    OpenPanel();
    EXPECT_TRUE(Shown("Go_Btns/Btn_Coin"));
    EXPECT_TRUE(Shown("Go_Btns/Btn_LookAd"));
    EXPECT_FALSE(Shown("Go_Btns/Btn_Free"));
    // The label shows coinCount from the served config.
    EXPECT_EQ(driver->ReadLabel(UnderRoot("SoloRacePanel/Frame/Go_MainContent/Go_Btns/Btn_Coin/Text_Coin")), "500");
}

} // namespace
