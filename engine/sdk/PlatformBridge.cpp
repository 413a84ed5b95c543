/*
 * Carries text messages to components on named scene objects, and answers the id fetch and the
 * consent flow with such messages. SendMessage goes through the main-thread queue to whichever
 * bridge is current by then, while the two delayed answers call Deliver on the bridge that started
 * them. Both paths meet in Deliver, which records the message before it looks for a receiver.
 */
#include "engine/sdk/PlatformBridge.h"

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/log/Log.h"
#include "engine/sdk/FrameDelay.h"
#include "engine/sdk/SdkRecorder.h"
#include "engine/sdk/Sdks.h"

namespace engine::sdk {

void PlatformBridge::Record(const char* call, Json args) const
{
    if (m_Recorder != nullptr) {
        m_Recorder->Record("platform", call, std::move(args));
    }
}

void PlatformBridge::SendMessage(const std::string& objectName, const std::string& method, const std::string& text)
{
    // The bridge is looked up when the message is handled: the sender's thread never touches it.
    MainThread::Post([objectName, method, text] { Sdks::Current().GetPlatform().Deliver(objectName, method, text); });
}

bool PlatformBridge::Deliver(const std::string& objectName, const std::string& method, const std::string& text)
{
    Record("SendMessage", {{"object", objectName}, {"method", method}, {"text", text}});
    GameObject* target = GameObject::FindActive(objectName);
    bool handled = false;
    if (target != nullptr) {
        for (PlatformMessageReceiver* receiver : target->GetComponents<PlatformMessageReceiver>()) {
            // The call stands left of ||, so every receiver gets the message even after an earlier
            // one has taken it.
            handled = receiver->OnPlatformMessage(method, text) || handled;
        }
    }
    if (!handled) {
        Log::Warning("[Sdk] platform message " + method + " found no receiver on \"" + objectName + "\"");
    }
    return handled;
}

void PlatformBridge::StartAdvertisingIdFetch()
{
    Record("StartFetch", Json::object());
    // An empty optional means no answer at all; 0 is a set value and still leads to one.
    if (!m_Settings.advertisingIdFrames) {
        return;
    }
    // Copied at the start, so changes made through Settings() while the fetch runs do not alter
    // its answer.
    const std::string receiver = m_Settings.messageReceiver;
    const std::string answer = m_Settings.advertisingIdAnswer;
    AfterFrames(m_Alive, *m_Settings.advertisingIdFrames,
                [this, receiver, answer] { Deliver(receiver, "handleGaid", answer); });
}

void PlatformBridge::StartConsentFlow(bool debug)
{
    Record("InitUserMessage", {{"debug", debug}});
    if (!m_Settings.consentSendsInitAds) {
        return;
    }
    const std::string receiver = m_Settings.messageReceiver;
    AfterFrames(m_Alive, m_Settings.consentFrames, [this, receiver] { Deliver(receiver, "InitAds", "true"); });
}

} // namespace engine::sdk
