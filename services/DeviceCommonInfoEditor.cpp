/*
 * Reports the fetch as successful at once, takes the device id from the engine and only logs a
 * store opening.
 */
#include "services/DeviceCommonInfoEditor.h"

#include "engine/device/Device.h"
#include "engine/log/Log.h"

void DeviceCommonInfoEditor::StartFetch(GiftDeviceFetchResult resultHanlder)
{
    if (resultHanlder) {
        // The callback runs inside this call, before StartFetch returns.
        resultHanlder(true);
    }
}

std::string DeviceCommonInfoEditor::DeviceId() { return engine::Device::UniqueIdentifier(); }

bool DeviceCommonInfoEditor::OpenGoogleStore()
{
    engine::Log::Error("DeviceCommonInfoEditor.OpenGoogleStore");
    return true;
}
