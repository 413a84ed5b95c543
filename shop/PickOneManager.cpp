/*
 * Holds the offer's saved record, merges remote configurations into it and sells its options. Both
 * Buy and the restorer registered in OnInit build an order whose grantAndMark ends in
 * GrantAndMark, so a purchase finished in a later run grants in the same way as one finished at
 * once. The record is saved after each merge and each grant, and the edition number decides
 * whether a purchase marks the current record as bought.
 */
#include "shop/PickOneManager.h"

#include "events/SavedRecord.h"
#include "shop/OfferRewards.h"
#include "shop/PurchaseManager.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "services/EncryptSet.h"

#include <utility>

namespace {

constexpr const char* kTag = "PickOne";

} // namespace

void PickOneManager::OnInit()
{
    Load();
    PurchaseManager::Instance().SetRestorer(
        kTag, [](const std::string& productId) -> std::optional<PurchaseManager::Order> {
            const PickOneManager& manager = Instance();
            // The empty id is refused up front, since it would match an option that has no product
            // set.
            if (manager.m_Config.isBuy || productId.empty()) {
                return std::nullopt;
            }
            // Starts at -1, so the buy-all option is tried first. The cast to int matters:
            // compared with an unsigned size, -1 would become a huge number and the loop would not
            // run.
            for (int option = kAllPacks; option < static_cast<int>(manager.m_Config.packs.size()); ++option) {
                const PickOnePack* pack = manager.Option(option);
                std::optional<ItemCountMap> rewards = manager.Rewards(option);
                if (pack == nullptr || pack->shopId != productId || !rewards) {
                    continue;
                }
                PurchaseManager::Order order;
                order.pack = Pack(*pack);
                // Edition and rewards are copied into the order, so a configuration that arrives
                // before the completion does not change what is granted.
                order.grantAndMark = [periods = manager.m_Config.periods, granted = *rewards] {
                    Instance().GrantAndMark(periods, granted);
                };
                return order;
            }
            return std::nullopt;
        });
}

void PickOneManager::Load() { m_Config = LoadSavedRecord<::PickOneConfig>(kTag, SaveKey, BadSaveKey); }

void PickOneManager::Save() const { EncryptSet::SetString(SaveKey, engine::ToJsonText(m_Config)); }

void PickOneManager::RefreshConfig(const std::string& json)
{
    ::PickOneConfig server;
    std::string error;
    // Read into a local record, so a text that fails halfway cannot leave m_Config partly changed.
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning(std::string("[") + kTag + "] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

void PickOneManager::DataCheck(const ::PickOneConfig& serverConfig)
{
    if (m_Config.PeriodsIsNotNull()) {
        // Within one edition the fields are copied one by one so that isBuy survives. With edition
        // 3 saved as bought, a 3 from the server may change prices but stays bought, a 4 replaces
        // the whole record and a 2 is ignored.
        if (m_Config.periods == serverConfig.periods) {
            m_Config.allPack = serverConfig.allPack;
            m_Config.packs = serverConfig.packs;
            m_Config.startTime = serverConfig.startTime;
            m_Config.endTime = serverConfig.endTime;
            m_Config.openLevel = serverConfig.openLevel;
        } else if (m_Config.periods < serverConfig.periods) {
            m_Config = serverConfig;
        }
    } else if (serverConfig.IsOpen(0)) {
        // A first record is taken only while its offer is open.
        m_Config = serverConfig;
    }
    Save();
}

const PickOnePack* PickOneManager::Option(int option) const
{
    if (option == kAllPacks) {
        return &m_Config.allPack;
    }
    if (option < 0 || option >= static_cast<int>(m_Config.packs.size())) {
        return nullptr;
    }
    return &m_Config.packs[static_cast<std::size_t>(option)];
}

std::optional<ItemCountMap> PickOneManager::Rewards(int option) const
{
    const PickOnePack* pack = Option(option);
    if (pack == nullptr) {
        return std::nullopt;
    }
    ItemCountMap rewards;
    if (option != kAllPacks) {
        return OfferRewards::Merge(pack->awards, rewards, kTag) ? std::optional(rewards) : std::nullopt;
    }
    // The buy-all option grants what the packs grant together; its own awards say nothing.
    for (const PickOnePack& each : m_Config.packs) {
        // The map carries over from pack to pack: "1,100" and "1,50;2,3" give 150 of item 1 and 3
        // of item 2. One unreadable pack withdraws the whole option.
        if (!OfferRewards::Merge(each.awards, rewards, kTag)) {
            return std::nullopt;
        }
    }
    return rewards;
}

ShopModel PickOneManager::Pack(const PickOnePack& pack)
{
    ShopModel model;
    model.GoogleItemId = pack.shopId;
    model.AppleItemId = pack.shopId;
    // "$1.99" becomes "1.99"; a price without the sign is kept.
    model.Price = !pack.price.empty() && pack.price.front() == '$' ? pack.price.substr(1) : pack.price;
    model.PackDes = kTitle;
    return model;
}

bool PickOneManager::Buy(int option, std::function<void(const ItemCountMap&)> onBought,
                         std::function<bool()> screenExists)
{
    if (!m_Config.IsShowIcon()) {
        engine::Log::Info(std::string("[") + kTag + "] the offer is over; nothing is bought");
        return false;
    }
    const PickOnePack* pack = Option(option);
    std::optional<ItemCountMap> rewards = Rewards(option);
    if (pack == nullptr || !rewards) {
        return false;
    }
    PurchaseManager::Order order;
    order.pack = Pack(*pack);
    order.grantAndMark = [periods = m_Config.periods, granted = *rewards] {
        Instance().GrantAndMark(periods, granted);
    };
    order.present = [onBought = std::move(onBought), shown = *rewards] {
        if (onBought) {
            onBought(shown);
        }
    };
    order.screenExists = std::move(screenExists);
    return PurchaseManager::Instance().Buy(std::move(order));
}

void PickOneManager::GrantAndMark(std::int64_t periods, const ItemCountMap& rewards)
{
    UserData::AddItemNotBroad(rewards, false);
    // If a newer edition has replaced the record meanwhile, the paid rewards are still granted but
    // the new edition is not marked.
    if (m_Config.periods == periods) {
        m_Config.isBuy = true;
    }
    Save();
    NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
}
