#pragma once
// The card collection: a local event whose cards arrive only in card bags (items 500001..500005). The
// manager keeps the configuration and the player's progress in one save record ("CardsCollect"
// through CommonDataService), merges each received configuration by period, loads the themes from the
// packaged theme file on first use, records drawn cards and answers the progress questions of the
// screens. Whoever changes the record through CardsCollectData() calls Save() at once.

#include "progression_events/card_collection/CardsCollectData.h"

#include "engine/math/Vector3.h"
#include "services/content/HotUpdateAssetsAbstractSingleton.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The card collection's manager (a package singleton: its screens and themes come from the package).
class CardCollectManager : public HotUpdateAssetsAbstractSingleton<CardCollectManager> {
public:
    static constexpr const char* SaveKey = "CardsCollect";
    static constexpr const char* FirstPlayKey = "CardCollectFirstPlay";
    static constexpr const char* ThemeFile = "Assets/Modules_Res/Bundles/CardsCollect/configs/CardsCollectConfig.txt";
    /// Where the collection's screen templates live in the package.
    static constexpr const char* PrefabFolder = "Assets/Modules_Res/Bundles/CardsCollect/Prefabs/";

    // ----- the manager protocol -----

    /// Package start-up, then Load.
    void OnInit() override;
    /// The record from the store (a new one when none reads), then the first-play step.
    void Load();
    /// The whole record as JSON under SaveKey.
    void Save();
    /// A configuration text: mapped and merged; a text that does not map changes nothing.
    void RefreshConfig(const std::string& jsonData);
    /// Merges a received configuration by periods, saves, and checks the package when the icon shows.
    void DataCheck(const CardsCollect::CardsCollectConfig& serverConfig);
    /// The event shows: a period stored and open now (with isCheckHotUpdate, also the package ready).
    bool IsShowIcon(bool isCheckHotUpdate) const;
    /// Every card bag reward comes here: the bag screen when the event shows, a theme exists and a bag is
    /// owned; otherwise callback at once and the bag stays in the inventory.
    void ShowCardBag(std::int32_t cardBagId, const engine::Vector3& startPos, const std::function<void()>& callback);

    // ----- themes -----

    /// Loads the theme file; a missing or empty file leaves the themes unloaded (tried again later).
    void LoadConfig();
    std::int32_t GetThemeCount();
    /// The theme of id 1..count; none (with an error line) for any other id.
    const CardsCollect::CardsThemeConfig* GetThemeConfig(std::int32_t themeid);
    /// The card of a theme, none when the theme or the index is unknown.
    const CardsCollect::CollectCard* GetCard(std::int32_t themeid, std::int32_t index);

    // ----- progress -----

    bool ThemeCardIsCollected(std::int32_t themeid, std::int32_t index) const;
    std::int32_t GetThemeProgress(std::int32_t themeid) const;
    bool ThemeIsComplete(std::int32_t themeid) const { return GetThemeProgress(themeid) > 8; }
    std::int32_t GetTotalProgress();
    /// The completion reward is due: unclaimed and every card of every theme owned.
    bool CheckCanFetchBigAward();
    /// Records one drawn card (code with new flag 0) and returns its code: a duplicate adds its stars, a
    /// new card gets flag 1 and may queue its theme. Not saved: the caller saves once per bag.
    std::int32_t RecordCard(std::int32_t code);
    /// The theme view showed the theme: its unseen cards become seen; saved.
    void SeeTheme(std::int32_t themeid);

    // ----- developer operations (nothing in the app calls them) -----

    void Reset();
    void TestComplete();
    void CheckHaveCardBagOrReward() {}

    CardsCollect::CardsCollectData& CardsCollectData() { return _cardsCollectData; }
    const CardsCollect::CardsCollectData& CardsCollectData() const { return _cardsCollectData; }
    CardsCollect::CardsCollectConfig& Config() { return _cardsCollectData.cardsCollectConfig; }
    const CardsCollect::CardsCollectConfig& Config() const { return _cardsCollectData.cardsCollectConfig; }
    CardsCollect::PlayerDataCardsCollect& PlayerData() { return _cardsCollectData.playerDataCardsCollect; }
    const CardsCollect::PlayerDataCardsCollect& PlayerData() const { return _cardsCollectData.playerDataCardsCollect; }

    /// The player owns any card bag.
    static bool HasAnyCardBag();

private:
    friend class Kestrel::Tools::Singleton<CardCollectManager>;
    CardCollectManager() = default;

    CardsCollect::CardsCollectData _cardsCollectData;
    /// Loaded on first use and kept for the run; none while the file cannot be loaded.
    std::optional<std::vector<CardsCollect::CardsThemeConfig>> cardsThemeConfigs;
};
