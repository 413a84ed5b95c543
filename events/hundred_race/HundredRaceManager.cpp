/*
 * Keeps one race in a save record and moves it from sign-up through the stages to failure,
 * departure or the claimed pot. A server configuration goes through RefreshConfig to DataCheck,
 * which stores it and has CreatePlayers draw the field and the elimination plan. EnterTurn raises
 * a saved flag when a level starts; GameWin or GameLost lowers it and, while the race runs,
 * removes the rivals planned for that stage and saves the new state. FailedPlayers, LastLevel,
 * LastPlayerCount and NeedPlayAnim live in memory alone and tell the map what to animate.
 */
#include "events/hundred_race/HundredRaceManager.h"

#include "events/SavedRecord.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/tools/StringUtil.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

constexpr const char* kTag = "HundredRace";

/// "a,b" of two decimal integers; none otherwise.
std::optional<std::pair<std::int32_t, std::int32_t>> SuccessRange(const std::optional<std::string>& text)
{
    if (!text) {
        return std::nullopt;
    }
    const std::size_t comma = text->find(',');
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    // A part counts only when from_chars consumes all of it, so an empty part, a leading blank or
    // trailing text gives none. "20,31" yields 20 and 31, while "20,31,5" fails because the text
    // after the first comma is "31,5".
    auto number = [](std::string_view part) -> std::optional<std::int32_t> {
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
            return std::nullopt;
        }
        return value;
    };
    const std::string_view all = *text;
    const auto a = number(all.substr(0, comma));
    const auto b = number(all.substr(comma + 1));
    if (!a || !b) {
        return std::nullopt;
    }
    return std::make_pair(*a, *b);
}

} // namespace

// GameLost needs the loaded record and sets NeedPlayAnim itself, so it comes last. LastLevel
// starts at the saved level: a jump not shown before the app ended is not replayed, and a
// completed race with an unclaimed pot goes straight to its result.
void HundredRaceManager::OnInit()
{
    HotUpdateAssetsAbstractSingleton::OnInit();
    PackagePath = PackageFolder;
    Load();
    LastLevel = _hundredRaceData.MyCurrentLevel;
    NeedPlayAnim = CheekFetchFinalAward();
    if (IsEnterTurn() == 1) {
        GameLost();
    }
}

void HundredRaceManager::Load()
{
    _hundredRaceData = LoadSavedRecord<::HundredRaceData>(kTag, SaveKey, BadSaveKey);
    // The empty configuration has maxLevelCount 0 and so fails ConfigProblem, which keeps
    // CreatePlayers from drawing a field before a real one arrives.
    if (!_hundredRaceData.HundredRaceConfig) {
        _hundredRaceData.HundredRaceConfig.emplace();
    }
}

void HundredRaceManager::Save() { EncryptSet::SetString(SaveKey, engine::ToJsonText(_hundredRaceData)); }

const ::HundredRaceConfig& HundredRaceManager::HundredRaceConfig() const
{
    // Static, so that the returned reference stays valid after the call. Otherwise the reference
    // points into the record and must not be held across a reset of it.
    static const ::HundredRaceConfig kNone;
    return _hundredRaceData.HundredRaceConfig ? *_hundredRaceData.HundredRaceConfig : kNone;
}

bool HundredRaceManager::IsOpen() const { return HundredRaceConfig().IsOpen(0); }

bool HundredRaceManager::IsOpenNotForbiddenTime() const { return HundredRaceConfig().IsOpenNotForbiddenTime(0); }

void HundredRaceManager::RefreshConfig(const std::string& json)
{
    ::HundredRaceConfig server;
    // Parsing fills a local object, so a text that fails halfway leaves no partial values in the
    // record.
    std::string error;
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning("[HundredRace] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

std::optional<std::string> HundredRaceManager::ConfigProblem(const ::HundredRaceConfig& config)
{
    if (config.maxLevelCount < 1) {
        return "maxLevelCount " + std::to_string(config.maxLevelCount) + " is below 1";
    }
    if (config.maxPlayerCount < kMinPlayers) {
        return "maxPlayerCount " + std::to_string(config.maxPlayerCount) + " is below " + std::to_string(kMinPlayers);
    }
    // With 100 racers "20,31" passes, "20,20" fails for want of a < b, and "20,101" fails because
    // b may be 100 at most. As b is excluded from the draw, at least one racer is left to
    // eliminate.
    const auto range = SuccessRange(config.successCount);
    if (!range || range->first < 0 || range->first >= range->second || range->second > config.maxPlayerCount) {
        return "successCount \"" + config.successCount.value_or("") +
               "\" is not a,b with 0 <= a < b <= " + std::to_string(config.maxPlayerCount);
    }
    return std::nullopt;
}

void HundredRaceManager::DataCheck(const ::HundredRaceConfig& serverConfig)
{
    if (const std::optional<std::string> problem = ConfigProblem(serverConfig)) {
        engine::Log::Warning("[HundredRace] the configuration is refused, the stored one is kept: " + *problem);
        return;
    }
    if (_hundredRaceData.HundredRaceConfig) {
        // A higher activityId wipes the race. An equal or lower one replaces only the
        // configuration, so a running race keeps its field and plan even when the player or
        // finisher numbers change. The assignment follows the wipe because the wipe clears the
        // stored configuration too.
        if (_hundredRaceData.HundredRaceConfig->activityId < serverConfig.activityId) {
            _hundredRaceData = {};
            InitNewData();
        }
        _hundredRaceData.HundredRaceConfig = serverConfig;
    } else if (serverConfig.IsOpen(0)) {
        _hundredRaceData.HundredRaceConfig = serverConfig;
        EncryptSet::SetInt(EnterTurnKey, 0);
        engine::Log::Info("不存在活动 直接使用");
    }
    CreatePlayers();
    Save();
    if (IsShowIcon(false)) {
        CheckHotUpdateAssetsVersion(HundredRaceConfig().hotUpdateAssetVersion);
    }
}

// Resets the state kept outside the record. A level flag left at 1 would count as a loss for the
// new race at the next start.
void HundredRaceManager::InitNewData()
{
    LastLevel = 0;
    NeedPlayAnim = false;
    EncryptSet::SetInt(EnterTurnKey, 0);
    FailedPlayers.clear();
}

void HundredRaceManager::CreatePlayers()
{
    std::vector<HundredRacePlayerData>& players = _hundredRaceData.Players;
    // An existing field is left alone, so a configuration refresh during a race does not redraw
    // the racers or the plan.
    if (players.empty() && !ConfigProblem(HundredRaceConfig())) {
        const std::int32_t count = HundredRaceConfig().maxPlayerCount;
        for (std::int32_t i = 0; i < count; ++i) {
            HundredRacePlayerData racer;
            racer.index = i;
            if (i == 0) {
                racer.playerId = UserData::HeadID();
                racer.isMyself = true;
                racer.posIndex = 0;
            } else {
                racer.playerId = engine::Random::Range(0, 16);
                // The first 11 racers take spots 0 to 10 in order; later ones cycle through 1 to
                // 10, which leaves spot 0 to the player. Racer 11 gets spot 1, racer 20 spot 10,
                // racer 37 spot 26 % 10 + 1 = 7.
                racer.posIndex = i < LandCount ? i : ((i - LandCount) % (LandCount - 1)) + 1;
            }
            players.push_back(racer);
        }
        GenerateLevelPlayers();
    }
    // Also runs for a field that already existed, so the map's counter starts from the racers
    // still in the record.
    LastPlayerCount = static_cast<std::int32_t>(players.size());
}

void HundredRaceManager::GenerateLevelPlayers() { _hundredRaceData.LevelFailCount = DrawPlan(HundredRaceConfig()); }

std::vector<std::int32_t> HundredRaceManager::DrawPlan(const ::HundredRaceConfig& config)
{
    const auto range = SuccessRange(config.successCount);
    if (!range) {
        return {};
    }
    // The upper bound is excluded: "20,31" draws 20 to 30 finishers, the player's place included.
    // With 100 racers and 20 finishers, 80 eliminations are spread over the stages.
    const std::int32_t finishers = engine::Random::Range(range->first, range->second);
    return SplitInteger(config.maxPlayerCount - finishers, config.maxLevelCount);
}

std::vector<std::int32_t> HundredRaceManager::SplitInteger(std::int32_t m, std::int32_t n)
{
    if (n < 1) {
        return {};
    }
    // 80 over 7 gives base 11 and rest 3, for example 12, 11, 13, 11, 11, 11, 11. The cap leaves
    // room for 2n extras while rest is below n, so the loop ends.
    const std::int32_t base = m / n;
    std::vector<std::int32_t> parts(static_cast<std::size_t>(n), base);
    std::int32_t rest = m % n;
    while (rest > 0) {
        const auto k = static_cast<std::size_t>(engine::Random::Range(0, n));
        if (parts[k] < base + 2) {
            ++parts[k];
            --rest;
        }
    }
    return parts;
}

std::int32_t HundredRaceManager::FailCountOf(std::int32_t stage) const
{
    const std::vector<std::int32_t>& plan = _hundredRaceData.LevelFailCount;
    return stage >= 0 && static_cast<std::size_t>(stage) < plan.size() ? plan[static_cast<std::size_t>(stage)] : 0;
}

void HundredRaceManager::DeleteFailPlayers(std::int32_t count, bool withMe)
{
    FailedPlayers.clear();
    std::vector<HundredRacePlayerData>& players = _hundredRaceData.Players;
    std::int32_t removed = 0;
    // Racers leave from the back and one is kept, so this loop cannot take the player, who stands
    // first. It stops early when the plan asks for more rivals than remain.
    while (removed < count && players.size() > 1) {
        // Inserting at the front keeps FailedPlayers in the same index order as the field.
        FailedPlayers.insert(FailedPlayers.begin(), players.back());
        players.pop_back();
        ++removed;
    }
    if (withMe && !players.empty()) {
        players.erase(players.begin());
    }
    Save();
}

void HundredRaceManager::ReApply()
{
    // The configuration is moved out first because the reset would clear it, and CreatePlayers
    // needs it for the new draw.
    std::optional<::HundredRaceConfig> config = std::move(_hundredRaceData.HundredRaceConfig);
    _hundredRaceData = {};
    _hundredRaceData.HundredRaceConfig = std::move(config);
    InitNewData();
    CreatePlayers();
    Save();
}

void HundredRaceManager::Joined()
{
    engine::PrefsTransaction commit;
    // A first sign-up uses the field DataCheck already drew; from another state the old race is
    // discarded and a new field drawn.
    if (_hundredRaceData.RaceState != HundredRaceState::NotJoin) {
        ReApply();
    }
    _hundredRaceData.RaceState = HundredRaceState::Join;
    Save();
}

void HundredRaceManager::EnterTurn() { EncryptSet::SetInt(EnterTurnKey, 1); }

std::int32_t HundredRaceManager::IsEnterTurn() const { return EncryptSet::GetInt(EnterTurnKey, 0); }

bool HundredRaceManager::IsStageFinish() const
{
    // True while the player is racing, not once a stage is done; GameWin, GameLost and LeaveGame
    // do nothing to the race without it.
    return _hundredRaceData.RaceState == HundredRaceState::Join && IsOpenNotForbiddenTime();
}

bool HundredRaceManager::CheckForceLeave() const
{
    // Levels 7 and 14 have a boat, which counts as waiting until LeaveGame lists the level in
    // BoatGone.
    const std::int32_t level = _hundredRaceData.MyCurrentLevel;
    const std::vector<std::int32_t>& gone = _hundredRaceData.BoatGone;
    const bool isGone = std::find(gone.begin(), gone.end(), level) != gone.end();
    return (level == 7 || level == 14) && !isGone;
}

void HundredRaceManager::GameWin()
{
    // The cleared flag and the stage's result are one commit: a kill in between neither loses the stage
    // nor counts it as lost at the next start.
    engine::PrefsTransaction commit;
    // Cleared before the check, so a level that ends outside a running race lowers the flag as
    // well.
    EncryptSet::SetInt(EnterTurnKey, 0);
    if (!IsStageFinish()) {
        return;
    }
    // A boat still waiting departs with its rivals before the stage's eliminations. The next
    // removal refills FailedPlayers, so the list then holds the eliminated alone.
    if (CheckForceLeave()) {
        LeaveGame(false);
    }
    // Must precede the increment, since plan entry k belongs to the stage played with k stages
    // cleared. With 7 stages, the win at level 6 uses entry 6, then raises the level to 7 and
    // completes the race.
    DeleteFailPlayers(FailCountOf(_hundredRaceData.MyCurrentLevel), false);
    _hundredRaceData.MyCurrentLevel += 1;
    if (_hundredRaceData.MyCurrentLevel >= HundredRaceConfig().maxLevelCount) {
        _hundredRaceData.RaceState = HundredRaceState::Complete;
    }
    NeedPlayAnim = true;
    Save();
}

void HundredRaceManager::GameLost()
{
    engine::PrefsTransaction commit;
    EncryptSet::SetInt(EnterTurnKey, 0);
    if (!IsStageFinish()) {
        return;
    }
    // The level is not raised, so the removal below uses the plan entry of the stage just lost.
    _hundredRaceData.RaceState = HundredRaceState::Fail;
    DeleteFailPlayers(FailCountOf(_hundredRaceData.MyCurrentLevel), false);
    _hundredRaceData.NextApplyTime = DateTools::GetTimestampOrServerTime_10() + HundredRaceConfig().applyInterval;
    NeedPlayAnim = true;
    Save();
}

void HundredRaceManager::LeaveGame(bool withMe)
{
    if (!IsStageFinish()) {
        return;
    }
    engine::PrefsTransaction commit;
    if (withMe) {
        _hundredRaceData.RaceState = HundredRaceState::Leave;
        _hundredRaceData.NextApplyTime = DateTools::GetTimestampOrServerTime_10() + HundredRaceConfig().applyInterval;
    }
    const std::int32_t level = _hundredRaceData.MyCurrentLevel;
    // Listing the level marks its boat as gone. A level without an entry in LevelBoatLeaveCount
    // takes no rivals along, and with withMe the player is erased from the field but not added to
    // FailedPlayers.
    _hundredRaceData.BoatGone.push_back(level);
    const auto leaving = _hundredRaceData.LevelBoatLeaveCount.find(level);
    DeleteFailPlayers(leaving == _hundredRaceData.LevelBoatLeaveCount.end() ? 0 : leaving->second, withMe);
    Save();
}

ItemCountMap HundredRaceManager::GetLeaveAwards() const
{
    ItemCountMap awards;
    const auto& levelAwards = HundredRaceConfig().levelAwards;
    const std::size_t index = _hundredRaceData.MyCurrentLevel == 7 ? 0 : 1;
    if (!levelAwards || index >= levelAwards->size()) {
        return awards;
    }
    const std::string text = (*levelAwards)[index].reward.value_or("");
    std::string_view rest = text;
    // Empty entries are skipped and repeated ids add up: "3,10;;3,5" gives 15 of item 3. The views
    // point into text, which has to outlive the loop.
    while (!rest.empty()) {
        const std::size_t at = rest.find(';');
        const std::string_view entry = rest.substr(0, at);
        if (!entry.empty()) {
            const auto [id, count] = StringUtil::SplitNumbers(entry, ',');
            awards[id] += count;
        }
        rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    }
    return awards;
}

void HundredRaceManager::FetchFinalAward()
{
    _hundredRaceData.FinalAwardGet = true;
    _hundredRaceData.NextApplyTime = DateTools::GetTimestampOrServerTime_10() + HundredRaceConfig().applyInterval;
    Save();
}

std::int32_t HundredRaceManager::FinalShare() const
{
    const auto racers = static_cast<std::int32_t>(_hundredRaceData.Players.size());
    // Integer division drops the remainder: 23 racers get 434 each, and 18 coins go unpaid.
    return racers == 0 ? 0 : kFinalPot / racers;
}

std::int32_t HundredRaceManager::ClaimFinalAward()
{
    // FetchFinalAward sets FinalAwardGet, which makes this check fail on a second call, so the
    // share is paid once per race.
    if (!CheekFetchFinalAward()) {
        return 0;
    }
    const std::int32_t coins = FinalShare();
    engine::PrefsTransaction commit;
    UserData::bAddCoin(coins);
    NeedPlayAnim = false;
    FetchFinalAward();
    return coins;
}

bool HundredRaceManager::CheckCanApply() const
{
    return _hundredRaceData.RaceState == HundredRaceState::NotJoin || CheckApplyInterval();
}

bool HundredRaceManager::CheckApplyInterval() const
{
    const HundredRaceState state = _hundredRaceData.RaceState;
    const bool ended =
        state == HundredRaceState::Leave || state == HundredRaceState::Fail || state == HundredRaceState::Complete;
    // NextApplyTime is 0 in a new record and is set by a loss, a departure with the player or the
    // claim.
    return IsOpen() && ended && DateTools::GetTimestampOrServerTime_10() >= _hundredRaceData.NextApplyTime;
}

bool HundredRaceManager::CheekJumpToNextLevel() const
{
    // LastLevel is the stage the map last showed; the panel raises it when it starts the jump.
    return LastLevel < _hundredRaceData.MyCurrentLevel && IsOpenNotForbiddenTime();
}

bool HundredRaceManager::CheekFail() const
{
    return _hundredRaceData.RaceState == HundredRaceState::Fail && IsOpenNotForbiddenTime();
}

bool HundredRaceManager::CheekFetchFinalAward() const
{
    return !_hundredRaceData.FinalAwardGet && _hundredRaceData.RaceState == HundredRaceState::Complete &&
           IsOpenNotForbiddenTime();
}

bool HundredRaceManager::IsShowIcon(bool isCheckHotUpdate) const
{
    // The caller can skip the package check: DataCheck does so to decide whether the package
    // version needs checking at all.
    if (isCheckHotUpdate && !HotUpdateIsReady) {
        return false;
    }
    const HundredRaceState state = _hundredRaceData.RaceState;
    if (IsOpenNotForbiddenTime() && state == HundredRaceState::Join) {
        return true;
    }
    if (IsOpen() && state == HundredRaceState::NotJoin) {
        return true;
    }
    if (CheckApplyInterval()) {
        return true;
    }
    return CheekFetchFinalAward();
}
