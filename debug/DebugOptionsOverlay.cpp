/*
 * Starts the engine's overlay, keeps the option containers and gives the overlay an action for
 * each.
 */
#include "debug/DebugOptionsOverlay.h"

#include "debug/DebugView.h"

#include "engine/debug/DebugOptionsOverlay.h"

void DebugOptionsOverlay::Init()
{
    s_IsStarted = true;
    engine::DebugOptionsOverlay::Init();
}

void DebugOptionsOverlay::AddOptionContainer(std::shared_ptr<DebugSROptions> container)
{
    if (container == nullptr) {
        return;
    }
    s_Containers.push_back(container);
    // The action captures the shared pointer, so it keeps its container alive independently of
    // s_Containers.
    engine::DebugOptionsOverlay::AddAction("ToggleDebug", [container] { container->ToggleDebug(); });
}

void DebugOptionsOverlay::Clear()
{
    s_IsStarted = false;
    s_Containers.clear();
    DebugView::ResetStatics();
}
