#pragma once
// What the events' entry buttons share: the red dot and the time label found under the button, the
// count-down to an edition's end by the event clock, and the pop with its floating "+N" text
// ("popStarImg", "ExpText") that shows what the last level brought.

#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>

namespace engine {
class GameObject;
class Image;
class Label;
} // namespace engine
class ItemBase;
class Notification;

namespace EntryButtonParts {

/// The button's red dot ("background/remind") and time label ("background/time bg/time text").
void BindReminder(const ItemBase& button, engine::Ref<engine::Image>& reminder, engine::Ref<engine::Label>& time);
/// Shows the red dot when due and the seconds left until endTime (one less than the event clock
/// gives, as every entry button counts); returns those seconds.
std::int64_t ShowDotAndTime(engine::Image* reminder, engine::Label* time, bool due, std::int64_t endTime);
/// The integer a notification of that name carries first; none for another notification.
std::optional<std::int32_t> NotifiedValue(const Notification& notification, std::uint32_t name);
/// The pop of "popStarImg", then "+value" in "ExpText" fading in, rising and fading out.
void PlayExpAni(engine::GameObject& button, std::int32_t value);

} // namespace EntryButtonParts
