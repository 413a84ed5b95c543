#pragma once
// PurchaseManager: the one way every buy button of the shops and offers buys a pack from the store.
// One purchase is pending at a time; a buy asked meanwhile does nothing. The store's completion of the
// pending product with an order id never seen before runs, in one step, the buyer's grant-and-mark
// step, counts the player as a payer, keeps the order id (saved "StoreOrderIds") and sends the
// purchase reports; then the buyer's presentation runs while its screen still exists. A cancel or a
// failure ends the purchase and grants nothing; a completion of another product or of an order already
// seen grants nothing. The product being bought is saved ("StorePendingProduct"), so that a completion
// the store delivers after the game was killed mid-purchase is granted once on the next run, by the
// catalogue's own grant or an offer's restorer. The store is told an order is finished only once its
// grant is saved, and at boot it is asked for the purchases left unfinished, which it delivers again.
// Order ids reach the log only shortened. Main thread.

#include "services/ShopModel.h"

#include "engine/arch/Event.h"
#include "foundation/tools/Singleton.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// The store purchases of the game.
class PurchaseManager : public Kestrel::Tools::Singleton<PurchaseManager> {
public:
    /// The saved order ids (through EncryptSet), "#" between entries.
    static constexpr const char* kOrderIdsKey = "StoreOrderIds";
    /// The product of the purchase waiting for the store (through EncryptSet); gone once answered.
    static constexpr const char* kPendingKey = "StorePendingProduct";

    /// What one buy asks for.
    struct Order {
        /// The pack as the catalogue or the offer describes it; GoogleItemId is the store's product.
        ShopModel pack;
        /// Grants the pack and marks it bought; runs once, at the completion, before anything shows.
        std::function<void()> grantAndMark;
        /// Shows the purchase on the buyer's screen; runs after the grant while screenExists answers true.
        std::function<void()> present;
        /// Whether the buyer's screen still exists (empty: the presentation always runs).
        std::function<bool()> screenExists;
        /// Runs when the purchase ends without a grant (cancelled, failed).
        std::function<void()> onNotBought;
    };

    /// The order of a product bought in an earlier run that is not a catalogue pack (an offer's), or none.
    using Restorer = std::function<std::optional<Order>(const std::string& productId)>;

    /// Listens to the running application's store, reads the saved orders and asks the store for the
    /// purchases of earlier runs left unfinished (boot).
    void OnInit() override;
    /// Starts buying; false (and nothing asked) while another purchase is pending or without a product.
    bool Buy(Order order);
    /// True while a purchase waits for the store's answer.
    bool IsPending() const { return m_Pending.has_value(); }
    /// The product of the pending purchase; empty when none.
    std::string PendingProduct() const { return m_Pending ? m_Pending->pack.GoogleItemId : std::string(); }
    /// Sets the restorer of an offer (one per name): asked when a completion arrives for a purchase of
    /// an earlier run whose product is no catalogue pack.
    void SetRestorer(const std::string& name, Restorer restorer) { m_Restorers[name] = std::move(restorer); }
    /// True when the order id was granted before (in any run).
    bool IsOrderSeen(const std::string& orderId);

    // The store's answers.
    void OnCompleted(const std::string& productId, const std::string& orderId);
    void OnCancelled(const std::string& productId);
    void OnFailed(const std::string& productId, const std::string& message);

    /// The grant-and-mark step of a catalogue pack: the honour pass's premium track is owned; any other
    /// pack's contents go to the profile (adverts off for the ad-removal kinds) and a limited pack's
    /// purchase is counted. True when the pack can still be bought afterwards.
    static bool GrantCataloguePack(const ShopModel& pack);
    /// The order id as the log shows it: its last four characters only.
    static std::string Shortened(const std::string& orderId);

    /// A purchase was granted (after the grant, before the presentation); for screens and tests.
    engine::Event<const ShopModel&, const std::string&>& Granted() { return m_Granted; }

private:
    friend class Kestrel::Tools::Singleton<PurchaseManager>;
    PurchaseManager() = default;

    /// Listens to the running application's store (again after a restart).
    void Listen();
    void LoadOrders();
    void Report(const ShopModel& pack, const std::string& orderId) const;
    /// Ends the pending purchase without a grant.
    void EndNotBought(const std::string& productId, const char* how);
    /// The order for a completion of a purchase asked in an earlier run: the catalogue pack of the
    /// product with its grant; none when the product was not being bought or is no catalogue pack.
    std::optional<Order> RestoredOrder(const std::string& productId) const;
    /// Grants order under orderId (the completion's checks passed).
    void Grant(Order order, const std::string& orderId);

    std::optional<Order> m_Pending;
    std::map<std::string, Restorer> m_Restorers;
    std::optional<std::vector<std::string>> m_Orders;
    engine::ScopedSubscription m_Completed;
    engine::ScopedSubscription m_Cancelled;
    engine::ScopedSubscription m_Failed;
    engine::Event<const ShopModel&, const std::string&> m_Granted;
};
