#include "shop/PurchaseManager.h"

#include "ads_analytics/analytics/KRVAdNetWorkManager.h"
#include "ads_analytics/analytics/ThirdReporter.h"
#include "ads_analytics/reporting/AdReportUtil.h"
#include "ads_analytics/reporting/BussinessRecords.h"
#include "services/GameConfig.h"
#include "services/SavedText.h"
#include "services/UserData.h"

#include "engine/log/Log.h"
#include "engine/sdk/Sdks.h"
#include "engine/text/Parse.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kTag = "[Purchase] ";

} // namespace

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

void PurchaseManager::OnCompleted(const std::string& productId, const std::string& orderId)
{
    if (!m_Pending || m_Pending->pack.GoogleItemId != productId) {
        engine::Log::Warning(std::string(kTag) + "a completion of \"" + productId +
                             "\" that no purchase waits for; nothing is granted");
        return;
    }
    // An empty id or one that separates the saved list could not be told from another order.
    if (orderId.empty() || orderId.find('#') != std::string::npos) {
        engine::Log::Warning(std::string(kTag) + "the completion of \"" + productId +
                             "\" carries no usable order id; nothing is granted");
        return;
    }
    if (IsOrderSeen(orderId)) {
        engine::Log::Warning(std::string(kTag) + "order " + orderId + " was granted before; nothing is granted");
        return;
    }
    Order order = std::move(*m_Pending);
    m_Pending.reset();
    // The grant, the payer mark and the order id go together, before anything is shown.
    if (order.grantAndMark) {
        order.grantAndMark();
    }
    UserData::SetIsPurchaseUser(true);
    m_Orders->push_back(orderId);
    SavedText::WriteList(kOrderIdsKey, *m_Orders);
    engine::Log::Info(std::string(kTag) + "\"" + productId + "\" bought, order " + orderId);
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
