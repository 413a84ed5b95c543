#include "shop/PurchaseManager.h"

#include "ads_analytics/analytics/KRVAdNetWorkManager.h"
#include "ads_analytics/analytics/ThirdReporter.h"
#include "ads_analytics/reporting/AdReportUtil.h"
#include "ads_analytics/reporting/BussinessRecords.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "services/EncryptSet.h"
#include "services/GameConfig.h"
#include "services/ModelManager.h"
#include "services/SavedText.h"
#include "services/UserData.h"

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/Sdks.h"
#include "engine/text/Parse.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kTag = "[Purchase] ";
constexpr std::int32_t kHonorPassType = 6;

} // namespace

std::string PurchaseManager::Shortened(const std::string& orderId)
{
    // Enough to tell orders apart in a log, not enough to claim one.
    constexpr std::size_t kShown = 4;
    if (orderId.size() <= kShown) {
        return std::string(orderId.size(), '*');
    }
    return "..." + orderId.substr(orderId.size() - kShown);
}

bool PurchaseManager::GrantCataloguePack(const ShopModel& pack)
{
    if (pack.Type == kHonorPassType) {
        HonorPassManager::Instance().BuyVipSuccess();
        return false;
    }
    UserData::AddShopItem(&pack);
    if (pack.Type == 2 || pack.Type == 5) {
        return false;
    }
    return UserData::CanBoughtAfterBought(&pack);
}

void PurchaseManager::OnInit()
{
    Listen();
    m_Orders.reset();
    LoadOrders();
    // A purchase the store charged in an earlier run and the game never finished comes back now.
    engine::sdk::Sdks::Current().GetStore().RestoreUnfinished();
}

void PurchaseManager::Listen()
{
    engine::sdk::StoreEvents& events = engine::sdk::Sdks::Current().GetStore().Events();
    m_Completed = events.Completed.Subscribe(
        [this](const std::string& product, const std::string& order) { OnCompleted(product, order); });
    m_Cancelled = events.Cancelled.Subscribe([this](const std::string& product) { OnCancelled(product); });
    m_Failed = events.Failed.Subscribe(
        [this](const std::string& product, const std::string& message) { OnFailed(product, message); });
}

bool PurchaseManager::Buy(Order order)
{
    if (m_Pending) {
        engine::Log::Info(std::string(kTag) + "\"" + m_Pending->pack.GoogleItemId + "\" is still being bought; \"" +
                          order.pack.GoogleItemId + "\" waits for another tap");
        return false;
    }
    if (order.pack.GoogleItemId.empty()) {
        engine::Log::Warning(std::string(kTag) + "pack " + std::to_string(order.pack.ID) +
                             " has no product id; nothing is bought");
        return false;
    }
    Listen();
    const std::string product = order.pack.GoogleItemId;
    m_Pending = std::move(order);
    EncryptSet::SetString(kPendingKey, product);
    engine::sdk::Sdks::Current().GetStore().Purchase(product);
    return true;
}

void PurchaseManager::LoadOrders()
{
    if (!m_Orders) {
        m_Orders = SavedText::ReadList<std::string>(kOrderIdsKey);
    }
}

bool PurchaseManager::IsOrderSeen(const std::string& orderId)
{
    LoadOrders();
    return std::find(m_Orders->begin(), m_Orders->end(), orderId) != m_Orders->end();
}

std::optional<PurchaseManager::Order> PurchaseManager::RestoredOrder(const std::string& productId) const
{
    if (EncryptSet::GetString(kPendingKey, "") != productId) {
        return std::nullopt;
    }
    const ShopModel* pack = ModelManager::GetShopModelByProductID(productId);
    if (pack == nullptr) {
        for (const auto& [name, restorer] : m_Restorers) {
            if (std::optional<Order> offer = restorer ? restorer(productId) : std::nullopt) {
                return offer;
            }
        }
        return std::nullopt;
    }
    Order order;
    order.pack = *pack;
    order.grantAndMark = [pack = *pack] { GrantCataloguePack(pack); };
    return order;
}

void PurchaseManager::OnCompleted(const std::string& productId, const std::string& orderId)
{
    // An empty id or one that separates the saved list could not be told from another order.
    const bool usable = !orderId.empty() && orderId.find('#') == std::string::npos;
    if (usable && IsOrderSeen(orderId)) {
        engine::Log::Warning(std::string(kTag) + "the completion of \"" + productId + "\" repeats order " +
                             Shortened(orderId) + "; nothing is granted");
        // Granted in a run that ended before it told the store. The purchase waiting (if any) still
        // waits for its own answer.
        engine::sdk::Sdks::Current().GetStore().Finish(orderId);
        return;
    }
    const bool waited = m_Pending && m_Pending->pack.GoogleItemId == productId;
    // Without a purchase waiting, the game may have been killed between a purchase and its answer.
    std::optional<Order> restored = m_Pending ? std::nullopt : RestoredOrder(productId);
    if (!waited && !restored) {
        engine::Log::Warning(std::string(kTag) + "a completion of \"" + productId +
                             "\" that no purchase waits for; nothing is granted");
        return;
    }
    if (!usable) {
        engine::Log::Warning(std::string(kTag) + "the completion of \"" + productId +
                             "\" carries no usable order id; nothing is granted");
        return;
    }
    Order order = waited ? std::move(*m_Pending) : std::move(*restored);
    m_Pending.reset();
    Grant(std::move(order), orderId);
}

void PurchaseManager::Grant(Order order, const std::string& orderId)
{
    LoadOrders();
    {
        // The grant, the payer mark and the order id reach the store in one commit, before anything
        // is shown: a game killed meanwhile keeps all of them or none (and the order still waits).
        engine::PrefsTransaction grant;
        if (order.grantAndMark) {
            order.grantAndMark();
        }
        UserData::SetIsPurchaseUser(true);
        m_Orders->push_back(orderId);
        SavedText::WriteList(kOrderIdsKey, *m_Orders);
        EncryptSet::DeleteKey(kPendingKey);
    }
    // Only once the grant is saved: a kill before this leaves the order for the next start.
    engine::sdk::Sdks::Current().GetStore().Finish(orderId);
    engine::Log::Info(std::string(kTag) + "\"" + order.pack.GoogleItemId + "\" bought, order " + Shortened(orderId));
    Report(order.pack, orderId);
    m_Granted.Invoke(order.pack, orderId);
    // A screen that closed meanwhile shows nothing: the goods are in the profile already.
    if (order.present && (!order.screenExists || order.screenExists())) {
        order.present();
    }
}

void PurchaseManager::EndNotBought(const std::string& productId, const char* how)
{
    if (!m_Pending || m_Pending->pack.GoogleItemId != productId) {
        engine::Log::Warning(std::string(kTag) + "\"" + productId + "\" " + how + " with no purchase of it waiting");
        return;
    }
    Order order = std::move(*m_Pending);
    m_Pending.reset();
    EncryptSet::DeleteKey(kPendingKey);
    engine::Log::Info(std::string(kTag) + "\"" + productId + "\" " + how + "; nothing is granted");
    if (order.onNotBought) {
        order.onNotBought();
    }
}

void PurchaseManager::OnCancelled(const std::string& productId) { EndNotBought(productId, "was cancelled"); }

void PurchaseManager::OnFailed(const std::string& productId, const std::string& message)
{
    engine::Log::Warning(std::string(kTag) + "\"" + productId + "\" failed: " + message);
    EndNotBought(productId, "failed");
}

void PurchaseManager::Report(const ShopModel& pack, const std::string& orderId) const
{
    double price = 0.0;
    if (!engine::TryParseDouble(pack.Price, price)) {
        price = 0.0;
    }
    const std::string name = !pack.PackDes.empty() ? pack.PackDes : pack.GoogleItemId;
    // The receipt is not checked with a server here, so the record does not claim it was.
    AdReportUtil::ReportIap(price, name, "USD", pack.GoogleItemId, orderId, "false");
    corvane::ThirdReporter::ReportShoppingInMall("google", "0_11", Report::Model::ShopBuyModel::Build(pack, "google"),
                                                 GameConfig::IsReport);
    KRVAdNetWorkManager::Instance().SetPurchase();
}
