#pragma once
// DebugOptionsOverlay: the stand-in for the on-device debug options overlay, a developer's way into the
// game's own options. Once started it keeps a small button ("DebugOptionsOverlay/Open") on a canvas of
// its own above every other, kept across scene loads; the button opens a list with one button per
// registered action ("DebugOptionsOverlay/List/<name>"), and a tap on one runs it and closes the list.
// Everything lives with the running application; without one, calls are ignored.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::DebugOptionsOverlay {

/// Name of the overlay's root object.
inline constexpr const char* kRootName = "DebugOptionsOverlay";

/// Starts the overlay: builds its button on the first call (later calls are only counted).
void Init();
/// How often Init ran in this application; 0 without one.
int InitCount();
bool IsStarted();

/// Lists an action under name; a name listed already gets the new action (one button per name).
void AddAction(const std::string& name, std::function<void()> action);
/// The listed action names, in the order they were first added.
std::vector<std::string> ActionNames();
/// Runs the action of that name; false when none is listed.
bool RunAction(const std::string& name);

/// The overlay's root object, or null before Init.
GameObject* Root();
/// Opens or closes the list of actions.
void SetListOpen(bool open);
bool IsListOpen();

} // namespace engine::DebugOptionsOverlay
