/*
 * Keeps the gift pack's stored configuration and bought mark in one record, and decides whether
 * the bundle may still be shown and sold. A remote text goes through RefreshConfig to DataCheck,
 * which stores and saves it; a purchase ends in GrantPurchase, reached from the panel's order or
 * from the restorer registered at start-up.
 */
#include "shop/GiftPackManager.h"

#include "events/SavedRecord.h"
#include "shop/OfferEventRewards.h"
#include "shop/PurchaseManager.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/EncryptSet.h"

void GiftPackManager::OnInit()
{
    HotUpdateAssetsAbstractSingleton<GiftPackManager>::OnInit();
    // The record has to be in memory before the icon test below and before the restorer can
    // compare a product with it.
    Load();
    // The pack paid for in a run killed before the grant is granted when the store answers again.
    PurchaseManager::Instance().SetRestorer(
        "GiftPack", [](const std::string& productId) -> std::optional<PurchaseManager::Order> {
            const ShopModel pack = Instance().PackModel();
            // The IsDone test keeps a pack that is already marked from being granted a second
            // time, and the empty test keeps an unset configuration from matching an empty product
            // id.
            if (pack.GoogleItemId.empty() || pack.GoogleItemId != productId || Instance()._giftPackData.IsDone) {
                return std::nullopt;
            }
            PurchaseManager::Order order;
            order.pack = pack;
            order.grantAndMark = [] { Instance().GrantPurchase(); };
            return order;
        });
    // Asked with false because true would answer no while the package is not ready, and the check
    // that looks after the package would be skipped.
    if (IsShowIcon(false)) {
        CheckHotUpdateAssetsVersion(GiftPackConfig().hotUpdateAssetVersion);
    }
}

void GiftPackManager::Load() { _giftPackData = LoadSavedRecord<::GiftPackData>("GiftPack", SaveKey, BadSaveKey); }

void GiftPackManager::Save() { EncryptSet::SetString(SaveKey, engine::ToJsonText(_giftPackData)); }

void GiftPackManager::RefreshConfig(const std::string& json)
{
    ::GiftPackConfig server;
    std::string error;
    // The text is read into a local, so a failed parse cannot leave the stored configuration half
    // overwritten.
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning("[GiftPack] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

void GiftPackManager::DataCheck(const ::GiftPackConfig& server)
{
    // With edition 3 stored and bought, a configuration numbered 4 clears the mark and the bundle
    // is on sale again; another one numbered 4 changes only the texts, price and times and keeps
    // the mark.
    if (_giftPackData.giftPackConfig.activityId < server.activityId) {
        _giftPackData = ::GiftPackData{};
    }
    _giftPackData.giftPackConfig = server;
    Save();
    if (IsShowIcon(false)) {
        CheckHotUpdateAssetsVersion(server.hotUpdateAssetVersion);
    }
}

bool GiftPackManager::IsShowIcon(bool isCheckHotUpdate) const
{
    if (isCheckHotUpdate && !HotUpdateIsReady) {
        return false;
    }
    return GiftPackConfig().IsOpen(0) && !_giftPackData.IsDone;
}

void GiftPackManager::PurchaseDone()
{
    _giftPackData.IsDone = true;
    Save();
}

ItemCountMap GiftPackManager::GetPurchaseAwards() const
{
    return OfferEventRewards::ParseMap(GiftPackConfig().rewards, "GiftPack");
}

ShopModel GiftPackManager::PackModel() const
{
    ShopModel pack;
    pack.ID = static_cast<std::int32_t>(GiftPackConfig().activityId);
    pack.GoogleItemId = GiftPackConfig().GoogleItemId;
    pack.AppleItemId = GiftPackConfig().AppleItemId;
    pack.Price = GiftPackConfig().price;
    pack.PackDes = "GiftPack";
    return pack;
}

ItemCountMap GiftPackManager::GrantPurchase()
{
    // The transaction lives to the end of the scope and so spans both the item writes and the save
    // inside PurchaseDone; a game killed in between cannot keep the items with the pack still
    // unmarked.
    engine::PrefsTransaction grant;
    ItemCountMap rewards = GetPurchaseAwards();
    UserData::AddItemNotBroad(rewards, false);
    PurchaseDone();
    return rewards;
}
