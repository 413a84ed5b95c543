#pragma once
// The exchange store: a balance of event tokens ("gloves") exchanged in a grid of cells, each once, and a
// final chest once every cell is exchanged. A level entered while the store shows carries pending tokens
// that fall with every entry into the same level (10, 5, 2, 1); a won level credits them. The record
// "ConvertStore" holds the stored edition, the balance, the exchanged cells and the entry counts.

#include "events/ActivityBase.h"
#include "services/ShopModel.h"
#include "services/UserData.h"

#include "services/content/HotUpdateAssetsAbstractSingleton.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ConvertStoreCellData {
    std::int32_t id = 0;
    /// Tokens the exchange costs.
    std::int32_t amount = 0;
    std::string reward;
};

template <class Archive>
void JsonFields(Archive& a, ConvertStoreCellData& r)
{
    a("id", r.id)("amount", r.amount)("reward", r.reward);
}

/// The token pack.
struct ConvertStorePurchaseConfig {
    std::int32_t id = 0;
    std::string GoogleItemId;
    std::string AppleItemId;
    /// Tokens in the pack.
    std::int32_t propCount = 0;
    std::string rewards;
    std::string price;

    const std::string& ProductId() const { return GoogleItemId; }
};

template <class Archive>
void JsonFields(Archive& a, ConvertStorePurchaseConfig& r)
{
    a("id", r.id)("GoogleItemId", r.GoogleItemId)("AppleItemId", r.AppleItemId)("propCount", r.propCount)(
        "rewards", r.rewards)("price", r.price);
}

class ConvertStoreConfig : public corvane::Modules::ActivityBase {
public:
    std::string finalAwards;
    ConvertStorePurchaseConfig purchaseConfig;
    std::vector<ConvertStoreCellData> storeCells;
};

template <class Archive>
void JsonFields(Archive& a, ConvertStoreConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("finalAwards", r.finalAwards)("purchaseConfig", r.purchaseConfig)("storeCells", r.storeCells);
}

/// The save record.
struct ConvertStoreData {
    std::vector<std::int32_t> DoneCells;
    std::int32_t MyCollectionsCount = 0;
    std::map<std::int32_t, std::int32_t> PassLevelCount;
    bool FinalAwardDone = false;
    ConvertStoreConfig StoreConfig;
};

template <class Archive>
void JsonFields(Archive& a, ConvertStoreData& r)
{
    a("DoneCells", r.DoneCells)("MyCollectionsCount", r.MyCollectionsCount)("PassLevelCount", r.PassLevelCount)(
        "FinalAwardDone", r.FinalAwardDone)("StoreConfig", r.StoreConfig);
}

class ConvertStoreManager : public HotUpdateAssetsAbstractSingleton<ConvertStoreManager> {
public:
    static constexpr const char* SaveKey = "ConvertStore";
    static constexpr const char* BadSaveKey = "ConvertStore_bad";
    /// The token's item id (its icon).
    static constexpr std::int32_t kTokenItem = 30000;

    void OnInit() override;
    void Load();
    void Save();
    /// A configuration text that does not map changes nothing.
    void RefreshConfig(const std::string& json);
    void DataCheck(const ConvertStoreConfig& serverConfig);
    bool IsShowIcon(bool isCheckHotUpdate) const;

    /// The level-entry step: with passLevel (the icon shows) one more entry of the play level and its
    /// pending tokens; otherwise none pending.
    void IniFightTemp(bool passLevel);
    std::int32_t GetFightTempCollect() const { return _tempCollectCount; }
    /// One more pending token (two while the double-collect item runs); true.
    bool AddFightCollectProgress();
    /// Credits the pending tokens while online and open.
    void AddFightCollectToData();
    /// Credits a bought pack's tokens: paid goods, so whatever the network or the window.
    void GainConvertData(std::int32_t count);
    bool CheckCellConverted(std::int32_t cellId) const;
    bool CheckCanConvert(const ConvertStoreCellData& cellConfig) const;
    bool CheckCanConvert() const;
    bool CheckCanFetchFinalAward() const;
    void CellConvert(const ConvertStoreCellData& cellConfig);
    void FetchFinalAward();
    /// After the edition has ended, closing the store drops the tokens left.
    void EnterLast();
    ItemCountMap GetCellAwards(const ConvertStoreCellData& cellConfig) const;
    ItemCountMap GetFinalAwards() const;
    ItemCountMap GetPurchaseAwards() const;
    /// 1, 2 or 4 by the play level's hardness.
    std::int32_t GetConvertsReplaceCount() const;

    /// Exchanges an affordable cell and grants its reward in one commit; the reward, or nothing.
    ItemCountMap ExchangeCell(const ConvertStoreCellData& cellConfig);
    /// Opens the final chest and grants it in one commit.
    void GrantFinalAward();
    ShopModel PackModel() const;
    /// The bought pack's items and tokens in one commit; the items granted.
    ItemCountMap GrantPurchase();

    ConvertStoreData& StoreData() { return _storeData; }
    const ConvertStoreConfig& StoreConfig() const { return _storeData.StoreConfig; }

private:
    friend class Kestrel::Tools::Singleton<ConvertStoreManager>;
    ConvertStoreManager() = default;
    void Credit(std::int32_t count);

    ConvertStoreData _storeData;
    std::int32_t _tempCollectCount = 0;
    static constexpr std::array<std::int32_t, 5> _passLevelAddList = {0, 10, 5, 2, 1};
};
