#pragma once
// What the renderer noticed while drawing, for the tools that check the game's screens: the images and
// sprites drawn with a sprite name that has no picture behind it (they show as plain squares of their
// colour), and a switch that leaves every label out of the frame (to see what lies under the text).
// Drawing may run on several threads; the record is shared and locked.

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class GameObject;

namespace RenderCounters {

/// Forgets the draws recorded so far.
void Reset();
/// Each (sprite name, object path) drawn without a picture since the last Reset.
std::set<std::pair<std::string, std::string>> MissingPictures();
/// Records a draw of a named sprite that has no picture (the renderer calls it).
void CountMissingPicture(std::string_view spriteName, const GameObject& object);

/// While on, labels (plain, rich and scene text) are not drawn.
void SetLabelsHidden(bool hidden);
bool LabelsHidden();

} // namespace RenderCounters

} // namespace engine
