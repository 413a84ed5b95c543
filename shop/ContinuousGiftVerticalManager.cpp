/*
 * Keeps the vertical chain's live configuration, saves it as text and turns its boxes into claims
 * and store orders. OnInit loads the record before it registers the restorer, because the restorer
 * looks boxes up in that record. Server text enters through RefreshConfig, is parsed into a
 * temporary, and reaches the live record only by the merge in DataCheck. Free boxes, purchases and
 * restored orders all end in ClaimBox, which sets the claimed mark.
 */
#include "shop/ContinuousGiftVerticalManager.h"

#include "events/SavedRecord.h"
#include "shop/GiftChain.h"
#include "shop/OfferEventRewards.h"
#include "shop/PurchaseManager.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"

bool ContinuousGiftVerticalConfig::IsPop() const { return GiftChain::IsPop(*this, continuousGiftConfigVerticalItems); }

bool ContinuousGiftVerticalConfig::IsGetReward() const
{
    return GiftChain::IsGetReward(continuousGiftConfigVerticalItems);
}

void ContinuousGiftVerticalManager::OnInit()
{
    Load();
    PurchaseManager::Instance().SetRestorer(
        "ContinuousGiftVertical", [](const std::string& productId) -> std::optional<PurchaseManager::Order> {
            const ContinuousGiftConfigVerticalItem* box =
                GiftChain::BoxOnSale(Instance().m_Config.continuousGiftConfigVerticalItems, productId);
            if (box == nullptr) {
                return std::nullopt;
            }
            PurchaseManager::Order order;
            order.pack = PackModel(*box);
            // The grant captures the id and not the box pointer, so it looks the box up again when
            // it runs and does not depend on the vector staying in place.
            order.grantAndMark = [id = box->id] { Instance().ClaimBox(id); };
            return order;
        });
}

void ContinuousGiftVerticalManager::Load()
{
    m_Config = LoadSavedRecord<::ContinuousGiftVerticalConfig>("ContinuousGiftVertical", SaveKey, BadSaveKey);
}

void ContinuousGiftVerticalManager::Save() { EncryptSet::SetString(SaveKey, engine::ToJsonText(m_Config)); }

void ContinuousGiftVerticalManager::RefreshConfig(const std::string& json)
{
    ::ContinuousGiftVerticalConfig server;
    std::string error;
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning("[ContinuousGiftVertical] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

void ContinuousGiftVerticalManager::DataCheck(const ::ContinuousGiftVerticalConfig& serverConfig)
{
    // An Ignored merge writes nothing; with any other result the merged record is saved at once.
    if (GiftChain::MergeChain(m_Config, serverConfig,
                              &::ContinuousGiftVerticalConfig::continuousGiftConfigVerticalItems,
                              UserData::PlayLevel()) != GiftChain::Merge::Ignored) {
        Save();
    }
}

ContinuousGiftConfigVerticalItem* ContinuousGiftVerticalManager::FindItem(std::int32_t id)
{
    return GiftChain::BoxById(m_Config.continuousGiftConfigVerticalItems, id);
}

ShopModel ContinuousGiftVerticalManager::PackModel(const ContinuousGiftConfigVerticalItem& item)
{
    ShopModel pack;
    pack.ID = item.id;
    pack.GoogleItemId = item.sku;
    pack.Price = item.price;
    pack.PackDes = "ContinuousGiftVertical";
    return pack;
}

bool ContinuousGiftVerticalManager::ClaimBox(std::int32_t id)
{
    ContinuousGiftConfigVerticalItem* item = FindItem(id);
    // The IsGet test makes a second claim of the same box grant nothing.
    if (item == nullptr || item->IsGet) {
        engine::Log::Warning("[ContinuousGiftVertical] box " + std::to_string(id) + " is not there to claim");
        return false;
    }
    // Stays open until the function returns, so the saved mark and the rewards share one commit.
    // Ending it before GrantBox would let a kill in between leave the box marked but unpaid.
    engine::PrefsTransaction claim;
    item->IsGet = true;
    Save();
    OfferEventRewards::GrantBox(OfferEventRewards::ParseMap(item->rewards, "ContinuousGiftVertical"));
    return true;
}
