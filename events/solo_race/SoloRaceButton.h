#pragma once
// SoloRaceButton: the duel's entry icon on the home page ("TopArea/RightBtnList/SoloRaceButton") and the
// win panel's strip. It counts down to the duel's end (the edition's end before a match), shows the red
// dot ("background/remind") except while the duel runs, and opens the race panel.

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>

namespace engine {
class Image;
class Label;
} // namespace engine

namespace SoloRace {

class SoloRaceButton : public ItemBase {
public:
    SoloRaceButton() = default;
    SoloRaceButton(const SoloRaceButton& other) : ItemBase(other) {}

    /// The pop of "popStarImg" (the win strip, while the duel runs).
    void PlayExpAni();

    engine::Ref<engine::Image> ReminderImage;
    engine::Ref<engine::Label> TimeText;
    std::int64_t TimeRemaining = 60;

protected:
    void OnItemStart() override;
    void OneSecondExecute() override;
};

} // namespace SoloRace

using SoloRace::SoloRaceButton;
