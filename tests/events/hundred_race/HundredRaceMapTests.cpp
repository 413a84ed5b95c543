// The hundred-player race's map, its pieces and its result: a won stage with 12 eliminated (all beyond
// the eleven shown) makes twelve extra views that fall while the counter drops by 12 in 0.5 s; nine
// left all jump on; point 0 never sinks, later ones do; a loss drops the player too
// and shows the failure header; no one eliminated still ends; the finish cannot be closed while it plays
// and opens the result; the dots by state; the result's share and tip, its ignored taps and the claim
// that pays once; a map that cannot open lets the win panel's queue go on.
#include "tests/events/support/EventsFixture.h"

#include "events/hundred_race/HundredRaceManager.h"
#include "events/hundred_race/HundredRacePanel.h"
#include "events/hundred_race/HundredRacePieces.h"
#include "events/hundred_race/HundredRaceResultPanel.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hundred_map_test {

using events_test::EventsTest;

// kMapTop ends with a slash and takes a child's name directly; kMap and kResult need a slash
// before whatever is appended.
constexpr const char* kMap = "UIManager/UIRootCanvas/Root/HundredRacePanel";
constexpr const char* kMapTop = "UIManager/UIRootCanvas/Root/HundredRacePanel/Frame/Top/";
constexpr const char* kResult = "UIManager/UIRootCanvas/Root/HundredRaceResultPanel";

// Runs the panels in a stepped scene and reads what a player would see: labels, sprites and racer
// views. A test first brings the race to a stage with ClearStages and may set that stage's losses
// with Eliminates, then reports one win or loss, and only then opens the map, which plays the
// change from the last shown state to the current one.
class HundredRaceMapTest : public EventsTest {
protected:
    HundredRaceMapTest()
    {
        UserData::SetLevelPass(40);
        engine::Random::InitState(1234);
        // The panels load from this package. Once it is destroyed, as in the test of a map that
        // cannot open, ShowView has nothing to show.
        OpenPackage();
        // The pot, finalCoinCount, is left at its default here, and the shares of 769 and 10000
        // expected by the result test rest on that default.
        HundredRaceConfig config;
        config.activityId = 51;
        config.startTime = kNow - 3600;
        config.endTime = kNow + 7 * 86400;
        config.forbiddenTime = config.endTime - 86400;
        config.openLevel = "40-10000";
        config.maxLevelCount = 7;
        config.maxPlayerCount = 100;
        config.successCount = "10,20";
        config.applyInterval = 3600;
        // DataCheck comes first because it stores the configuration and draws the field that
        // Joined signs the player up for.
        Race().DataCheck(config);
        Race().Joined();
        Race().HotUpdateIsReady = true;
    }

    static HundredRaceManager& Race() { return HundredRaceManager::Instance(); }

    /// Stages cleared without the map, as earlier wins would have left the race.
    static void ClearStages(std::int32_t stages)
    {
        // Needs a running race: outside one GameWin leaves MyCurrentLevel as it is, and this loop
        // would not end.
        while (Race().HundredRaceData().MyCurrentLevel < stages) {
            Race().GameWin();
        }
        // The wins above leave an animation pending and older values as its start. Bringing these
        // three in line with the race means a map opened later plays only the stage the test adds.
        // With 0 stages the loop is skipped and just this reset takes place.
        Race().NeedPlayAnim = false;
        Race().LastLevel = Race().HundredRaceData().MyCurrentLevel;
        Race().LastPlayerCount = static_cast<std::int32_t>(Race().HundredRaceData().Players.size());
    }
    /// The plan of the stage the player is at.
    static void Eliminates(std::int32_t count)
    {
        // The index is the current stage, so this must run before the win or loss that uses the
        // entry, and while the stage is below the plan's 7 entries. The other entries stay as
        // drawn.
        Race().MutableData().LevelFailCount[static_cast<std::size_t>(Race().HundredRaceData().MyCurrentLevel)] = count;
    }
    // Gives null if the map is not in the scene after one step, so callers assert on it before
    // going on.
    HundredRacePanel* OpenMap()
    {
        HundredRacePanel::ShowView(nullptr);
        driver->Step(1);
        return driver->Find<HundredRacePanel>(kMap);
    }
    std::string Players() { return driver->ReadLabel(std::string(kMapTop) + "playerText").value_or(""); }
    /// Racer views standing under a point's anchors.
    int ViewsOn(int point)
    {
        int views = 0;
        engine::GameObject* boxes =
            driver->Find(std::string(kMap) + "/Frame/Scroll View/Viewport/Content/HundredRacePoint_" +
                         std::to_string(point) + "/Boxes");
        for (engine::GameObject* anchor : boxes != nullptr ? boxes->Children() : std::vector<engine::GameObject*>{}) {
            for (engine::GameObject* view : anchor->Children()) {
                // A view marked for destruction can still hang under its anchor and must not count
                // as standing there.
                views += view->ActiveSelf() && !view->IsDestroying() ? 1 : 0;
            }
        }
        return views;
    }
    /// Racer views on the map, wherever they stand (the template not counted).
    int Racers()
    {
        engine::GameObject* map = driver->Find(kMap);
        int views = 0;
        // The search goes by component, not by anchor, so views in the middle of a jump or a fall
        // are counted too, unlike in ViewsOn.
        for (HundredRacePlayer* view :
             map != nullptr ? map->GetComponentsInChildren<HundredRacePlayer>() : std::vector<HundredRacePlayer*>{}) {
            views += view->GetGameObject().Name() != "PlayerTemplate" && !view->GetGameObject().IsDestroying() ? 1 : 0;
        }
        return views;
    }
    bool PointShown(int point)
    {
        return driver->IsActive(std::string(kMap) + "/Frame/Scroll View/Viewport/Content/HundredRacePoint_" +
                                std::to_string(point));
    }
};

TEST_F(HundredRaceMapTest, TheMapAndTheResultBindEveryPartTheirScreensAskFor)
{
    HundredRacePanel* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // Joined into one condition: a failure means that at least one reference is unbound, but not
    // which.
    EXPECT_TRUE(map->scroll && map->content && map->jumpPanel && map->playerPrefab && map->helpTipsGo &&
                map->countDown && map->progress && map->levelText && map->playerText && map->top1Panel &&
                map->top2Panel && map->leavePanel && map->awardPanel && map->awardPrefab && map->leaveCountDown &&
                map->stayBtn && map->quitBtn);
    // Seven stages need eight points: point 0 is the start, and point n is where the racers stand
    // after n wins. AnimIndex counts from 1, so point 0 has 1 and point 7 has 8.
    ASSERT_EQ(map->mapPointList.size(), 8u);
    for (std::size_t i = 0; i < map->mapPointList.size(); ++i) {
        SCOPED_TRACE(i);
        HundredRacePoint* point = map->mapPointList[i].Get();
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->Boxes.size(), 11u);
        EXPECT_EQ(point->AnimIndex, static_cast<std::int32_t>(i) + 1);
        ASSERT_NE(point->SpineNode, nullptr);
        ASSERT_NE(point->SpineNode->GetAnimationState(), nullptr) << "the island's skeleton loads";
        EXPECT_NE(point->AwardObject, nullptr);
    }
    ASSERT_EQ(map->boatList.size(), 2u);
    for (const engine::Ref<HundredRaceBoat>& boat : map->boatList) {
        ASSERT_TRUE(boat);
        EXPECT_EQ(boat->Boxes.size(), 11u);
        EXPECT_NE(boat->SpineNode, nullptr);
    }
    EXPECT_EQ(map->progress->points.size(), 7u);
    EXPECT_EQ(driver->ReadLabel(std::string(kMapTop) + "levelText"), "LEVELS        0/7");
    EXPECT_FALSE(driver->IsActive(std::string(kMap) + "/Frame/LeavePanel/Quit")) << "canQuit is false";
    ASSERT_FALSE(map->Players().empty());
    EXPECT_TRUE(map->Players().front()->canvasGroup && map->Players().front()->icon &&
                map->Players().front()->spineNode);
    EXPECT_FLOAT_EQ(map->Players().front()->canvasGroup->GetTransform().LocalScale().x, 1.25f) << "the player";

    // The result belongs to a completed race, so the seven stages are won before it opens.
    ClearStages(7);
    HundredRaceResultPanel::ShowView(false, false);
    driver->Step(2);
    auto* result = driver->Find<HundredRaceResultPanel>(kResult);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->tf1 && result->tf2 && result->tf3 && result->tf4 && result->tf6 && result->tf8 &&
                result->playerPrefab && result->myPanel && result->otherPanel && result->coinText && result->tipText &&
                result->getCoinTrans && result->coinTrans && result->coinNumTxt && result->myTf);
}

TEST_F(HundredRaceMapTest, AWonStageDropsTwelveFromBeyondTheShownElevenAndPointZeroStays)
{
    // With 100 racers and removal from the tail, indexes 88 to 99 go. The map shows only 0 to 10,
    // so none of the twelve has a view yet when it opens.
    Eliminates(12);
    Race().GameWin();
    ASSERT_EQ(Race().FailedPlayers.size(), 12u);
    for (const HundredRacePlayerData& gone : Race().FailedPlayers) {
        EXPECT_GE(gone.index, 11) << "all beyond the shown eleven";
    }
    HundredRacePanel* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(Race().NeedPlayAnim) << "cleared when the map starts";
    // The manager already holds 88 racers. The label starts from the count shown last, so that the
    // drop can be played.
    EXPECT_EQ(Players(), "PLAYERS     100/100");
    EXPECT_EQ(ViewsOn(0), 11);
    EXPECT_EQ(Racers(), 11);
    // By now the twelve stand beside the eleven, 23 in all. The player has already left for point
    // 1, which leaves 22 on point 0.
    driver->StepSeconds(1.05f);
    EXPECT_EQ(Racers(), 23) << "twelve extra views";
    EXPECT_EQ(ViewsOn(0), 22) << "on the point, the player already jumping";
    ASSERT_TRUE(driver->StepUntil([&] { return ViewsOn(1) == 11; }, 60 * 4)) << "the eleven jumped on";
    // Slightly longer than the count itself, so the label has reached its last value.
    driver->StepSeconds(0.55f);
    EXPECT_EQ(Players(), "PLAYERS     88/100") << "12 down in 0.5 s";
    ASSERT_TRUE(driver->StepUntil([&] { return map->CurrentLevel() == 1; }, 60));
    // The next test gives point 2 the same 0.8 s and finds it gone, so this wait is long enough to
    // show that point 0 is an exception.
    driver->StepSeconds(0.8f);
    EXPECT_TRUE(PointShown(0)) << "point 0 never sinks";
    ASSERT_TRUE(driver->StepUntil([] { return !ActivityViewManager::HasView<HundredRacePanel>(); }, 60 * 2))
        << "closed by itself";
    EXPECT_TRUE(FightPopManager::Instance().IsCheckDialog) << "the win panel's queue goes on";
}

TEST_F(HundredRaceMapTest, WithNineLeftNineJumpOnAndThePointLeftBehindSinks)
{
    // Two cleared stages make point 2 the one left behind, since the start would not sink.
    ClearStages(2);
    // Nine racers after stage 2: the player and eight rivals.
    const auto survivors = 9;
    // The number depends on the draw: if 76 racers are left, 76 - 9 = 67 must drop out. Nine is
    // below the eleven anchors of a point, so some stay empty.
    Eliminates(static_cast<std::int32_t>(Race().HundredRaceData().Players.size()) - survivors);
    Race().GameWin();
    HundredRacePanel* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(driver->StepUntil([&] { return map->CurrentLevel() == 3; }, 60 * 8));
    ASSERT_EQ(map->Players().size(), 9u) << "the survivors stand on the point";
    EXPECT_EQ(ViewsOn(3), 9);
    driver->StepSeconds(0.8f);
    // The map has to be open still, or a sunk point could not be told from a closed map.
    ASSERT_TRUE(ActivityViewManager::HasView<HundredRacePanel>());
    EXPECT_FALSE(PointShown(2)) << "the point left behind sank";
}

TEST_F(HundredRaceMapTest, ALostStageDropsThePlayerWithTheRivalsAndShowsTheFailureHeader)
{
    struct Case {
        const char* name;
        std::int32_t eliminated;
        const char* after;
    };
    for (const Case& c : {Case{"five rivals", 5, "PLAYERS     94/100"}, Case{"no rival", 0, "PLAYERS     99/100"}}) {
        SCOPED_TRACE(c.name);
        // A new sign-up replaces the race lost in the row before with a full field, and
        // ClearStages(0) then sets the map's starting count to that field.
        Race().Joined();
        ClearStages(0);
        Eliminates(c.eliminated);
        // The manager keeps the player in its list after a loss, while the map's counter takes the
        // player off as well: 100 - 5 - 1 = 94, and 99 when no rival drops out.
        Race().GameLost();
        HundredRacePanel* map = OpenMap();
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(driver->IsActive(std::string(kMapTop) + "Top2"));
        EXPECT_FALSE(driver->IsActive(std::string(kMapTop) + "Top1"));
        std::string last;
        ASSERT_TRUE(driver->StepUntil(
            [&] {
                // The label disappears with the map, so its text is kept on each pass while the
                // map exists. What remains at the end is the final count.
                if (driver->Find(kMap) != nullptr) {
                    last = Players();
                }
                return !ActivityViewManager::HasView<HundredRacePanel>();
            },
            60 * 8))
            << "the map ends, also with no one else eliminated";
        EXPECT_EQ(last, c.after) << "the rivals and the player";
    }
}

TEST_F(HundredRaceMapTest, TheFinishCannotBeClosedWhileItPlaysAndOpensTheResultOverTheMap)
{
    // Six stages are cleared silently, so the seventh win is the one the map plays.
    ClearStages(6);
    Race().GameWin();
    ASSERT_EQ(Race().HundredRaceData().RaceState, HundredRaceState::Complete);
    HundredRacePanel* map = OpenMap();
    ASSERT_NE(map, nullptr);
    driver->StepSeconds(1.5f);
    ASSERT_TRUE(map->IsPlayingAnim());
    // Asked for in the middle of the animation. The two steps give a close time to take effect, so
    // a panel that is still there has refused it.
    map->Close();
    driver->Step(2);
    EXPECT_TRUE(ActivityViewManager::HasView<HundredRacePanel>()) << "no closing at stage 7 while it plays";
    ASSERT_TRUE(driver->StepUntil([] { return ActivityViewManager::HasView<HundredRaceResultPanel>(); }, 60 * 6));
    EXPECT_TRUE(ActivityViewManager::HasView<HundredRacePanel>()) << "the map stays under the result";
    EXPECT_EQ(map->CurrentLevel(), 7);
    // The dots' names count from 1, while the entries of progress->points count from 0.
    for (int dot = 1; dot <= 7; ++dot) {
        auto* image = driver->Find<engine::Image>(std::string(kMapTop) + "Progress/Dot" + std::to_string(dot));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetSprite()->name, "HundredRace_DotDone") << dot;
    }
}

TEST_F(HundredRaceMapTest, TheDotsShowClearedCurrentAndAheadAndTheFailedOne)
{
    HundredRacePanel* map = OpenMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        HundredRaceState state;
        std::int32_t progress;
        std::vector<const char*> looks;
    };
    const char* done = "HundredRace_DotDone";
    const char* now = "HundredRace_DotNow";
    const char* ahead = "HundredRace_DotAhead";
    const char* fail = "HundredRace_DotFail";
    // SetProgress also counts from 1: with 3, dots 1 and 2 are cleared, dot 3 is current or failed
    // depending on RaceState, and 4 to 7 lie ahead. In a completed race the dot at the given
    // number is cleared as well, so 7 shows no current one.
    for (const Case& c : {Case{HundredRaceState::Join, 3, {done, done, now, ahead, ahead, ahead, ahead}},
                          Case{HundredRaceState::Fail, 3, {done, done, fail, ahead, ahead, ahead, ahead}},
                          Case{HundredRaceState::Complete, 7, {done, done, done, done, done, done, done}}}) {
        Race().MutableData().RaceState = c.state;
        map->progress->SetProgress(c.progress);
        for (std::size_t i = 0; i < c.looks.size(); ++i) {
            EXPECT_EQ(map->progress->points[i]->GetSprite()->name, c.looks[i]) << c.progress << " dot " << i + 1;
        }
    }
}

TEST_F(HundredRaceMapTest, TheResultSharesThePotIgnoresTapsWhilePlayingAndPaysOnce)
{
    struct Case {
        std::size_t finishers;
        const char* coins;
        const char* tip;
    };
    for (const Case& c : {Case{13, "769", "with 12 other winners!"}, Case{1, "10000", "with 0 other winners!"}}) {
        SCOPED_TRACE(c.finishers);
        // Each row needs a race of its own, because the award of the row before has already been
        // claimed.
        Race().Joined();
        ClearStages(7);
        // The draw leaves 10 to 19 finishers, so the list is cut, or filled with default entries,
        // to the wanted length. Only its size matters here: 10000 / 13 rounds down to 769, and a
        // single finisher takes the whole pot.
        Race().MutableData().Players.resize(c.finishers);
        Race().Save();
        SetCoins(0);
        HundredRaceResultPanel::ShowView(false, false);
        driver->Step(2);
        auto* result = driver->Find<HundredRaceResultPanel>(kResult);
        ASSERT_NE(result, nullptr);
        EXPECT_NE(driver->ReadLabel(std::string(kResult) + "/Frame/tf2/tipText").value_or("").find(c.tip),
                  std::string::npos);
        EXPECT_EQ(result->otherTfs.size(), c.finishers - 1);
        ASSERT_TRUE(driver->Tap(std::string(kResult) + "/Frame/Close"));
        EXPECT_EQ(UserData::m_nCoin(), 0) << "ignored during the entrance";
        // The tap above came too early and paid nothing. Taps count again once isPlayAni drops, so
        // the second one must wait for it.
        ASSERT_TRUE(driver->StepUntil([&] { return !result->isPlayAni; }, 60 * 15));
        EXPECT_EQ(driver->ReadLabel(std::string(kResult) + "/Frame/tf4/coinText"), c.coins);
        ASSERT_TRUE(driver->Tap(std::string(kResult) + "/Frame/Close"));
        EXPECT_EQ(std::to_string(UserData::m_nCoin()), c.coins) << "paid at the tap";
        EXPECT_TRUE(Race().HundredRaceData().FinalAwardGet);
        // The saved record already carries the claim while the coins still fly, so the payment
        // does not depend on the flight ending.
        HundredRaceData saved;
        ASSERT_TRUE(engine::FromJsonText(EncryptSet::GetString(HundredRaceManager::SaveKey, ""), saved));
        EXPECT_TRUE(saved.FinalAwardGet);
        // Called directly during the flight: a second claim must leave the balance as it is.
        result->OnClaim();
        EXPECT_EQ(std::to_string(UserData::m_nCoin()), c.coins) << "ignored during the flight";
        ASSERT_TRUE(driver->StepUntil([] { return !ActivityViewManager::HasView<HundredRaceResultPanel>(); }, 60 * 8));
        // The reward tip may outlast the result panel, so it is closed here to keep it out of the
        // next row.
        CommonHomeGetRewardTip::TryClose();
        driver->Step(2);
        EXPECT_FALSE(Race().CheekFetchFinalAward()) << "not offered again";
    }
}

TEST_F(HundredRaceMapTest, AMapThatCannotOpenLetsTheWinPanelsQueueGoOn)
{
    engine::assets::AssetPackages::Destroy();
    // Lowered first, so that a true value afterwards has to come from the failed ShowView.
    FightPopManager::Instance().IsCheckDialog = false;
    bool called = false;
    // No step follows, so the callback must run inside the call. If it did not, whatever waits for
    // the map to finish would be stuck behind a panel that never appeared.
    HundredRacePanel::ShowView([&called] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(FightPopManager::Instance().IsCheckDialog);
}

TEST_F(HundredRaceMapTest, ARacerThatSplashedIsGoneAndAPointWithoutALookPlaysNoIdle)
{
    HundredRacePanel* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->Players().empty());
    // The last view is a rival, as the player stands at the front. A Ref turns false once its
    // object is destroyed, where a plain pointer would be left dangling.
    engine::Ref<HundredRacePlayer> racer = map->Players().back();
    bool done = false;
    racer->PlayerWaterAnim([&done] { done = true; });
    ASSERT_TRUE(driver->StepUntil([&] { return done; }, 60 * 2));
    // The callback reports the end of the splash; one more step lets the destruction take effect.
    driver->Step(1);
    EXPECT_FALSE(racer) << "destroyed after its splash";

    // Built by hand and not taken from the map, so it has no skeleton and its AnimIndex stays 0.
    engine::GameObject& object = engine::GameObject::Create("point");
    auto& point = object.AddComponent<HundredRacePoint>();
    driver->Step(1);
    EXPECT_EQ(point.AnimIndex, 0);
    EXPECT_EQ(point.SpineNode, nullptr);
    bool sunk = false;
    // There is no animation to wait for, so the callback has to come within the call. A caller
    // waiting for the point to sink would otherwise stall.
    point.LandDown([&sunk] { sunk = true; });
    EXPECT_TRUE(sunk) << "without a skeleton the point sinks at once";
    EXPECT_FALSE(object.ActiveSelf());
    // The object was created outside the map, so closing the map would not remove it.
    engine::Destroy(object);
}

} // namespace hundred_map_test
