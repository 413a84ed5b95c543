#pragma once
// ClimbingTowerEnter (the package's "ClimbingTowerEnter"): the tower's entry icon on home, on the win
// strip and, as the loss warning, on the lose, quit and retry screens. The fill shows the floors toward
// the next chest; a tap opens the panel once joined, the poster before.

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
class Label;
} // namespace engine

/// The tower's entry icon.
class ClimbingTowerEnter : public ItemBase {
public:
    ClimbingTowerEnter() = default;
    ClimbingTowerEnter(const ClimbingTowerEnter& other) : ItemBase(other) {}

    /// The fill of progress p toward target (a target of 0 shows a full bar), clamped to 0..1.
    static float FillOf(std::int32_t progress, std::int32_t target);

    /// The fill before the latest wins.
    void InitProgress();
    /// After a win: the pop star, then the fill grows to the floors reached.
    void PlayExpAni(std::int32_t value);
    void AddProgressAni();
    /// The loss warning: the fill drains over and over.
    void LoseProgressAni();
    void OnClick();

    engine::Ref<engine::Image> ReminderImage;
    engine::Ref<engine::Label> TimeText;
    std::int64_t TimeRemaining = 0;
    engine::Ref<engine::Image> ImgFill;

    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OneSecondExecute() override;
    void OneFrameExecute() override;

private:
    bool m_Losing = false;
    float m_LoseClock = 0.0f;
};
