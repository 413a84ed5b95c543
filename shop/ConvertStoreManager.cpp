/*
 * Keeps the exchange store's saved record and the rules for changing it. A configuration arriving
 * as JSON replaces the stored one, won levels and purchases add tokens, and cells and the final
 * chest take them away. Tokens pending for the current level live only in memory until Credit
 * moves them into the saved balance. Testing and changing are separate methods, so ExchangeCell
 * and GrantFinalAward are the entries that test first, then mark and grant inside one transaction.
 * OnInit loads the record before the restorer can ask for the pack.
 */
#include "shop/ConvertStoreManager.h"

#include "events/SavedRecord.h"
#include "shop/OfferEventRewards.h"
#include "shop/PurchaseManager.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/NetworkTools.h"
#include "services/EncryptSet.h"
#include "services/RemoteConfig.h"

#include <algorithm>

void ConvertStoreManager::OnInit()
{
    HotUpdateAssetsAbstractSingleton<ConvertStoreManager>::OnInit();
    Load();
    // The token pack paid for in a run killed before the grant is granted when the store answers again.
    PurchaseManager::Instance().SetRestorer("ConvertStore",
                                            [](const std::string& productId) -> std::optional<PurchaseManager::Order> {
                                                const ShopModel pack = Instance().PackModel();
                                                // Without a configured pack nothing can be restored,
                                                // so an empty id is refused before the two ids are
                                                // compared.
                                                if (pack.GoogleItemId.empty() || pack.GoogleItemId != productId) {
                                                    return std::nullopt;
                                                }
                                                PurchaseManager::Order order;
                                                order.pack = pack;
                                                order.grantAndMark = [] { Instance().GrantPurchase(); };
                                                return order;
                                            });
}

void ConvertStoreManager::Load()
{
    _storeData = LoadSavedRecord<ConvertStoreData>("ConvertStore", SaveKey, BadSaveKey);
}

void ConvertStoreManager::Save() { EncryptSet::SetString(SaveKey, engine::ToJsonText(_storeData)); }

void ConvertStoreManager::RefreshConfig(const std::string& json)
{
    ConvertStoreConfig server;
    std::string error;
    // Parsing into a local keeps a half-read text away from _storeData.
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning("[ConvertStore] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

void ConvertStoreManager::DataCheck(const ConvertStoreConfig& serverConfig)
{
    // A higher activity id means a new edition. With 7 stored, an arriving 8 wipes the balance,
    // the exchanged cells, the entry counts and the chest mark; another 7 keeps them and replaces
    // only the configuration.
    if (_storeData.StoreConfig.activityId < serverConfig.activityId) {
        _storeData = ConvertStoreData{};
    }
    _storeData.StoreConfig = serverConfig;
    Save();
    // Asked without the asset test, which would demand ready assets before the check of their
    // version has been started.
    if (IsShowIcon(false)) {
        CheckHotUpdateAssetsVersion(serverConfig.hotUpdateAssetVersion);
    }
}

bool ConvertStoreManager::IsShowIcon(bool isCheckHotUpdate) const
{
    if (isCheckHotUpdate && !HotUpdateIsReady) {
        return false;
    }
    // In an open edition the icon stays until the chest is claimed. After the end it stays only
    // while tokens are left, and EnterLast brings those to zero.
    if (StoreConfig().IsOpen(0)) {
        return !_storeData.FinalAwardDone;
    }
    return _storeData.MyCollectionsCount > 0;
}

void ConvertStoreManager::IniFightTemp(bool passLevel)
{
    if (!passLevel) {
        _tempCollectCount = 0;
        return;
    }
    // A level's first entry creates a zero count, so the increment yields 1 and index 0 of the
    // list is filler. Entries 1 to 4 give 10, 5, 2 and 1; the fifth lies past the end and falls
    // back to 1.
    const std::int32_t n = ++_storeData.PassLevelCount[UserData::PlayLevel()];
    _tempCollectCount = n >= 1 && n < static_cast<std::int32_t>(_passLevelAddList.size()) ? _passLevelAddList[n] : 1;
    Save();
}

bool ConvertStoreManager::AddFightCollectProgress()
{
    _tempCollectCount += UserData::JudgeIsEndlessItem(30002) ? 2 : 1;
    return true;
}

void ConvertStoreManager::Credit(std::int32_t count)
{
    // Saving comes before the notification, so a listener reading the store finds the new balance.
    // The message carries the amount added, not the total.
    _storeData.MyCollectionsCount += count;
    Save();
    NotificationController::Instance().SendNotification(NotifyConst::ConvertStoreChange, {std::any(count)});
}

void ConvertStoreManager::AddFightCollectToData()
{
    if (NetworkTools::CheckNetworkConnectState() && StoreConfig().IsOpen(0)) {
        Credit(_tempCollectCount);
    }
}

void ConvertStoreManager::GainConvertData(std::int32_t count) { Credit(count); }

bool ConvertStoreManager::CheckCellConverted(std::int32_t cellId) const
{
    return std::find(_storeData.DoneCells.begin(), _storeData.DoneCells.end(), cellId) != _storeData.DoneCells.end();
}

bool ConvertStoreManager::CheckCanConvert(const ConvertStoreCellData& cellConfig) const
{
    return !CheckCellConverted(cellConfig.id) && _storeData.MyCollectionsCount >= cellConfig.amount;
}

bool ConvertStoreManager::CheckCanConvert() const
{
    return std::any_of(StoreConfig().storeCells.begin(), StoreConfig().storeCells.end(),
                       [this](const ConvertStoreCellData& cell) { return CheckCanConvert(cell); });
}

bool ConvertStoreManager::CheckCanFetchFinalAward() const
{
    // Comparing sizes is enough because CellConvert refuses an id already in DoneCells.
    return !_storeData.FinalAwardDone && _storeData.DoneCells.size() >= StoreConfig().storeCells.size();
}

void ConvertStoreManager::CellConvert(const ConvertStoreCellData& cellConfig)
{
    // Only a repeated exchange is refused here. The price is not compared with the balance, so the
    // caller must have passed CheckCanConvert, as ExchangeCell does, or the balance could go
    // negative.
    if (CheckCellConverted(cellConfig.id)) {
        return;
    }
    _storeData.DoneCells.push_back(cellConfig.id);
    _storeData.MyCollectionsCount -= cellConfig.amount;
    Save();
}

void ConvertStoreManager::FetchFinalAward()
{
    if (_storeData.FinalAwardDone) {
        return;
    }
    _storeData.MyCollectionsCount = 0;
    _storeData.FinalAwardDone = true;
    Save();
}

void ConvertStoreManager::EnterLast()
{
    if (!StoreConfig().IsOpen(0)) {
        _storeData.MyCollectionsCount = 0;
        Save();
    }
}

ItemCountMap ConvertStoreManager::GetCellAwards(const ConvertStoreCellData& cellConfig) const
{
    return OfferEventRewards::ParseMap(cellConfig.reward, "ConvertStore");
}

ItemCountMap ConvertStoreManager::GetFinalAwards() const
{
    return OfferEventRewards::ParseMap(StoreConfig().finalAwards, "ConvertStore");
}

ItemCountMap ConvertStoreManager::GetPurchaseAwards() const
{
    return OfferEventRewards::ParseMap(StoreConfig().purchaseConfig.rewards, "ConvertStore");
}

std::int32_t ConvertStoreManager::GetConvertsReplaceCount() const
{
    switch (RemoteConfig::GetLevelHard(UserData::PlayLevel())) {
    case 1: return 2;
    case 2: return 4;
    default: return 1;
    }
}

ItemCountMap ConvertStoreManager::ExchangeCell(const ConvertStoreCellData& cellConfig)
{
    if (!CheckCanConvert(cellConfig)) {
        return {};
    }
    // Opened before CellConvert so that the mark, the deduction and the items all fall within its
    // lifetime.
    engine::PrefsTransaction exchange;
    CellConvert(cellConfig);
    ItemCountMap rewards = GetCellAwards(cellConfig);
    UserData::AddItemNotBroad(rewards, false);
    return rewards;
}

void ConvertStoreManager::GrantFinalAward()
{
    // Time passes between the panel offering the chest and the claim, so the condition is tested
    // again; a second call finds FinalAwardDone set and grants nothing.
    if (!CheckCanFetchFinalAward()) {
        return;
    }
    engine::PrefsTransaction award;
    FetchFinalAward();
    UserData::AddItemNotBroad(GetFinalAwards(), false);
}

ShopModel ConvertStoreManager::PackModel() const
{
    const ConvertStorePurchaseConfig& pack = StoreConfig().purchaseConfig;
    ShopModel model;
    model.ID = pack.id;
    model.GoogleItemId = pack.GoogleItemId;
    model.AppleItemId = pack.AppleItemId;
    model.Price = pack.price;
    model.PackDes = "ConvertStore";
    return model;
}

ItemCountMap ConvertStoreManager::GrantPurchase()
{
    engine::PrefsTransaction grant;
    ItemCountMap rewards = GetPurchaseAwards();
    UserData::AddItemNotBroad(rewards, false);
    GainConvertData(StoreConfig().purchaseConfig.propCount);
    return rewards;
}
