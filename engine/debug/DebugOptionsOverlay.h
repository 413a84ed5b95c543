#pragma once
// DebugOptionsOverlay: the stand-in for the on-device debug options overlay. The overlay is a platform
// service; here starting it is only recorded for the run (how often it was started), and nothing shows.

namespace engine::DebugOptionsOverlay {

/// Starts the overlay (again: only counted).
void Init();
/// How often Init ran in this application; 0 without one.
int InitCount();
bool IsStarted();

} // namespace engine::DebugOptionsOverlay
