/*
 * Forwards the container's one action to the developer panel's toggle.
 */
#include "debug/DebugSROptions.h"

#include "debug/DebugView.h"

void DebugSROptions::ToggleDebug() { DebugView::ToggleShow(); }
