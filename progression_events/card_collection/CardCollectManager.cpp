/*
 * Keeps the event configuration and the player's cards in one record, and works out ownership and
 * progress from it. A received configuration goes through RefreshConfig into DataCheck, where its
 * period number decides whether progress is kept or cleared. Each theme has two lists of flags:
 * RecordCard marks a drawn card in cardCollectCacheDic, and SeeTheme later moves it to
 * cardCollectDic. A card counts as owned when either list holds it, so the move never changes the
 * progress. The themes are read when GetThemeCount first needs them, and the lookups by theme id
 * go through that call.
 */
#include "progression_events/card_collection/CardCollectManager.h"

#include "progression_events/card_collection/CardCollectOpenPanel.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "foundation/logging/LogTools.h"
#include "services/CommonDataService.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "services/content/HotUpdateAssetsManager.h"

#include <string>

using CardsCollect::CardsCollectConfig;
using CardsCollect::CardsThemeConfig;
using CardsCollect::CollectCard;
using CardsCollect::kCardsPerTheme;
using CardsCollect::kMaxThemes;

namespace {

/// The entry of a theme's card in one map; false for a theme or an index the map does not hold.
bool Entry(const CardsCollect::ThemeCards& cards, std::int32_t themeid, std::int32_t index)
{
    // The index is tested against the list's real length before the read: with a list of six
    // flags, index 7 answers false instead of reading past the end.
    const auto it = cards.find(themeid);
    return it != cards.end() && index >= 0 && static_cast<std::size_t>(index) < it->second.size() &&
           it->second[static_cast<std::size_t>(index)];
}

/// Sets an entry, growing a short list read from an old or edited record.
void SetEntry(CardsCollect::ThemeCards& cards, std::int32_t themeid, std::int32_t index, bool value)
{
    // The subscript creates an empty list when the theme has none, and the resize then fills it
    // with false. The index is not checked here, so the caller must pass one that lies within the
    // list.
    std::vector<bool>& list = cards[themeid];
    if (list.size() < static_cast<std::size_t>(kCardsPerTheme)) {
        list.resize(kCardsPerTheme, false);
    }
    list[static_cast<std::size_t>(index)] = value;
}

} // namespace

void CardCollectManager::OnInit()
{
    HotUpdateAssetsAbstractSingleton<CardCollectManager>::OnInit();
    Load();
}

void CardCollectManager::Load()
{
    _cardsCollectData = CommonDataService::Instance().GetData<CardsCollect::CardsCollectData>(SaveKey);
    // A missing key reads as 1, so this step runs on the first launch; the 0 written here keeps it
    // from running again.
    if (EncryptSet::GetInt(FirstPlayKey, 1) == 1) {
        EncryptSet::SetInt(FirstPlayKey, 0);
        // Bags are not props a level can start with; counts stay as they are.
        for (std::int32_t id = CardsCollect::kFirstBagId; id <= CardsCollect::kLastBagId; ++id) {
            UserData::CacheSelectItemRemoveItem(id);
        }
    }
}

void CardCollectManager::Save() { CommonDataService::Instance().SetData(SaveKey, _cardsCollectData); }

void CardCollectManager::RefreshConfig(const std::string& jsonData)
{
    // The text is read into a separate object, so one that fails halfway leaves the stored
    // configuration as it was.
    CardsCollectConfig server;
    std::string error;
    if (!engine::FromJsonText(jsonData, server, &error)) {
        engine::Log::Warning("[CardsCollect] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

void CardCollectManager::DataCheck(const CardsCollectConfig& serverConfig)
{
    CardsCollectConfig& local = Config();
    // The reference points into the record, so an assignment here is what Save writes below. With
    // period 3 stored, a received 3 replaces the settings and keeps the cards, a 4 replaces the
    // settings and clears the player's data, and a 2 changes neither.
    if (local.periods != 0) {
        if (local.periods == serverConfig.periods) {
            local = serverConfig;
        } else if (local.periods < serverConfig.periods) {
            local = serverConfig;
            PlayerData() = {};
        }
    } else if (serverConfig.IsOpen(0)) {
        // With no period stored yet, a configuration is taken only while it is open, and the
        // player's data stays untouched.
        local = serverConfig;
    }
    Save();
    // Asks without the package condition, because the version check has to run even while the
    // package is not ready.
    if (IsShowIcon(false)) {
        CheckHotUpdateAssetsVersion(Config().hotUpdateAssetVersion);
    }
}

bool CardCollectManager::IsShowIcon(bool isCheckHotUpdate) const
{
    if (isCheckHotUpdate && !HotUpdateIsReady) {
        return false;
    }
    if (Config().periods == 0) {
        return false;
    }
    return Config().IsOpen(0);
}

// Goes through the whole range of bag ids, so ShowCardBag passes this test on any owned bag, not
// just the one it was called for.
bool CardCollectManager::HasAnyCardBag()
{
    for (std::int32_t id = CardsCollect::kFirstBagId; id <= CardsCollect::kLastBagId; ++id) {
        if (UserData::GetItemNum(id) > 0) {
            return true;
        }
    }
    return false;
}

void CardCollectManager::ShowCardBag(std::int32_t cardBagId, const engine::Vector3& startPos,
                                     const std::function<void()>& callback)
{
    // Whenever nothing opens the bag stays in the inventory: a later bag reward opens them all.
    if (!IsShowIcon(true) || GetThemeCount() < 1 || !HasAnyCardBag()) {
        if (callback) {
            callback();
        }
        return;
    }
    // The registry gives no screen while one is open (that one goes on through every owned bag, this
    // one included) or without its template: the caller must still go on, or its other rewards never fly.
    if (!CardCollectOpenPanel::ShowView(cardBagId, startPos, callback) && callback) {
        // Runs only when ShowView answered false. After a true the screen has been given the
        // callback, and calling it here too could run it twice.
        callback();
    }
}

// ----- themes -----

void CardCollectManager::LoadConfig()
{
    const std::shared_ptr<const engine::assets::TextAsset> asset =
        HotUpdateAssetsManager::LoadAssetSync<engine::assets::TextAsset>(PackageName, ThemeFile);
    if (asset == nullptr || asset->text.empty()) {
        LogTools::LogError("Load CardsCollectConfig.txt Fail");
        return;
    }
    // The file is read into a local list, so a failure leaves cardsThemeConfigs as it was and the
    // next GetThemeCount can try again.
    std::vector<CardsThemeConfig> themes;
    std::string error;
    if (!engine::FromJsonText(asset->text, themes, &error)) {
        LogTools::LogError("Load CardsCollectConfig.txt Fail", error);
        return;
    }
    // The player record has room for 15 themes of nine cards; more is left out, once, with a warning.
    bool cut = false;
    if (themes.size() > static_cast<std::size_t>(kMaxThemes)) {
        themes.resize(kMaxThemes);
        cut = true;
    }
    for (CardsThemeConfig& theme : themes) {
        if (theme.cardsList.size() > static_cast<std::size_t>(kCardsPerTheme)) {
            theme.cardsList.resize(kCardsPerTheme);
            cut = true;
        }
    }
    if (cut) {
        engine::Log::Warning("[CardsCollect] the theme file holds more than 15 themes of 9 cards; the rest is ignored");
    }
    // Assigned last, because a filled optional ends the loading attempts. A file with an empty
    // list also counts as loaded, with zero themes.
    cardsThemeConfigs = std::move(themes);
}

std::int32_t CardCollectManager::GetThemeCount()
{
    if (!cardsThemeConfigs) {
        LoadConfig();
    }
    return cardsThemeConfigs ? static_cast<std::int32_t>(cardsThemeConfigs->size()) : 0;
}

const CardsThemeConfig* CardCollectManager::GetThemeConfig(std::int32_t themeid)
{
    // Ids start at 1 and the vector at 0, so id 3 reads element 2. The range test calls
    // GetThemeCount, which loads the themes if needed, so the optional holds a value whenever an
    // id passes. The pointer leads into that vector and lasts until LoadConfig replaces it.
    if (themeid >= 1 && themeid <= GetThemeCount()) {
        return &(*cardsThemeConfigs)[static_cast<std::size_t>(themeid - 1)];
    }
    LogTools::LogError("GetThemeConfig error, themeid:" + std::to_string(themeid));
    return nullptr;
}

const CollectCard* CardCollectManager::GetCard(std::int32_t themeid, std::int32_t index)
{
    const CardsThemeConfig* theme = GetThemeConfig(themeid);
    if (theme == nullptr || index < 0 || static_cast<std::size_t>(index) >= theme->cardsList.size()) {
        return nullptr;
    }
    return &theme->cardsList[static_cast<std::size_t>(index)];
}

// ----- progress -----

bool CardCollectManager::ThemeCardIsCollected(std::int32_t themeid, std::int32_t index) const
{
    return Entry(PlayerData().cardCollectDic, themeid, index) ||
           Entry(PlayerData().cardCollectCacheDic, themeid, index);
}

// Counts card positions, not flags, so a card set in both maps still adds one.
std::int32_t CardCollectManager::GetThemeProgress(std::int32_t themeid) const
{
    std::int32_t owned = 0;
    for (std::int32_t index = 0; index < kCardsPerTheme; ++index) {
        owned += ThemeCardIsCollected(themeid, index) ? 1 : 0;
    }
    return owned;
}

// Sums over the loaded themes only; flags the record holds for ids above that count add nothing.
std::int32_t CardCollectManager::GetTotalProgress()
{
    std::int32_t total = 0;
    const std::int32_t count = GetThemeCount();
    for (std::int32_t theme = 1; theme <= count; ++theme) {
        total += GetThemeProgress(theme);
    }
    return total;
}

bool CardCollectManager::CheckCanFetchBigAward()
{
    // The target follows the loaded themes: with 12 of them it is 12 * 9 = 108 cards.
    return !PlayerData().isGetBigBox && GetTotalProgress() >= GetThemeCount() * kCardsPerTheme;
}

std::int32_t CardCollectManager::RecordCard(std::int32_t code)
{
    const std::int32_t theme = CardsCollect::CodeTheme(code);
    const std::int32_t index = CardsCollect::CodeIndex(code);
    CardsCollect::PlayerDataCardsCollect& player = PlayerData();
    // A theme without a list in the cache map is not recorded at all, and its code goes back
    // unchanged.
    if (player.cardCollectCacheDic.find(theme) == player.cardCollectCacheDic.end()) {
        return code;
    }
    // This test must come before SetEntry, since afterwards every new card would look like a
    // duplicate.
    if (ThemeCardIsCollected(theme, index)) {
        const CollectCard* card = GetCard(theme, index);
        player.starCount += card != nullptr ? card->star : 0;
        return CardsCollect::CardCode(theme, index, false);
    }
    SetEntry(player.cardCollectCacheDic, theme, index, true);
    const std::optional<std::vector<std::string>>& themeRewards = Config().themeRewards;
    // Only a new card gets this far, so the theme is queued by the card that takes it from 8 to 9,
    // and later duplicates do not queue it again. Theme 4 needs at least four entries in
    // themeRewards.
    if (GetThemeProgress(theme) >= kCardsPerTheme && themeRewards &&
        themeRewards->size() >= static_cast<std::size_t>(theme)) {
        player.waitCompleteThemeList.push_back(theme);
    }
    return CardsCollect::CardCode(theme, index, true);
}

void CardCollectManager::SeeTheme(std::int32_t themeid)
{
    CardsCollect::PlayerDataCardsCollect& player = PlayerData();
    for (std::int32_t index = 0; index < kCardsPerTheme; ++index) {
        // Flags are copied before the cache list is cleared; the other order would lose the new
        // cards. With three seen and two cached, the theme ends with five seen and none cached.
        if (Entry(player.cardCollectCacheDic, themeid, index)) {
            SetEntry(player.cardCollectDic, themeid, index, true);
        }
    }
    player.cardCollectCacheDic[themeid] = std::vector<bool>(kCardsPerTheme, false);
    Save();
}

// ----- developer operations -----

void CardCollectManager::Reset()
{
    // The configuration is left alone, so the event stays open or closed as before.
    CardsCollect::PlayerDataCardsCollect& player = PlayerData();
    player.cardCollectDic = CardsCollect::NewThemeCards();
    player.cardCollectCacheDic = CardsCollect::NewThemeCards();
    player.waitCompleteThemeList.clear();
    player.isGetBigBox = false;
    Save();
}

void CardCollectManager::TestComplete()
{
    CardsCollect::PlayerDataCardsCollect& player = PlayerData();
    for (std::int32_t theme = 1; theme <= kMaxThemes; ++theme) {
        player.cardCollectDic[theme] = std::vector<bool>(kCardsPerTheme, true);
        player.cardCollectCacheDic[theme] = std::vector<bool>(kCardsPerTheme, true);
    }
    // Theme 1 is left at 8 of 9, so drawing this one card completes it and, with it, the whole
    // collection. Both maps are cleared because either one alone would make the card owned.
    player.cardCollectDic[1][0] = false;
    player.cardCollectCacheDic[1][0] = false;
    player.waitCompleteThemeList.clear();
    player.isGetBigBox = false;
    Save();
}
