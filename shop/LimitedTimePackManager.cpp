/*
 * Keeps one stored pack configuration, merges server copies into it by edition and sells the pack
 * through PurchaseManager. RefreshConfig parses a text and hands it to DataCheck, which saves the
 * outcome. Buy and the restorer set in OnInit both build orders that end in GrantAndMark, with the
 * edition and rewards captured when the order is built. A configuration that changes while the
 * store is answering therefore alters neither the grant nor the edition that gets marked.
 */
#include "shop/LimitedTimePackManager.h"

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

constexpr const char* kTag = "LimitedTimePack";

} // namespace

bool LimitedTimePackConfig::IsShowIcon() const
{
    if (!IsOpen(0) || isBuy) {
        return false;
    }
    // A configuration that was never filled has userType 0 and falls to the default, so it is
    // offered to nobody. Buy uses this same test before it asks the store.
    switch (userType) {
    case 1: return true;
    case 2: return UserData::IsPurchaseUser();
    case 3: return !UserData::IsPurchaseUser();
    default: return false;
    }
}

void LimitedTimePackManager::OnInit()
{
    Load();
    // A purchase the store answers after a restart finds the edition it was asked for.
    PurchaseManager::Instance().SetRestorer(
        kTag, [](const std::string& productId) -> std::optional<PurchaseManager::Order> {
            const LimitedTimePackConfig& config = Instance().Config();
            std::optional<ItemCountMap> rewards = Rewards(config);
            // An edition already marked as bought gets no order, so a late answer cannot grant it
            // a second time through this path.
            if (config.productId.empty() || config.productId != productId || config.isBuy || !rewards) {
                return std::nullopt;
            }
            PurchaseManager::Order order;
            order.pack = Pack(config);
            // Only the grant is set: the screen that asked belonged to an earlier run, so there is
            // nothing to present to.
            order.grantAndMark = [periods = config.periods, rewards = *rewards] {
                Instance().GrantAndMark(periods, rewards);
            };
            return order;
        });
}

void LimitedTimePackManager::Load() { mConfig = LoadSavedRecord<LimitedTimePackConfig>(kTag, SaveKey, BadSaveKey); }

void LimitedTimePackManager::Save() const { EncryptSet::SetString(SaveKey, engine::ToJsonText(mConfig)); }

void LimitedTimePackManager::RefreshConfig(const std::string& json)
{
    LimitedTimePackConfig server;
    std::string error;
    // Parsed into a local copy, so a text that fails halfway leaves mConfig as it was.
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning(std::string("[") + kTag + "] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

void LimitedTimePackManager::DataCheck(const LimitedTimePackConfig& serverConfig)
{
    if (mConfig.PeriodsIsNotNull()) {
        // The edition number decides: with 5 stored, a server copy of 5 updates the listed fields,
        // 6 replaces everything and 4 is ignored. With no edition stored, a copy is adopted only
        // while it is open.
        if (mConfig.periods == serverConfig.periods) {
            // The same edition: its window, levels and contents move; whether it was bought stays.
            mConfig.startTime = serverConfig.startTime;
            mConfig.endTime = serverConfig.endTime;
            mConfig.openLevel = serverConfig.openLevel;
            mConfig.userType = serverConfig.userType;
            mConfig.productId = serverConfig.productId;
            mConfig.productPrice = serverConfig.productPrice;
            mConfig.bigRewards = serverConfig.bigRewards;
            mConfig.smallRewards = serverConfig.smallRewards;
        } else if (mConfig.periods < serverConfig.periods) {
            // The whole copy includes isBuy, so the bought mark of the previous edition does not
            // carry over.
            mConfig = serverConfig;
        }
    } else if (serverConfig.IsOpen(0)) {
        mConfig = serverConfig;
    }
    Save();
}

std::optional<ItemCountMap> LimitedTimePackManager::Rewards(const LimitedTimePackConfig& config)
{
    ItemCountMap rewards;
    // One unreadable list voids the whole result, so half a pack is never sold.
    if (!OfferRewards::Merge(config.bigRewards, rewards, kTag) ||
        !OfferRewards::Merge(config.smallRewards, rewards, kTag)) {
        return std::nullopt;
    }
    return rewards;
}

std::string LimitedTimePackManager::PriceLabel(const LimitedTimePackConfig& config)
{
    return config.productPrice.empty() ? std::string(kDefaultPrice) : config.productPrice;
}

ShopModel LimitedTimePackManager::Pack(const LimitedTimePackConfig& config)
{
    // For Price only a leading dollar sign is cut: "$4.99" becomes "4.99", while "4.99" or an
    // empty text passes unchanged. The default price is used by PriceLabel alone.
    ShopModel pack;
    pack.GoogleItemId = config.productId;
    pack.AppleItemId = config.productId;
    // The purchase report reads a number.
    pack.Price = !config.productPrice.empty() && config.productPrice.front() == '$' ? config.productPrice.substr(1)
                                                                                    : config.productPrice;
    pack.PackDes = kTitle;
    return pack;
}

bool LimitedTimePackManager::Buy(std::function<void(const ItemCountMap&)> onBought, std::function<bool()> screenExists)
{
    if (!mConfig.IsShowIcon()) {
        engine::Log::Info(std::string("[") + kTag + "] the pack is not on offer; nothing is bought");
        return false;
    }
    std::optional<ItemCountMap> rewards = Rewards(mConfig);
    if (!rewards) {
        return false;
    }
    PurchaseManager::Order order;
    order.pack = Pack(mConfig);
    order.grantAndMark = [periods = mConfig.periods, granted = *rewards] { Instance().GrantAndMark(periods, granted); };
    // Only shows the result. The grant sits in grantAndMark, so it does not depend on the screen
    // that sold the pack.
    order.present = [onBought = std::move(onBought), shown = *rewards] {
        if (onBought) {
            onBought(shown);
        }
    };
    order.screenExists = std::move(screenExists);
    return PurchaseManager::Instance().Buy(std::move(order));
}

void LimitedTimePackManager::GrantAndMark(std::int64_t periods, const ItemCountMap& rewards)
{
    // The store answered once for this order; the edition it was bought in is what gets marked.
    UserData::AddItemNotBroad(rewards, false);
    // If edition 6 replaced edition 5 while the store was answering, the rewards of 5 are still
    // granted but 6 stays unbought and on offer.
    if (mConfig.periods == periods) {
        mConfig.isBuy = true;
    }
    Save();
    // The home page hides the button whichever screen sold the pack, and even when that one has closed.
    NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
}
