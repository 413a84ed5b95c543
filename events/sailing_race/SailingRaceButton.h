#pragma once
// SailingRaceButton: the sailing race's entry icon on the home page ("SailingRaceButton") and on the win
// panel's strip. It shows the time left ("background/time bg/time text") and a red dot
// ("background/remind": always for a player not yet racing, at full progress for a racer), opens the
// race panel for a racer or the launcher for anyone else (nothing without a network), and plays a "+N"
// over "popStarImg" and "ExpText" when the race gains progress (notification 146, or the win strip).

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
class Label;
} // namespace engine

/// The race's entry icon.
class SailingRaceButton : public ItemBase {
public:
    SailingRaceButton() = default;
    SailingRaceButton(const SailingRaceButton& other) : ItemBase(other) {}

    /// The "+value" animation.
    void PlayExpAni(std::int32_t value);
    /// What a tap does: nothing offline; the race panel for a racer, else the launcher.
    void OnClick();

    engine::Ref<engine::Image> ReminderImage;
    engine::Ref<engine::Label> TimeText;
    /// Seconds left as last shown: endTime - clock - 1.
    std::int64_t TimeRemaining = 0;

    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

protected:
    void OnItemStart() override;
    void OneSecondExecute() override;
};
