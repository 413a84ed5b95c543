#include "engine/debug/DebugOptionsOverlay.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"

namespace engine::DebugOptionsOverlay {

namespace {

struct OverlayState {
    int initCount = 0;
};

} // namespace

void Init()
{
    if (Application* app = Application::Instance()) {
        if (app->Attachment<OverlayState>().initCount++ == 0) {
            Log::Info("Debug options overlay started (stand-in: nothing is shown)");
        }
    }
}

int InitCount()
{
    Application* app = Application::Instance();
    return app != nullptr ? app->Attachment<OverlayState>().initCount : 0;
}

bool IsStarted() { return InitCount() > 0; }

} // namespace engine::DebugOptionsOverlay
