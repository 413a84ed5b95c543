#include "engine/sdk/Store.h"

#include "engine/crypto/Crypto.h"
#include "engine/sdk/FrameDelay.h"
#include "engine/sdk/SdkRecorder.h"

namespace engine::sdk {

Store::Store(SdkRecorder* recorder, StoreSettings settings) : m_Recorder(recorder), m_Settings(std::move(settings)) {}

void Store::Record(const char* call, Json args) const
{
    if (m_Recorder != nullptr) {
        m_Recorder->Record("store", call, std::move(args));
    }
}

std::string Store::NewOrderId()
{
    // Random, so that no two runs of the program hand out the same order.
    return "SI." + ToHex(Crypto::RandomBytes(12));
}

void Store::Purchase(const std::string& productId)
{
    Record("Purchase", {{"productId", productId}});
    const StoreResult result = m_Settings.result;
    AfterFrames(m_Alive, m_Settings.frames, [this, productId, result] {
        switch (result) {
        case StoreResult::Complete: m_Events.Completed.Invoke(productId, NewOrderId()); break;
        case StoreResult::Cancel: m_Events.Cancelled.Invoke(productId); break;
        case StoreResult::Fail: m_Events.Failed.Invoke(productId, "Purchase failed (stand-in)"); break;
        case StoreResult::None: break;
        }
    });
}

} // namespace engine::sdk
