/*
 * Records attribution calls and hands the configured conversion text to the listener given to
 * Init. Start chooses between no delivery, delivery inside the call and a countdown over
 * main-thread frames. Init should come before Start, since with a delay of 0 the listener is used
 * at once.
 */
#include "engine/sdk/Attribution.h"

#include "engine/core/MainThread.h"
#include "engine/sdk/SdkRecorder.h"

namespace engine::sdk {

namespace {

// Counts frames down through the main-thread queue (one step per frame), then delivers.
void CountDown(std::weak_ptr<bool> alive, int frames, std::function<void()> deliver)
{
    MainThread::Post([alive = std::move(alive), frames, deliver = std::move(deliver)]() mutable {
        if (alive.expired()) {
            return;
        }
        // With frames at 3 the queued steps see 3, 2 and 1, and the third delivers. The alive
        // check is repeated at every step, so destruction midway ends the countdown.
        if (frames <= 1) {
            deliver();
        } else {
            CountDown(std::move(alive), frames - 1, std::move(deliver));
        }
    });
}

} // namespace

Attribution::Attribution(SdkRecorder* recorder, std::string installId, std::string conversionData,
                         std::optional<int> conversionFrames)
    : m_Recorder(recorder),
      m_InstallId(std::move(installId)),
      m_ConversionData(std::move(conversionData)),
      m_ConversionFrames(conversionFrames)
{}

void Attribution::Record(const char* call, Json args) const
{
    if (m_Recorder != nullptr) {
        m_Recorder->Record("attribution", call, std::move(args));
    }
}

// Replaces the contents of the shared listener, not the pointer, so a countdown already running
// delivers to the newest listener.
void Attribution::Init(const std::string& devKey, const std::string& appId, ConversionListener listener)
{
    Record("Init", {{"devKey", devKey}, {"appId", appId}});
    *m_Listener = std::move(listener);
}

void Attribution::SetCustomerUserId(const std::string& id) { Record("SetCustomerUserId", {{"id", id}}); }

void Attribution::Start()
{
    Record("Start", Json::object());
    if (!m_ConversionFrames) {
        return;
    }
    if (*m_ConversionFrames == 0) {
        Deliver();
        return;
    }
    // The delayed delivery captures copies and a weak reference instead of this, so it never
    // touches the object's members directly.
    const std::weak_ptr<ConversionListener> listener = m_Listener;
    const std::string data = m_ConversionData;
    SdkRecorder* recorder = m_Recorder;
    CountDown(m_Alive, *m_ConversionFrames, [listener, data, recorder] {
        // The lock keeps the listener alive for the length of the callback.
        if (const std::shared_ptr<ConversionListener> target = listener.lock()) {
            if (recorder != nullptr) {
                recorder->Record("attribution", "ConversionData", {{"data", data}});
            }
            if (target->onConversionDataSuccess) {
                target->onConversionDataSuccess(data);
            }
        }
    });
}

void Attribution::Deliver() const
{
    Record("ConversionData", {{"data", m_ConversionData}});
    // An unset callback is skipped, though the delivery has already been recorded.
    if (m_Listener->onConversionDataSuccess) {
        m_Listener->onConversionDataSuccess(m_ConversionData);
    }
}

void Attribution::SendEvent(const std::string& name, const AttributionValues& values)
{
    // Starting from an object makes an empty list record as an empty object. If a key repeats, the
    // later value replaces the earlier one.
    Json map = Json::object();
    for (const auto& [key, value] : values) {
        map[key] = value;
    }
    Record("SendEvent", {{"name", name}, {"values", map}});
}

} // namespace engine::sdk
