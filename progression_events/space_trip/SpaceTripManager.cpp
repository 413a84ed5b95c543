/*
 * Holds the event's rules and its one saved record. Server configurations come in through
 * RefreshConfig and DataCheck, won levels add balls through GameWin, and landed shots turn into
 * stage progress and rewards through AwardTokens. These paths change the record in memory and then
 * call Save, which writes it whole. IsShowIcon decides from the same record whether the event is
 * visible, and GameWin pays nothing while it is not.
 */
#include "progression_events/space_trip/SpaceTripManager.h"

#include "events/SavedRecord.h"

#include "ads_analytics/analytics/EventLogger.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/FlatTextError.h"
#include "foundation/tools/StringTools.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"

#include <any>
#include <string>
#include <vector>

using SpaceTrip::PlayerDataSpaceTrip;
using SpaceTrip::SpaceTripConfig;

void SpaceTripManager::OnInit()
{
    HotUpdateAssetsAbstractSingleton<SpaceTripManager>::OnInit();
    Load();
}

void SpaceTripManager::Load()
{
    _spaceTripData = LoadSavedRecord<SpaceTrip::SpaceTripData>("SpaceTrip", SaveKey, BadSaveKey);
}

// Serialising first creates an empty configuration and a fresh progress where there are none, so
// the written text has both.
void SpaceTripManager::WriteNow() { EncryptSet::SetString(SaveKey, engine::ToJsonText(_spaceTripData)); }

void SpaceTripManager::Save()
{
    // When Defer declines, the write happens here. Inside a transaction such as the one in
    // AwardTokens it is put off, so that the progress is stored together with the rewards.
    if (!engine::PrefsTransaction::Defer(this, [this] { WriteNow(); })) {
        WriteNow();
    }
}

void SpaceTripManager::RefreshConfig(const std::string& json)
{
    // Parsed into a separate object, so that a text failing halfway cannot leave the stored season
    // half changed.
    SpaceTripConfig server;
    std::string error;
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning("[SpaceTrip] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

// Periods number the seasons. The same period refreshes the configuration and keeps the progress,
// a higher one may replace both, and a lower one changes nothing.
void SpaceTripManager::DataCheck(const SpaceTripConfig& server)
{
    SpaceTripConfig& stored = Config();
    if (stored.PeriodsIsNotNull()) {
        if (server.periods == stored.periods) {
            stored = server;
        } else if (server.periods > stored.periods) {
            const PlayerDataSpaceTrip& player = PlayerData();
            // A new season starts only when the old one has nothing left to play. With 3 balls
            // left and the season unfinished, the old one stays, and a later call tries again.
            if (player.ballCount <= 0 || player.isGetReward) {
                stored = server;
                _spaceTripData.playerDataSpaceTrip = PlayerDataSpaceTrip{};
            } else {
                // The old season shows as over while its balls are spent.
                stored.endTime = DateTools::GetTimestampOrServerTime_10() - 1000;
            }
        }
    } else if (server.IsOpen(0)) {
        // With no season stored, only one that is open now is taken.
        stored = server;
    }
    Save();
    if (IsShowIcon(false)) {
        CheckHotUpdateAssetsVersion(Config().hotUpdateAssetVersion);
    }
}

bool SpaceTripManager::IsShowIcon(bool checkHotUpdate) const
{
    if (checkHotUpdate && !HotUpdateIsReady) {
        return false;
    }
    const SpaceTripConfig& config = Config();
    if (!config.PeriodsIsNotNull()) {
        return false;
    }
    const PlayerDataSpaceTrip& player = PlayerData();
    if (player.isGetReward) {
        return false;
    }
    if (config.IsOpen(0)) {
        return true;
    }
    // An ended season stays visible while balls are left, so that they can still be shot.
    return player.ballCount > 0;
}

void SpaceTripManager::UpdateBallCount(std::int32_t value, bool sendNotification)
{
    if (sendNotification) {
        NotificationController::Instance().SendNotification(NotifyConst::SpaceTripBallCountChange,
                                                            std::vector<std::any>{value});
    }
    PlayerData().ballCount += value;
    Save();
}

// Sets both things DataCheck looks at, so the next higher period can replace this season at once.
void SpaceTripManager::SetCurrentPeriodsIsGet()
{
    PlayerDataSpaceTrip& player = PlayerData();
    player.isGetReward = true;
    player.ballCount = 0;
    Save();
}

void SpaceTripManager::MultiplyUp(std::int32_t multiple)
{
    switch (multiple) {
    case 1: SetMultiple(2, true); break;
    case 2: SetMultiple(4, true); break;
    case 4: SetMultiple(6, true); break;
    case 6: SetMultiple(10, true); break;
    // At the top nothing changes on the ladder, but the notification still goes out.
    case 10: SetMultiple(10, false); break;
    default: break;
    }
}

void SpaceTripManager::SetMultiple(std::int32_t target, bool isSave)
{
    PlayerDataSpaceTrip& player = PlayerData();
    // Read before the overwrite, because receivers are given both the old and the new multiplier.
    const std::int32_t previous = player.multiple;
    player.multiple = target;
    NotificationController::Instance().SendNotification(NotifyConst::SpaceTripMultipleChange,
                                                        std::vector<std::any>{isSave, previous, target});
    if (isSave) {
        Save();
    }
}

void SpaceTripManager::GameWin()
{
    if (!IsShowIcon(true)) {
        return;
    }
    // The multiplier kept at level entry decides both the pay and the next step, whatever the
    // current one is. Entering at 4 pays 4 balls and moves to 6; if none was kept it is 0, which
    // pays nothing and leaves the ladder alone.
    const std::int32_t multiple = _enterGameMultiple;
    UpdateBallCount(multiple, false);
    MultiplyUp(multiple);
}

SpaceTripAward SpaceTripManager::AwardTokens(std::int32_t tokens)
{
    SpaceTripAward award;
    PlayerDataSpaceTrip& player = PlayerData();
    const SpaceTripConfig& config = Config();
    // A finished season takes nothing more (a shot can still land after the last stage paid).
    if (tokens <= 0 || player.isGetReward || config.Stage(player.curlevel) == nullptr) {
        return award;
    }
    award.tokens = tokens;
    // The progress and the rewards it earns are one commit: a kill mid-animation loses neither.
    engine::PrefsTransaction grant;
    std::int32_t left = tokens;
    while (left > 0) {
        const std::int32_t need = config.Stage(player.curlevel)->needExp;
        // Exactly enough tokens complete a stage. With needs of 10 and 20, stage 1 at 4 and 25
        // tokens: 6 finish stage 1, and the remaining 19 stay in stage 2. With 26 tokens, stage 2
        // is completed as well and the season finishes.
        if (left < need - player.curExp) {
            player.curExp += left;
            break;
        }
        left -= need - player.curExp;
        award.completedStages.push_back(player.curlevel);
        ++player.curlevel;
        player.curExp = 0;
        if (player.curlevel > config.StageCount()) {
            player.isGetReward = true;
            // Must leave the loop here: past the last stage, Stage would return null at the next
            // turn.
            break;
        }
    }
    for (const std::int32_t stage : award.completedStages) {
        GrantStage(stage);
    }
    Save();
    return award;
}

void SpaceTripManager::GrantStage(std::int32_t stage)
{
    const SpaceTrip::StageConfig* config = Config().Stage(stage);
    if (config == nullptr) {
        return;
    }
    try {
        const ItemCountMap rewards =
            StringTools::getMapFromString<std::int32_t, std::int32_t>(config->rewards, ',', ';');
        UserData::AddItemNotBroad(rewards, false);
    } catch (const FlatTextError& e) {
        // Unreadable rewards are only logged, so the event below is still sent and the caller goes
        // on with the next stage.
        engine::Log::Warning("[SpaceTrip] the rewards of stage " + std::to_string(stage) + " do not read: " + e.what());
    }
    // Logs the stage reached, not the one completed: finishing stage 1 sends "2".
    EventLogger::Instance().LogEvent(kStageEvent, std::to_string(stage + 1));
}
