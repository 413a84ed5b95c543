#pragma once
// SpaceTripButton: the space trip's entry icon on the home page and the win strip. A tap opens the
// pinball (only with a network connection); every second it shows the red dot while balls are left and
// the time to the season's end; it plays "+N" when balls come in.

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
class Label;
} // namespace engine

/// The space trip's entry icon.
class SpaceTripButton : public ItemBase {
public:
    SpaceTripButton() = default;
    SpaceTripButton(const SpaceTripButton& other) : ItemBase(other) {}

    /// The "+value" animation.
    void PlayExpAni(std::int32_t value);
    /// What a tap does.
    void OnClick();

    engine::Ref<engine::Image> ReminderImage;
    engine::Ref<engine::Label> TimeText;
    std::int64_t TimeRemaining = 0;

    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

protected:
    void OnItemStart() override;
    void OneSecondExecute() override;
};
