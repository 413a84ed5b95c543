/*
 * Builds the table of screens the walk goes through, each row with a name, the scene it needs, a
 * function that opens it, the objects to check, a way to leave it and a settling time. Small
 * builders make the common kinds of row, and staging functions fill the event managers with
 * running seasons before a panel is shown. The managers are shared by all rows, so what one row
 * stages is still there for later ones and the order of the table matters. The rest names the
 * checks and lists the findings the walk is to accept.
 */
#include "apps/antgame/WalkScreens.h"

#include "apps/antgame/OfferEventWalk.h"

#include "ant_view/box/BoxAreaView.h"
#include "ant_view/box/QueueItemView.h"
#include "ant_view/game/AntGameNode.h"
#include "ant_view/game/GameBuySpeedTimeDialog.h"
#include "ant_view/game/MechanicIntroTable.h"
#include "ant_view/game/MechanicUnlockPanel.h"
#include "debug/DebugView.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/testing/Driver.h"
#include "events/airship_race/AirshipRaceLauncherPanel.h"
#include "events/airship_race/AirshipRaceManager.h"
#include "events/airship_race/AirshipRacePanel.h"
#include "events/hundred_race/HundredRaceApply.h"
#include "events/hundred_race/HundredRaceManager.h"
#include "events/hundred_race/HundredRacePanel.h"
#include "events/hundred_race/HundredRaceResultPanel.h"
#include "events/pearl_rush/PearlRushButton.h"
#include "events/pearl_rush/PearlRushManager.h"
#include "events/pearl_rush/PearlRushPanel.h"
#include "events/sailing_race/SailingRaceLauncherPanel.h"
#include "events/sailing_race/SailingRaceManager.h"
#include "events/sailing_race/SailingRacePanel.h"
#include "events/solo_race/SoloRaceAnimationPanel.h"
#include "events/solo_race/SoloRacePanel.h"
#include "events/team_collect/TeamCollectApply.h"
#include "events/team_collect/TeamCollectManager.h"
#include "events/team_collect/TeamCollectPanel.h"
#include "foundation/ui_base/DialogBase.h"
#include "foundation/ui_root/UIManager.h"
#include "home/ActFreeCoin.h"
#include "home/DecorateViewUIPanel.h"
#include "home/GoldReserveGetTip.h"
#include "home/I18n.h"
#include "home/LevelChestUIPanel.h"
#include "home/LoadingAdUIPanel.h"
#include "home/MainUIPanel.h"
#include "home/MoreFlowerTip.h"
#include "home/NewSettingDialog.h"
#include "home/SceneCompleteReward.h"
#include "home/SetLanguage.h"
#include "home/SettingPlayerUIPanel.h"
#include "home/StarChestUIPanel.h"
#include "home/TaskDetailPanel.h"
#include "home/TaskOpenTipDialog.h"
#include "home/TaskRewardAniDialog.h"
#include "home/TaskRewardUIPanel.h"
#include "home/TipDialog.h"
#include "home/TurntableUIPanel.h"
#include "home/VoteUIPanel.h"
#include "progression_events/card_collection/CardCollectCompletePanel.h"
#include "progression_events/card_collection/CardCollectDetailPanel.h"
#include "progression_events/card_collection/CardCollectMainPanel.h"
#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/card_collection/CardCollectMedalTipPanel.h"
#include "progression_events/card_collection/CardCollectOpenPanel.h"
#include "progression_events/card_collection/CardCollectStarsPanel.h"
#include "progression_events/card_collection/CardThemeCompletePanel.h"
#include "progression_events/climbing_tower/ClimbingTowerMgr.h"
#include "progression_events/climbing_tower/ClimbingTowerPanel.h"
#include "progression_events/climbing_tower/ClimbingTowerPoster.h"
#include "progression_events/honour_pass/HonorPassBuyPannel.h"
#include "progression_events/honour_pass/HonorPassEndRewardPannel.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "progression_events/honour_pass/HonorPassPannel.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "progression_events/space_trip/SpaceTripPanel.h"
#include "progression_events/space_trip/SpaceTripRewardPanel.h"
#include "rewards/BuyWaitingUIPanel.h"
#include "rewards/CommomAdItemTip.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/CommomRewardPopTip2.h"
#include "rewards/CommonRewardTip.h"
#include "rewards/DailySignPanel.h"
#include "rewards/OpenBoxView.h"
#include "rewards/OpenChest.h"
#include "services/CommonDataManager.h"
#include "services/DateTools.h"
#include "services/UserData.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/ui/GameBuySkillPanel.h"
#include "shell/ui/GameQuitTipPanel.h"
#include "shell/ui/MoreLife.h"
#include "shell/ui/PropUnlockPanel.h"
#include "shop/DiscountGiftPanel.h"
#include "shop/GoldReserveTip.h"
#include "shop/GoldReserveUnlockTip.h"
#include "shop/LimitedTimePackManager.h"
#include "shop/LimitedTimePackView.h"
#include "shop/PickOneManager.h"
#include "shop/PickOneView.h"
#include "shop/PurchaseShop.h"
#include "shop/RemoveAdView.h"
#include "shop/WatchAdRemoveAdView.h"
#include "shop/WinningStreakManager.h"
#include "shop/WinningStreakViews.h"

namespace screen_walk {

namespace {

using engine::testing::Driver;

// Object paths for the rows whose screen is not a new object; such a row has to name what is to be
// checked.
constexpr const char* kHud = "UIManager/UIRootCanvas/Root/GameUIPanel";
constexpr const char* kScene = "AntGameNode";
constexpr const char* kHome = "UIManager/UIRootCanvas/Root/MainUIPanel";
constexpr const char* kBars = "UIManager/UIRootCanvas/Root/MainUI_FixedPage";

// The leave step of the level and home rows, whose screens must stay for the rows after them. It
// is not the same as the nullptr that the dialog rows pass, whose screens are destroyed after the
// check.
void Nothing(Driver&) {}

/// Plays the first move as the first level's guide asks (a tap on the head of the first column), so
/// that the level shows its ants on the way and the guide's mask is gone.
void PlayFirstMove(Driver& driver)
{
    // Each link from the scene object to the front item of column 0 is tested. If one is missing,
    // no tap is made, but the time below still passes and the row is checked as it stands.
    engine::GameObject* scene = driver.Find(kScene);
    AntGameNode* node = scene != nullptr ? scene->GetComponent<AntGameNode>() : nullptr;
    const BoxAreaView::ItemList* column =
        node != nullptr && node->BoxArea() != nullptr ? node->BoxArea()->TryGetColumnList(0) : nullptr;
    if (column != nullptr && !column->empty() && column->front()) {
        driver.Tap(column->front()->GetGameObject());
    }
    driver.StepSeconds(1.5f);
}

/// Closes the dialogs the arrival at home opened (the offer run and the home dialog queue), each as its
/// close button would, until none is left.
void CloseArrivalDialogs(Driver& driver)
{
    // Closing one dialog can let the queue open the next, so the root is searched again after each
    // round. The limit of 20 rounds, about 20 seconds of game time, keeps a queue that never runs
    // dry from holding up the walk.
    for (int round = 0; round < 20; ++round) {
        engine::GameObject* root = driver.Find("UIManager/UIRootCanvas/Root");
        // The dialogs are collected first and closed afterwards, because Close may change the
        // root's children while the loop is still going over them.
        std::vector<DialogBase*> open;
        for (engine::GameObject* screen : root != nullptr ? root->Children() : std::vector<engine::GameObject*>{}) {
            // Root children without a DialogBase, such as the home page itself, are left alone. A
            // dialog already being destroyed is not closed a second time and does not count as
            // open.
            if (DialogBase* dialog = screen->GetComponent<DialogBase>(); dialog != nullptr && !screen->IsDestroying()) {
                open.push_back(dialog);
            }
        }
        if (open.empty()) {
            return;
        }
        for (DialogBase* dialog : open) {
            dialog->Close();
        }
        // Gives the closing dialogs time to go and the queue time to bring up its next one before
        // the root is searched again.
        driver.StepSeconds(1.0f);
    }
}

/// A page of the home screen, shown through the pager.
WalkScreen Page(const char* name, int page)
{
    // A page is part of the home screen and no new object, so the row names the home panel and its
    // fixed bars as the objects to check.
    return {name,
            WalkScene::Home,
            [page](Driver&) {
                // Does nothing when the home panel does not exist; the lookup does not rest on a
                // pointer kept from an earlier row.
                if (MainUIPanel* home = MainUIPanel::Existing()) {
                    home->JumpToTargetPage(page);
                }
            },
            {kHome, kBars},
            [](Driver& driver) {
                // Goes back to page 2, the one page of 0 to 3 without a row of its own, and gives
                // the pager a second to arrive, so that the dialogs after it open over the same
                // page.
                if (MainUIPanel* home = MainUIPanel::Existing()) {
                    home->JumpToTargetPage(2);
                }
                driver.StepSeconds(1.0f);
            },
            1.5f};
}

/// A dialog of a level; the level goes on afterwards.
WalkScreen LevelDialog(const char* name, std::function<void()> open, float settle = 1.0f)
{
    // The opener is moved into the row's own function because the row outlives this call. The
    // empty object list has the walk look for new screens under the UI root, and the missing leave
    // step has it destroy them.
    return {name, WalkScene::Level, [open = std::move(open)](Driver&) { open(); }, {}, nullptr, settle};
}

/// The space trip shown, as after a pull of its configuration: a running season of five stages.
void ShowSpaceTrip()
{
    SpaceTripManager& trip = SpaceTripManager::Instance();
    // Stages the season only when the trip is not showing yet, so the second row that calls this
    // keeps the season of the first.
    if (!trip.IsShowIcon(false)) {
        SpaceTrip::SpaceTripConfig season;
        season.periods = 1;
        // The times are in seconds. A start one hour back makes the season run already; with the
        // end seven days after the start, 6 days and 23 hours are left.
        season.startTime = DateTools::GetTimestampOrServerTime_10() - 3600;
        season.endTime = season.startTime + 7 * 86400;
        season.openLevel = "0-10000";
        // The stages are numbered from 1 and their second value rises from 100 to 800. A reward
        // text holds pairs separated by ';', so "99991,200;10011,1" is two of them.
        season.stageConfigs = {{1, 100, "99991,100"},
                               {2, 200, "40000,5"},
                               {3, 300, "99991,200;10011,1"},
                               {4, 500, "99993,1800"},
                               {5, 800, "99991,500;10012,2;10013,2"}};
        trip.DataCheck(season);
    }
    // Stands outside the condition, so the asset version is checked for a season that was there
    // already as well as for the one staged here.
    trip.CheckHotUpdateAssetsVersion(trip.Config().hotUpdateAssetVersion);
}

/// The climbing tower shown, as after a pull of its configuration: floors 5, 10 and 20, the player joined
/// and on floor 3, the panel's introduction seen.
void ShowTower()
{
    ClimbingTowerMgr& tower = ClimbingTowerMgr::Instance();
    // As with the space trip, a tower that is showing already keeps its season and its record,
    // whatever floor that record is on.
    if (!tower.IsShowIcon(false)) {
        ClimbingTowerConfig season;
        season.activityId = 3;
        // One hour into a season of seven days, so it is neither about to start nor about to end
        // while the walk runs.
        season.startTime = DateTools::GetTimestampOrServerTime_10() - 3600;
        season.endTime = season.startTime + 7 * 86400;
        season.openLevel = "0-10000";
        season.version = "1";
        season.rewardList = {
            {5, 1, "99991,100"}, {10, 3, "99991,200;10011,1"}, {20, 11, "99991,500;99993,3600;10012,2"}};
        tower.DataCheck(season);
        // The record is filled in only after DataCheck has taken the season, and Save comes last
        // so that it covers all four fields. Floor 3 lies below the first rewarded floor, 5, and
        // curLevel and lastLevel are equal, so the record shows no climb still to be played.
        ClimbingTowerData& record = tower.Data();
        record.curLevel = 3;
        record.lastLevel = 3;
        record.isFirst = false;
        record.isJoined = true;
        tower.Save();
    }
    // The version is optional in the stored configuration; without one the check gets an empty
    // string and no missing value is read.
    tower.CheckHotUpdateAssetsVersion(tower.Data().config.version.value_or(""));
}

/// A dialog over home.
WalkScreen HomeDialog(const char* name, std::function<void()> open, float settle = 1.0f)
{
    // Differs from LevelDialog only in the scene: the walk has to be at home before the opener
    // runs.
    return {name, WalkScene::Home, [open = std::move(open)](Driver&) { open(); }, {}, nullptr, settle};
}

/// Standings of a group: the player ("me") at rank own among count players.
corvane::Modules::RespRaceData Standings(int count, int own, int top)
{
    corvane::Modules::RespRaceData data;
    // The list is optional in the response and has to be created before rows can be added through
    // it.
    data.rankList.emplace();
    for (int rank = 1; rank <= count; ++rank) {
        corvane::Modules::RankListItem row;
        // The id "me" must be the one the callers give to SetUserID, since it ties this row to the
        // player. If own lies outside 1 to count, no row is the player's.
        row.userId = rank == own ? "me" : "rival" + std::to_string(rank);
        row.nickName = rank == own ? "Mia" : "Rival " + std::to_string(rank);
        // Keeps the head ids between 0 and 16 however long the list is: rank 16 gives "16", rank
        // 17 gives "0" and rank 18 gives "1".
        row.headId = std::to_string(rank % 17);
        row.photoFrameId = "1";
        row.rank = rank;
        // Progress falls by one with each rank and stops at zero, so the list is in order as
        // built. With top 3 and five rows it runs 3, 2, 1, 0, 0; with top 60 rank 12 has 49 and
        // rank 50 has 11.
        row.progress = std::max(top - rank + 1, 0);
        data.rankList->push_back(row);
    }
    return data;
}

/// The three competitions running, the player in a group of each, with standings, as after a few wins.
void StageCompetitions()
{
    // One reading of the clock serves all three competitions, so they share the same start and
    // end. The function runs again before each competition row and writes the same state each
    // time.
    const std::int64_t now = DateTools::GetTimestampOrServerTime_10();
    // Set before the standings are handed over, whose own row carries the same id.
    CommonDataManager::Instance().SetUserID("me");
    SailingRaceManager& sailing = SailingRaceManager::Instance();
    // A reference into the manager: the assignments below change its live configuration directly,
    // without the DataCheck that the space trip and the tower go through.
    SailingRace::SailingRaceConfig& voyage = sailing.Config();
    voyage.activityId = 7;
    voyage.startTime = now - 3600;
    voyage.endTime = now + 7 * 86400;
    // The forbidden time is one day before the end and so still six days ahead; the race counts as
    // open to the player.
    voyage.forbiddenTime = voyage.endTime - 86400;
    voyage.openLevel = "0-10000";
    voyage.awards = {"99991,500;99993,3600", "99991,300", "99991,100"};
    voyage.raceLevelCount = 10;
    voyage.maxGetCount = 1;
    // Clears whatever an earlier row or the profile left, so that only the fields set below differ
    // from the defaults.
    sailing.PlayerData() = {};
    sailing.PlayerData().groupId = 41;
    sailing.PlayerData().level = "L1";
    sailing.PlayerData().progress = 4;
    // Five rows with the player second: the progress values run 6, 5, 4, 3, 2.
    sailing.SetNewSailingData(Standings(5, 2, 6));
    // Its screens come from the default asset package, opened at the boot.
    sailing.CheckHotUpdateAssetsVersion(voyage.hotUpdateAssetVersion);
    AirshipRaceManager& airship = AirshipRaceManager::Instance();
    AirshipRace::AirshipRaceConfig& race = airship.Config();
    race.activityId = 21;
    race.activityName = "AirshipRace";
    race.startTime = now - 3600;
    race.endTime = now + 7 * 86400;
    race.forbiddenTime = race.endTime - 86400;
    race.openLevel = "0-10000";
    // Each phase starts with its number, which phasesId refers to; the third value rises 3, 5, 7
    // from phase to phase, and the reward text is the last.
    race.phasesConfigs =
        std::vector<AirshipRace::AirshipRacePhasesConfigItem>{{1, 5, 3, std::string("99991,100")},
                                                              {2, 5, 5, std::string("99991,200;99993,1800")},
                                                              {3, 5, 7, std::string("99991,400")}};
    // Reset like the sailing data, then put into phase 1, the first entry of the list above.
    airship.PlayerData() = {};
    airship.PlayerData().phasesId = 1;
    airship.PlayerData().groupId = 41;
    airship.PlayerData().level = "L1";
    // Agrees with the standings below, where rank 2 under a top of 3 has 3 - 2 + 1 = 2. Change the
    // two together.
    airship.PlayerData().progress = 2;
    airship.SetNewSailingData(Standings(5, 2, 3));
    PearlRushManager& pearl = PearlRushManager::Instance();
    PearlRush::PearlRushConfig& rush = pearl.PearlRushConfig();
    rush.activityId = 11;
    rush.activityName = "PearlRush";
    rush.startTime = now - 3600;
    rush.endTime = now + 7 * 86400;
    rush.forbiddenTime = rush.endTime - 86400;
    // The walk's home is at level 21, just inside this range; a profile below 20 would fall
    // outside it.
    rush.openLevel = "20-10000";
    rush.awards = std::vector<std::string>{"1-1#99991,500;99993,3600", "99991,300", "3-10#99991,100"};
    // Works on the configuration it is given, so the award texts have to be in place before this
    // call.
    PearlRushManager::ParseRankAward(rush);
    pearl.PlayerDataPearlRush().groupId = 77;
    pearl.PlayerDataPearlRush().level = "20";
    pearl.PlayerDataPearlRush().score = 7;
    pearl.PlayerDataPearlRush().multiple = 6;
    // Fifty rows with the player at rank 12, far enough down to need scrolling. An entry in
    // Exemptions names the player's row by its position, 11 counted from zero, so a new rank here
    // needs a new path there.
    pearl.SetNewSailingData(Standings(50, 12, 60));
}

/// The team collection running, the player in a team of 30 with the standings drawn (the walk has no
/// game server to fetch them from).
WalkScreen TeamCollectScreen()
{
    // Written out rather than made by HomeDialog, because the opener needs the driver to step
    // frames between showing the panel and refreshing it. The settling time is 6.5 seconds, much
    // longer than a plain dialog's.
    return {"TeamCollect",
            WalkScene::Home,
            [](Driver& driver) {
                const std::int64_t now = DateTools::GetTimestampOrServerTime_10();
                CommonDataManager::Instance().SetUserID("me");
                TeamCollectManager& team = TeamCollectManager::Instance();
                TeamCollectConfig config;
                config.activityId = 41;
                config.activityName = "TeamCollect";
                config.startTime = now - 3600;
                config.endTime = now + 7 * 86400;
                config.forbiddenTime = config.endTime - 86400;
                config.openLevel = "0-10000";
                config.rankAwards = std::vector<std::string>{"99991,500;10012,1", "99991,300", "99991,100"};
                config.boxAwards = std::vector<TeamCollectBoxAwardData>{
                    {1, 100, "99991,50"}, {2, 300, "99991,100;10011,1"}, {3, 600, "99991,200;99993,1800"}};
                // The whole record is cleared first; done after the next line, it would wipe the
                // configuration again.
                team.TeamCollectData() = {};
                team.TeamCollectData().TeamCollectConfig = config;
                team.TeamCollectData().GroupId = 88;
                team.TeamCollectData().MyCollectionsCount = 12;
                team.TeamCollectData().LastTotalCount = 120;
                // The player is second of 30: rank 1 has 40, the player 39 and the last row 11.
                team.TeamCollectData().rankData = Standings(30, 2, 40);
                TeamCollectPanel::ShowView(false);
                // Two frames for the panel to come up before it is looked for by its path.
                driver.Step(2);
                if (auto* panel = driver.Find<TeamCollectPanel>("UIManager/UIRootCanvas/Root/TeamCollectPanel")) {
                    // Draws the panel again from the standings staged above. If the panel was not
                    // found this is skipped, and the walk checks what there is.
                    panel->RefreshView();
                }
            },
            {},
            nullptr,
            6.5f};
}

/// The hundred-player race running and the player past wins stages (the matchmaking's field drawn).
void StageHundredRace(std::int32_t wins)
{
    HundredRaceManager& race = HundredRaceManager::Instance();
    // The race is set up and joined once only. Later calls find the player in it and go on from
    // the stage reached, so the map row's three wins count towards the result row's seven.
    if (race.HundredRaceData().RaceState == HundredRaceState::NotJoin) {
        const std::int64_t now = DateTools::GetTimestampOrServerTime_10();
        HundredRaceConfig config;
        config.activityId = 51;
        config.startTime = now - 3600;
        config.endTime = now + 7 * 86400;
        config.forbiddenTime = config.endTime - 86400;
        config.openLevel = "0-10000";
        // Seven stages in all, so StageHundredRace(7) stands for a race won to the end.
        config.maxLevelCount = 7;
        config.maxPlayerCount = 100;
        config.successCount = "10,20";
        config.applyInterval = 3600;
        // The configuration has to be accepted before Joined can put the player into the race.
        race.DataCheck(config);
        race.Joined();
    }
    // Wins are added one at a time until the count is reached, and the loop also ends when
    // IsStageFinish says no. Nothing takes wins back, so calls must ask for rising numbers: 3
    // first, then 7 adds four more.
    while (race.HundredRaceData().MyCurrentLevel < wins && race.IsStageFinish()) {
        race.GameWin();
    }
    // Without a pending animation, and with the last level and player count brought up to the
    // present ones, the panel has no change to play and opens on the state as it stands.
    race.NeedPlayAnim = false;
    race.LastLevel = race.HundredRaceData().MyCurrentLevel;
    race.LastPlayerCount = static_cast<std::int32_t>(race.HundredRaceData().Players.size());
}

/// A screen of the competitions over home, with both of them staged first.
WalkScreen CompetitionDialog(const char* name, std::function<void()> open, float settle = 1.5f)
{
    // Like HomeDialog, but stages the competitions inside the opener. That happens when the row is
    // reached and not when the table is built, so the times count from that moment and changes
    // made by the row before are overwritten.
    return {name,
            WalkScene::Home,
            [open = std::move(open)](Driver&) {
                StageCompetitions();
                open();
            },
            {},
            nullptr,
            settle};
}

/// The built-in test season, running now, with a few levels reached and the rewards of two waiting.
void SeedPassSeason(bool running)
{
    HonorPassConfig season;
    // If the built-in text does not parse, nothing is set and the manager keeps the season it had.
    if (!engine::FromJsonText(HonorPassConfig::GetJson(), season)) {
        return;
    }
    const std::int64_t now = DateTools::GetTimestampOrServerTime_10();
    season.openLevel = "0-10000";
    season.startTime = now - 3600;
    // A running season has three days left. Otherwise it ended a minute ago after starting an hour
    // ago, so it has been open and is over, which is the state the end reward row shows.
    season.endTime = running ? now + 3 * 86400 : now - 60;
    season.myLevel = 3;
    season.myExp = 1;
    // Marks the first pass award of the levels at index 0 and 1 as taken. The built-in season must
    // therefore have at least two levels, each with a pass award.
    for (std::int32_t level = 0; level < 2; ++level) {
        season.LevelAt(level)->passAwards[0].isGet = true;
    }
    // Handed over only when complete. Each call replaces the season before it, so the running and
    // the ended one cannot stand side by side.
    HonorPassManager::Instance().SetConfig(season);
}

/// The timed offers as the sample remote configuration has them, in memory only, when none is stored.
void SampleOffers()
{
    // A reference to the manager's live configuration, so the sample reaches the view without
    // being stored. Each of the three offers is tested on its own: one that has its periods
    // already keeps all its values, and a second call changes nothing.
    LimitedTimePackConfig& pack = LimitedTimePackManager::Instance().Config();
    if (!pack.PeriodsIsNotNull()) {
        pack.periods = 5;
        pack.productPrice = "$4.99";
        pack.bigRewards = "99991,1000;10011,2;10012,1";
        pack.smallRewards = "99991,500;20001,1;99993,3600";
        // Ends a day from now, so the offer cannot run out during the walk.
        pack.endTime = DateTools::GetTimestampOrServerTime_10() + 86400;
    }
    PickOneConfig& pick = PickOneManager::Instance().PickOneConfig();
    if (!pick.PeriodsIsNotNull()) {
        pick.periods = 3;
        pick.allPack.price = "$5.99";
        // Each pack has an id, its rewards and its own price; the price for all of them together
        // is set apart, above.
        pick.packs = {{"a", "99991,300;10011,1", "$1.99"}, {"b", "99991,600;10012,1;99993,1800", "$2.99"}};
        pick.endTime = DateTools::GetTimestampOrServerTime_10() + 86400;
    }
    WinningStreakConfig& streak = WinningStreakManager::Instance().Config();
    if (!streak.PeriodsIsNotNull()) {
        streak.periods = 1;
        streak.openLevel = "0-99999";
        streak.endTime = DateTools::GetTimestampOrServerTime_10() + 86400;
        // Lies between the 2 of level 1 and the 4 of level 2 in the list below, so the streak
        // stands part of the way along.
        streak.exp = 3;
        streak.levels = {{0, 0, ""}, {1, 2, "30011,1;30012,1"}, {2, 4, "30011,2;30012,1"}, {3, 6, "30011,2;30012,2"}};
    }
}

} // namespace

const char* CheckName(Check check)
{
    // There is no default case, so compilers that check enum switches can point out a check that
    // has no name here. The "?" below is for a value outside the enum.
    switch (check) {
    case Check::Picture: return "picture";
    case Check::Untranslated: return "untranslated";
    case Check::MissingText: return "missing text";
    case Check::Overflow: return "overflow";
    case Check::Overlap: return "overlap";
    case Check::Contrast: return "contrast";
    case Check::LoggedError: return "logged error";
    case Check::BrokenWord: return "broken word";
    }
    return "?";
}

// A dialog joins the walk with one row: its name and how the game opens it. The walk checks the new
// screens it finds under the UI root afterwards and destroys them again; a screen that is not a new
// object (a page, the level itself) names the objects it checks and how it is left.
const std::vector<WalkScreen>& WalkScreens()
{
    // Built on the first call and kept for the run; the openers inside run only when the walk
    // reaches their rows. Level rows stand first, home rows after them. A name need not be unique:
    // "RefillLives" occurs in both scenes, so a row is told apart by scene and name together.
    static const std::vector<WalkScreen> screens = {
        // Over the first level.
        {"Level", WalkScene::Level, PlayFirstMove, {kHud, kScene}, Nothing, 0.5f},
        LevelDialog("Loading", [] { UIManager::Instance().LoadUi("UIManager/LoadingUIPanel"); }),
        LevelDialog("Pause", [] { GameRuntimeManager::Instance().ShowLevelPause(); }),
        LevelDialog("RetryWarning", [] { GameRuntimeManager::Instance().ShowRetryTip(); }),
        LevelDialog("QuitWarning", [] { UIManager::Instance().ShowUI<GameQuitTipPanel>("GameUI/GameQuitTipPanel"); }),
        LevelDialog("BuyProp",
                    [] {
                        // The skill can be set only on the panel that ShowUI returns; without one
                        // the step is skipped and the row has no new screen to show.
                        if (auto* panel = UIManager::Instance().ShowUI<GameBuySkillPanel>("GameUI/GameBuySkillPanel")) {
                            panel->SetSkillId(10011);
                        }
                    }),
        LevelDialog("PropUnlocked",
                    [] {
                        if (auto* panel = UIManager::Instance().ShowUI<PropUnlockPanel>("GameUI/PropUnlockPanel")) {
                            panel->SetSkillId(10012);
                        }
                    }),
        LevelDialog("BuySpeedTime", [] { GameBuySpeedTimeDialog::ShowView(nullptr); }),
        LevelDialog("MechanicIntro",
                    [] {
                        // Follows the same order as the two skill panels: first show the panel,
                        // then tell it which mechanic to present.
                        if (auto* panel =
                                UIManager::Instance().ShowUI<MechanicUnlockPanel>(MechanicUnlockPanel::kTemplatePath)) {
                            panel->SetMechanic(MechanicIntroKind::Pipe);
                        }
                    }),
        LevelDialog("RefillLives", [] { MoreLife::ShowView(nullptr, true); }),
        LevelDialog("LevelLost", [] { GameRuntimeManager::Instance().ShowLevelRevive(FailType::StepOut); }),
        LevelDialog("LevelFailed", [] { GameRuntimeManager::Instance().ShowLevelFail(); }),
        LevelDialog(
            "LevelWon", [] { GameRuntimeManager::Instance().ShowLevelSuccess(); }, 2.0f),

        // Over home, at level 21.
        {"Home", WalkScene::Home, CloseArrivalDialogs, {kHome, kBars}, Nothing, 0.5f},
        Page("Shop", 0),
        Page("Areas", 1),
        Page("Ranks", 3),
        // guide: walk
        HomeDialog("Settings", [] { NewSettingDialog::ShowView(); }),
        HomeDialog("Language", [] { SetLanguage::ShowView(); }),
        HomeDialog("Profile", [] { SettingPlayerUIPanel::ShowView(); }),
        // guide: end
        HomeDialog("LuckyWheel", [] { TurntableUIPanel::Instance().ShowTurntableUIPanel(); }),
        HomeDialog("RateUs", [] { VoteUIPanel::ShowView(nullptr); }),
        HomeDialog("FreeCoins", [] { ActFreeCoin::ShowView(5, false); }),
        HomeDialog("CoinReserve", [] { GoldReserveGetTip::ShowView(false); }),
        HomeDialog("Tip", [] { TipDialog::ShowView(I18n::GetValue("Star_PopTip")); }),
        HomeDialog("WinningStreakQuit", [] { UIManager::Instance().LoadUi(WinningStreakQuit::kPath); }),
        HomeDialog("WinningStreakTip", [] { UIManager::Instance().LoadUi(WinningStreakTip::kPath); }),
        HomeDialog("RefillLives", [] { MoreLife::ShowView(nullptr, false); }),
        HomeDialog("VideoWait", [] { LoadingAdUIPanel::Instance().ShowLoadingUIPanel(nullptr, nullptr, "Walk"); }),
        HomeDialog("DailySignIn", [] { DailySignPanel::ShowView(false); }),
        HomeDialog("Chest", [] { OpenChest::ShowView({{99991, 100}, {10011, 1}}, false, "1", false); }),
        HomeDialog(
            "OpenBox", [] { OpenBoxView::ShowView(BoxType::Star, {{99991, 100}}, {}); }, 2.0f),
        HomeDialog("RewardList", [] { CommomRewardPopTip::ShowRewardPopUIPanel({{99991, 100}, {10011, 1}}, "t"); }),
        HomeDialog("RewardList2", [] { CommomRewardPopTip2::ShowRewardPopUIPanel({{99994, 2}}, "t"); }),
        HomeDialog("GiftBox", [] { CommonRewardTip::Instance().ShowRewardSpine(engine::Vector3(0, 0, 0), nullptr); }),
        HomeDialog("AdItemTip", [] { CommomAdItemTip::Instance(); }),
        HomeDialog("Waiting", [] { BuyWaitingUIPanel::Instance().ShowBuyWaittingUIPanel(); }),
        HomeDialog("LevelChest", [] { LevelChestUIPanel::ShowView(1, 2); }),
        HomeDialog("StarChest", [] { StarChestUIPanel::ShowView(1, 2); }),
        HomeDialog("MoreFlowers", [] { MoreFlowerTip::ShowView(); }),
        HomeDialog(
            "AreaComplete", [] { SceneCompleteReward::ShowView("99991|100#99994|2"); }, 1.5f),
        HomeDialog("AreaView", [] { DecorateViewUIPanel::Instance().ShowDecorateView(1); }),
        HomeDialog("TaskDetail", [] { TaskDetailPanel::ShowTaskDetail(); }),
        HomeDialog("TaskExplained",
                   [] { TaskOpenTipDialog::ShowTaskOpenTipDialog({}, false, TaskOpenTipDialog::kPageDetail); }),
        HomeDialog("TaskReward", [] { TaskRewardUIPanel::ShowView("99991:100#10011:1"); }),
        HomeDialog("TaskGain", [] { TaskRewardAniDialog::Instance(); }),
        HomeDialog("GiftPack", OpenGiftPackForWalk, 1.5f),
        HomeDialog("ThreeBoxes", OpenThreeBoxesForWalk),
        HomeDialog("GiftChain", OpenGiftChainForWalk),
        HomeDialog("GiftChainVertical", OpenVerticalChainForWalk),
        HomeDialog("ExchangeStore", OpenExchangeStoreForWalk),
        HomeDialog("EndlessChain", OpenEndlessChainForWalk),
        HomeDialog(
            "LimitedTimePack",
            [] {
                // Has to come before the view, which would otherwise open without an offer on a
                // profile that has none stored.
                SampleOffers();
                LimitedTimePackView::ShowView();
            },
            2.0f),
        HomeDialog(
            "DiscountGift", [] { DiscountGiftPanel::ShowView(); }, 2.5f),
        HomeDialog("PickOne",
                   [] {
                       // Fills all three offers, not just this one; where the row before has done
                       // so already, it changes nothing.
                       SampleOffers();
                       PickOneView::ShowView();
                   }),
        HomeDialog("WinningStreak",
                   [] {
                       SampleOffers();
                       WinningStreakView::ShowView();
                   }),
        HomeDialog("ShopDialog", [] { PurchaseShop::ShowView(nullptr); }),
        // The home sequence of a profile past level ten has opened this offer already; the walk checks
        // that one (and destroys it afterwards).
        WalkScreen{"RemoveAds",
                   WalkScene::Home,
                   [](Driver&) { RemoveAdView::ShowView(); },
                   {"UIManager/UIRootCanvas/Root/RemoveAdView"},
                   nullptr,
                   1.0f},
        HomeDialog("WatchAdRemoveAds",
                   [] {
                       // Loaded by path, so the view component has to be fetched and started by
                       // hand. A failed load or an object without the component leaves out the
                       // Show call.
                       engine::GameObject* offer = UIManager::Instance().LoadUi(WatchAdRemoveAdView::kPath);
                       if (auto* view = offer != nullptr ? offer->GetComponent<WatchAdRemoveAdView>() : nullptr) {
                           view->Show(nullptr);
                       }
                   }),
        HomeDialog("CoinReserveFull", [] { GoldReserveTip::ShowView(false, 0); }),
        HomeDialog("CoinReserveUnlock", [] { GoldReserveUnlockTip::ShowView(false); }),
        // The card collection's screens (its asset package is open from the boot).
        HomeDialog("CardCollection", [] { CardCollectMainPanel::ShowView(); }),
        HomeDialog("CardTheme", [] { CardCollectDetailPanel::ShowView(1); }),
        HomeDialog("CardStars", [] { CardCollectStarsPanel::ShowView(); }),
        HomeDialog("CardBadgeTip", [] { CardCollectMedalTipPanel::ShowView(); }),
        HomeDialog("CardThemeComplete",
                   [] {
                       // The panel is about a theme whose completion is still to be shown, so
                       // theme 1 is put on the waiting list first. The assignment replaces
                       // whatever was waiting there.
                       CardCollectManager::Instance().PlayerData().waitCompleteThemeList = {1};
                       CardThemeCompletePanel::ShowView();
                   }),
        HomeDialog("CardCollectionComplete", [] { CardCollectCompletePanel::ShowView(); }),
        HomeDialog(
            "CardBag",
            [] {
                // The bag is given to the player before it is opened, so that there is one to
                // open; both calls must name the same item id.
                UserData::bAddItem(500002, 1, false);
                CardCollectOpenPanel::ShowView(500002, engine::Vector3{}, nullptr);
            },
            2.0f),
        HomeDialog("SoloRace", [] { SoloRacePanel::ShowView(); }),
        HomeDialog("SoloRaceScore", [] { SoloRaceAnimationPanel::ShowView(); }),
        HomeDialog("TeamCollectApply", [] { TeamCollectApply::ShowView(); }),
        HomeDialog("HundredRaceApply", [] { HundredRaceApply::ShowView(); }),
        HomeDialog(
            "HundredRaceFind", [] { HundredRaceFindPanel::ShowView(false, false); }, 6.0f),
        TeamCollectScreen(),
        HomeDialog("HundredRaceMap",
                   [] {
                       // Three of seven stages won, so the map shows a race under way. This row
                       // must stay before the result row, because wins are not taken back.
                       StageHundredRace(3);
                       HundredRacePanel::ShowView(nullptr);
                   }),
        HomeDialog(
            "HundredRaceResult",
            [] {
                // Goes on from the three wins of the map row with four more, up to the full seven.
                // The result is checked only after 12 seconds, the longest settling time in the
                // table.
                StageHundredRace(7);
                HundredRaceResultPanel::ShowView(false, false);
            },
            12.0f),
        HomeDialog(
            "SpaceTrip",
            [] {
                // The season must be in the manager before the panel opens.
                ShowSpaceTrip();
                SpaceTripPanel::ShowView();
            },
            1.5f),
        HomeDialog("SpaceTripRewards",
                   [] {
                       // Staged here as well, so the row does not depend on the one before it; if
                       // that one ran, its season is kept.
                       ShowSpaceTrip();
                       SpaceTripRewardPanel::ShowView();
                   }),
        HomeDialog(
            "ClimbingTower",
            [] {
                // Puts the player on floor 3 with the introduction seen, so that the panel opens
                // on the tower itself.
                ShowTower();
                ClimbingTowerPanel::ShowView();
            },
            1.5f),
        HomeDialog("ClimbingTowerPoster",
                   [] {
                       // Repeats the staging for the same reason as the space trip's rewards, and
                       // the record saved by the row before stays as it is.
                       ShowTower();
                       ClimbingTowerPoster::ShowView();
                   }),
        // The developer panel, its commands open; it lives beside the screen container and is only hidden.
        {"DebugPanel",
         WalkScene::Home,
         [](Driver&) {
             // ShowView brings up the panel and ToggleView opens its commands. The instance is
             // tested in between, since without one there is nothing to toggle.
             DebugView::ShowView();
             if (DebugView::mInstance) {
                 DebugView::mInstance->ToggleView();
             }
         },
         {"UIManager/UIRootCanvas/DebugView"},
         [](Driver& driver) {
             // The panel does not lie under the UI root that is searched for new screens, so it
             // has to be put away here or it would cover the rows that follow. The single step
             // lets the hiding take effect.
             DebugView::HideView();
             driver.Step(1);
         },
         1.0f},
        HomeDialog("HonorPass",
                   [] {
                       // Puts in a season with three days left; the purchase row after this one
                       // stages nothing itself and relies on it.
                       SeedPassSeason(true);
                       HonorPassPannel::ShowView(false);
                   }),
        HomeDialog("HonorPassBuy", [] { HonorPassBuyPannel::ShowView(); }),
        HomeDialog("HonorPassEnd",
                   [] {
                       // Replaces the running season with one that has just ended, so this row has
                       // to come after the two that need the pass open.
                       SeedPassSeason(false);
                       HonorPassEndRewardPannel::ShowView();
                   }),
        // Staged last: they leave the competitions running.
        CompetitionDialog(
            "SailingRace", [] { SailingRacePanel::ShowView(false, false, false); }, 2.5f),
        CompetitionDialog("SailingRaceLauncher", [] { SailingRaceLauncherPanel::ShowView(false); }),
        CompetitionDialog(
            "AirshipRace", [] { AirshipRacePanel::ShowView(false, false, false); }, 2.5f),
        CompetitionDialog("AirshipRaceLauncher", [] { AirshipRaceLauncherPanel::ShowView(false); }),
        CompetitionDialog("AirshipRaceStandings",
                          [] { UIManager::Instance().LoadUi("UIManager/AirshipRace/SelectLevelAirshipRaceRanking"); }),
        CompetitionDialog("AirshipRaceBadge",
                          [] { UIManager::Instance().LoadUi("UIManager/AirshipRace/AirshipRaceStatus"); }),
        CompetitionDialog(
            "PearlRush", [] { PearlRushPanel::ShowView(); }, 2.0f),
        CompetitionDialog("PearlRushLauncher", [] { PearlRushLauncherPanel::ShowView(); }),
        CompetitionDialog("PearlRushBadge",
                          [] { UIManager::Instance().LoadUi("UIManager/PearlRush/BottomPearlRush"); }),
    };
    return screens;
}

const std::vector<Exemption>& Exemptions()
{
    // The entries give pieces of object paths, not whole ones: several begin with "/", and
    // "ountDown" leaves out its first letter so that either case of it fits. Keep a piece long
    // enough not to cover objects it was not meant for. The "Content/11" entry is the player's row
    // at rank 12 as staged by StageCompetitions, counted from zero. The contrast limit of 0.14
    // lies just above the 0.135 its reason names, so a change of that dimming needs a new limit
    // here.
    static const std::vector<Exemption> exemptions = {
        {Check::Contrast, "/Model/AntNumber", 0.14f,
         "a box behind the head of its column shows its count dimmed to 0.135 (the box styles' number alpha)"},
        {Check::Overlap, "/DecorationUIPanel/DecorateArea/DecoratePics/", 1.0f,
         "the decoration screen's parts behind the home pager take taps only while the areas page edits them"},
        {Check::MissingText, "/ImgPic/TxtName", 1.0f,
         "the player's own name, stored as the English default until the player names themself"},
        {Check::MissingText, "/AirshipRacePlayerInfo/Txt_Name", 1.0f,
         "the player's own name on the airship lane, the English default until the player names themself"},
        {Check::MissingText, "PearlRushPanel/Frame/Sc_ContentRect/Viewport/Content/11/Text_UserName", 1.0f,
         "the player's own name in the pearl rush's list, the English default until the player names themself"},
        {Check::Untranslated, "/InputArea/InputField/Placeholder", 1.0f,
         "the profile's name field shows the player's own name"},
        {Check::Untranslated, "GameUIPanel/btn_speed2x/Text", 1.0f, "an amount (\"x2\", double speed), no word"},
        {Check::MissingText, "ountDown/label time", 1.0f,
         "a run-out event countdown shows the event clock's own \"End\" (also an English text of the debug panel)"},
        {Check::Untranslated, "GoldReserveUnlockTip/Frame/buyBtn/buyNum", 1.0f,
         "\"OK\" is the same word in German, French and Portuguese"},
    };
    return exemptions;
}

// What the walk still finds until the work that mends it lands; take a row off with its fix (the walk
// fails on a row that no longer occurs).
const std::vector<KnownFailure>& KnownFailures()
{
    // Empty means that no finding is expected at present, so whatever the walk finds beyond the
    // exemptions counts as new.
    static const std::vector<KnownFailure> known = {};
    return known;
}

} // namespace screen_walk
