#pragma once
// AirshipRaceButton: the airship race's entry icon on the home page ("AirshipRaceButton") and on the win
// panel's strip. It shows the phase's icon ("Img_Icon1".."Img_Icon3", or the skeletons "Ske_Icon1".. when
// the template has them), the time left ("background/time bg/time text") and a red dot
// ("background/remind": for a player not signed up, and for a racer at full progress); a tap opens the
// race panel for a racer, else the launcher. A progress gain (notification 150, or the win strip) pops
// "+N" over "popStarImg" and "ExpText".

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Label;
class SkeletonGraphic;
} // namespace engine

/// The race's entry icon.
class AirshipRaceButton : public ItemBase {
public:
    AirshipRaceButton() = default;
    AirshipRaceButton(const AirshipRaceButton& other) : ItemBase(other) {}

    /// The "+exp" pop.
    void PlayExpAni(std::int32_t exp);
    /// The race panel for a racer, else the launcher.
    void OnClick();

    engine::Ref<engine::Image> ReminderImage;
    engine::Ref<engine::Label> TimeText;
    std::vector<engine::Ref<engine::Image>> Img_Icons;
    std::vector<engine::Ref<engine::SkeletonGraphic>> mSkes;
    /// Seconds left as last shown: endTime - clock - 1.
    std::int64_t TimeRemaining = 0;
    /// The phase whose icon is shown.
    std::int32_t oldPhasesId = 1;

    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OneSecondExecute() override;

private:
    void ShowIcon();
};
