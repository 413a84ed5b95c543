#pragma once
// The app store's purchase SDK: one purchase of a product at a time, answered by a completion (the
// product id and the store's order id), a cancel or a failure. The stand-in answers as its settings
// script it (SdkSettings::store, changeable by tests): complete, cancel or fail, a number of frames
// after the request, on the main thread. Every order id it hands out is new, also across runs. Every
// call is recorded ("store.Purchase"); tests raise answers of their own through the events.

#include "engine/arch/Event.h"
#include "engine/json/Json.h"
#include "engine/sdk/SdkSettings.h"

#include <memory>
#include <string>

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

/// The store SDK (scripted recording stand-in by default).
class Store {
public:
    Store(SdkRecorder* recorder, StoreSettings settings);
    virtual ~Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// Asks the store to sell productId; its answer comes through Events().
    virtual void Purchase(const std::string& productId);

    StoreEvents& Events() { return m_Events; }

    // ----- the stand-in's controls (tests) -----
    /// How the next purchases are answered.
    StoreSettings& Script() { return m_Settings; }
    /// A fresh order id, as the store would give one.
    static std::string NewOrderId();

protected:
    void Record(const char* call, Json args) const;

private:
    SdkRecorder* m_Recorder;
    StoreSettings m_Settings;
    StoreEvents m_Events;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace engine::sdk
