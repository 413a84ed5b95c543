/*
 * Keeps the chain of gift boxes: loads and saves it, merges server configurations into it and
 * grants a box's rewards on a claim. Saved state is loaded first, and RefreshConfig later passes
 * new text through DataCheck, which saves a changed chain. The claim path marks the box and grants
 * its rewards together, and purchases restored after a restart use it too.
 */
#include "shop/ContinuousGiftManager.h"

#include "shop/GiftChain.h"
#include "shop/OfferEventRewards.h"
#include "shop/PurchaseManager.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/CommonDataService.h"

namespace ContinuousGift {

bool ContinuousGiftConfig::IsPop() const { return GiftChain::IsPop(*this, continuousGiftConfigItems); }

bool ContinuousGiftConfig::IsGetReward() const { return GiftChain::IsGetReward(continuousGiftConfigItems); }

} // namespace ContinuousGift

using ContinuousGift::ContinuousGiftConfigItem;

void ContinuousGiftManager::OnInit()
{
    HotUpdateAssetsAbstractSingleton<ContinuousGiftManager>::OnInit();
    Load();
    // A box the store charged for in a run killed before the claim is claimed when the answer comes.
    PurchaseManager::Instance().SetRestorer(
        "ContinuousGift", [](const std::string& productId) -> std::optional<PurchaseManager::Order> {
            // The product id is matched against the chain as it stands when the store answers, not
            // as it was at registration. With no matching box, the empty result tells the purchase
            // manager that there is no order here.
            const ContinuousGiftConfigItem* box =
                GiftChain::BoxOnSale(Instance().m_Config.continuousGiftConfigItems, productId);
            if (box == nullptr) {
                return std::nullopt;
            }
            PurchaseManager::Order order;
            order.pack = PackModel(*box);
            // Captures the id by value and looks the box up again at the claim, since a merge in
            // between may have replaced the list that the pointer leads into.
            order.grantAndMark = [id = box->id] { Instance().ClaimBox(id); };
            return order;
        });
    // Asks without the readiness test: the assets this check is about need not be ready yet, and
    // requiring them would skip the check.
    if (IsShowIcon(false)) {
        CheckHotUpdateAssetsVersion(m_Config.hotUpdateAssetVersion);
    }
}

void ContinuousGiftManager::Load()
{
    m_Config = CommonDataService::Instance().GetData<ContinuousGift::ContinuousGiftConfig>(SaveName);
}

void ContinuousGiftManager::Save() { CommonDataService::Instance().SetData(SaveName, m_Config); }

void ContinuousGiftManager::RefreshConfig(const std::string& json)
{
    // The text is read into a separate record, so a failed or partial read leaves the stored chain
    // untouched.
    ContinuousGift::ContinuousGiftConfig server;
    std::string error;
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning("[ContinuousGift] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

void ContinuousGiftManager::DataCheck(const ContinuousGift::ContinuousGiftConfig& serverConfig)
{
    using GiftChain::Merge;
    const Merge merge =
        GiftChain::MergeChain(m_Config, serverConfig, &ContinuousGift::ContinuousGiftConfig::continuousGiftConfigItems,
                              UserData::PassLevel() + 1);
    // An ignored merge ends here with nothing saved. Other results go on to the save, including
    // those that log nothing.
    if (merge == Merge::Ignored) {
        return;
    }
    if (merge == Merge::Taken) {
        engine::Log::Info("不存在活动 直接使用");
    } else if (merge == Merge::Replaced) {
        engine::Log::Info("本地的期数 小于 最新的期数 进行覆盖");
    }
    Save();
    if (IsShowIcon(false)) {
        CheckHotUpdateAssetsVersion(m_Config.hotUpdateAssetVersion);
    }
}

bool ContinuousGiftManager::IsShowIcon(bool isCheckHotUpdate) const
{
    if (isCheckHotUpdate && !HotUpdateIsReady) {
        return false;
    }
    // The icon stays as long as either test on the chain holds, even when the other has stopped.
    return m_Config.IsPop() || m_Config.IsGetReward();
}

ContinuousGiftConfigItem* ContinuousGiftManager::FindItem(std::int32_t id)
{
    return GiftChain::BoxById(m_Config.continuousGiftConfigItems, id);
}

ShopModel ContinuousGiftManager::PackModel(const ContinuousGiftConfigItem& item)
{
    ShopModel pack;
    // The box id doubles as the pack id, and the description carries the same name under which the
    // restorer is registered.
    pack.ID = item.id;
    pack.GoogleItemId = item.sku;
    pack.AppleItemId = item.AppleItemId;
    pack.Price = item.price;
    pack.PackDes = "ContinuousGift";
    return pack;
}

bool ContinuousGiftManager::ClaimBox(std::int32_t id)
{
    ContinuousGiftConfigItem* item = FindItem(id);
    // A box already marked is refused, so a repeated claim for the same id grants nothing more.
    if (item == nullptr || item->IsGet) {
        engine::Log::Warning("[ContinuousGift] box " + std::to_string(id) + " is not there to claim");
        return false;
    }
    // Lives until the method returns, so the mark, the save and the reward grant all fall within
    // one transaction.
    engine::PrefsTransaction claim;
    item->IsGet = true;
    Save();
    OfferEventRewards::GrantBox(OfferEventRewards::ParseMap(item->rewards, "ContinuousGift"));
    return true;
}
