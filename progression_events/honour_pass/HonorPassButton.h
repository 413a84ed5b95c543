#pragma once
// HonorPassButton: the honour pass's entry icon on the home page and on the win panel's strip. A tap
// opens the pass panel while the season runs, else the end-of-season panel. Every second it shows the
// red dot ("background/remind") while a reward waits and the time left ("background/time bg/time text");
// a point gain (143) pops the star ("popStarImg"), floats "+N" ("ExpText") and fills the progress image
// ("ImgProgress") toward the next level.

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
class Label;
} // namespace engine

/// The pass's entry icon.
class HonorPassButton : public ItemBase {
public:
    HonorPassButton() = default;
    HonorPassButton(const HonorPassButton& other) : ItemBase(other) {}

    /// The win strip's call: the latest win's points, then the progress.
    void PlayExpAni();
    /// The "+exp" over the popping star.
    void PlayExpAni(std::int32_t exp);
    /// The fill from where it stood toward the points now held.
    void PlayProgressAni();
    /// What a tap does.
    void OnClick();

    engine::Ref<engine::Image> ReminderImage;
    engine::Ref<engine::Label> TimeText;
    std::int64_t TimeRemaining = 0;
    engine::Ref<engine::Image> m_ImgProgress;
    std::int32_t currentSkinId = -1;

    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

protected:
    void OnItemStart() override;
    void OneSecondExecute() override;
};
