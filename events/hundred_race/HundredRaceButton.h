#pragma once
// HundredRaceButton: the hundred-player race's entry icon on the home page and the win strip. It counts
// down to the edition's end, shows the red dot while a sign-up is open or the pot waits, and opens the
// sign-up dialog when a sign-up is open, else the race map (nothing offline).

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>

namespace engine {
class Image;
class Label;
} // namespace engine

class HundredRaceButton : public ItemBase {
public:
    HundredRaceButton() = default;
    HundredRaceButton(const HundredRaceButton& other) : ItemBase(other) {}

    /// Nothing: the race shows no progress on its icon.
    void PlayExpAni() {}
    void OnClick();

    engine::Ref<engine::Image> ReminderImage;
    engine::Ref<engine::Label> TimeText;
    std::int64_t TimeRemaining = 0;

protected:
    void OnItemStart() override;
    void OneSecondExecute() override;
};
