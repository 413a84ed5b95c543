#pragma once
// The app store's purchase SDK: one purchase of a product at a time, answered by a completion (the
// product id and the store's order id), a cancel or a failure. The stand-in answers as its settings
// script it (SdkSettings::store, changeable by tests): complete, cancel or fail, a number of frames
// after the request, on the main thread. Every order id it hands out is new, also across runs. Every
// call is recorded ("store.Purchase"); tests raise answers of their own through the events.
// As a real store does, a completed purchase stays unfinished until the game finishes it (after its
// grant is saved), and RestoreUnfinished delivers every unfinished one again, with its own order id:
// a game killed between the store's charge and its grant gets the completion on its next start. The
// stand-in keeps the unfinished purchases in the data folder ("store_unfinished.json"), as the store's
// side of the purchase outlives the game's process.

#include "engine/arch/Event.h"
#include "engine/json/Json.h"
#include "engine/sdk/SdkSettings.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdk {

class SdkRecorder;

/// The answers of the store to a purchase.
struct StoreEvents {
    /// (product id, order id)
    Event<const std::string&, const std::string&> Completed;
    /// (product id)
    Event<const std::string&> Cancelled;
    /// (product id, the store's message)
    Event<const std::string&, const std::string&> Failed;
};

/// A purchase the store charged that the game has not finished.
struct UnfinishedPurchase {
    std::string productId;
    std::string orderId;
};

/// The store SDK (scripted recording stand-in by default).
class Store {
public:
    Store(SdkRecorder* recorder, StoreSettings settings);
    virtual ~Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// Asks the store to sell productId; its answer comes through Events().
    virtual void Purchase(const std::string& productId);

    /// The game has granted orderId: the store forgets it (a real store's acknowledgement).
    virtual void Finish(const std::string& orderId);
    /// Delivers every unfinished purchase again through Events().Completed (a start's query).
    virtual void RestoreUnfinished();

    StoreEvents& Events() { return m_Events; }

    // ----- the stand-in's controls (tests) -----
    /// How the next purchases are answered.
    StoreSettings& Script() { return m_Settings; }
    /// A fresh order id, as the store would give one.
    static std::string NewOrderId();
    /// The purchases charged and not finished, oldest first.
    std::vector<UnfinishedPurchase> Unfinished() const;
    /// The unfinished purchases' file in the data folder (in memory only without an application).
    static constexpr const char* kUnfinishedFile = "store_unfinished.json";

protected:
    void Record(const char* call, Json args) const;

private:
    std::filesystem::path UnfinishedPath() const;
    void KeepUnfinished(std::vector<UnfinishedPurchase> purchases);
    bool IsUnfinished(const std::string& orderId) const;

    SdkRecorder* m_Recorder;
    std::vector<UnfinishedPurchase> m_Unfinished;
    StoreSettings m_Settings;
    StoreEvents m_Events;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace engine::sdk
