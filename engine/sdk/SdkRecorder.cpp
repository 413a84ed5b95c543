/*
 * Appends each call to one list and answers queries by scanning it from the oldest entry.
 */
#include "engine/sdk/SdkRecorder.h"

namespace engine::sdk {

void SdkRecorder::Record(std::string_view sdk, std::string_view call, Json args)
{
    m_Calls.push_back({std::string(sdk), std::string(call), std::move(args)});
}

std::vector<SdkCall> SdkRecorder::CallsTo(std::string_view sdk, std::string_view call) const
{
    std::vector<SdkCall> found;
    for (const SdkCall& entry : m_Calls) {
        // An empty call matches every operation, so CallsTo("store") returns all the store's
        // entries.
        if (entry.sdk == sdk && (call.empty() || entry.call == call)) {
            found.push_back(entry);
        }
    }
    return found;
}

} // namespace engine::sdk
