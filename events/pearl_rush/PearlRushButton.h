#pragma once
// The pearl rush's small views. PearlRushButton: the entry icon on the home page ("PearlRushButton") and
// the win panel's strip: the time left ("background/time bg/time text"), a red dot ("background/remind",
// while an ended edition's reward waits), the multiplier "Text_Multiple", and the bar "barRt" (with
// "barText" and its "centre") that slides out with the points of a won level; "AddEffect" is the gain
// effect copied on every gain. A tap opens the ranking panel for a joined player, else the launcher.
//
// PearlRushLauncherPanel ("UIManager/PearlRush/PearlRushLauncherPanel"): the invitation of a player not
// yet joined: "Frame/CountDown" and "Frame/Btn_Play" (greyed while entries are closed), which enters the
// current level; "Mask" and "Frame/Close" close it.
//
// BottomPearlRush ("UIManager/PearlRush/BottomPearlRush"): the badge of the quit, lose and retry panels:
// the ladder "Img_multiple_Bg/multiple_1".."multiple_10" (each holding its point "Img_multiple_N") with
// the icon "Img_multiple_Bg/Img_Icon" on the multiplier taken into the level.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"
#include "foundation/ui_base/ItemBase.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Label;
class RectTransform;
} // namespace engine
class CountDown;
namespace PearlRush {
class PearlRushData;
}

/// The ladder's values, in order.
inline constexpr std::array<std::int32_t, 5> kPearlRushLadder = {1, 2, 4, 6, 10};

/// The event's entry icon.
class PearlRushButton : public ItemBase {
public:
    PearlRushButton() = default;
    PearlRushButton(const PearlRushButton& other) : ItemBase(other) {}

    /// The ranking panel for a joined player, else the launcher.
    void OnClick();
    void UpdateTimerText();
    void ReminderImageState();
    void UpdateMultipleText();
    void ShowMultipleText(std::int32_t mult);
    /// The points of the level just won: the multiplier taken into it.
    void PlayExpAni();
    void PlayExpAni(std::int32_t exp);
    void PlayMultipleAnimation();
    void PlayAddEffect();

    engine::Ref<engine::RectTransform> barRt;
    engine::Ref<engine::Label> barText;
    engine::Ref<engine::GameObject> _addEffect;
    engine::Ref<engine::Image> ReminderImage;
    engine::Ref<engine::Label> TimeText;
    std::int64_t TimeRemaining = 60;
    engine::Ref<engine::Label> Text_Multiple;

    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OneSecondExecute() override;
};

/// The invitation dialog.
class PearlRushLauncherPanel : public DialogBaseEx {
public:
    static constexpr const char* kPath = "UIManager/PearlRush/PearlRushLauncherPanel";

    PearlRushLauncherPanel() = default;
    PearlRushLauncherPanel(const PearlRushLauncherPanel& other) : DialogBaseEx(other) {}

    static void ShowView();
    void RefreshUI();
    /// Hides the launcher and enters the current level.
    void OnBtnPlay();
    void DoHide(std::function<void()> cb, bool force) override;

    engine::Ref<CountDown> countDown;
    PearlRush::PearlRushData* pearlRushData = nullptr;
    engine::Ref<engine::GameObject> Btn_Play;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OneSecondExecute() override;
    void OnItemDestroy() override;
};

/// The level badge.
class BottomPearlRush : public ItemBase {
public:
    BottomPearlRush() = default;
    BottomPearlRush(const BottomPearlRush& other) : ItemBase(other) {}

    void SetMultipleUI(std::int32_t multiple);
    /// The icon to start's point; after 1 s, when saved, the jump to end's.
    void PlayMultAni(std::int32_t startIndex, std::int32_t endIndex, bool isSave);
    void PlayMoveAnimation(std::int32_t endIndex);
    /// The icon's place for a multiplier (1's for a value off the ladder).
    engine::Vector3 GetIconTargetLocalPosition(std::int32_t endIndex) const;
    void OnClick();

    engine::Ref<engine::GameObject> multiple_1;
    engine::Ref<engine::GameObject> multiple_2;
    engine::Ref<engine::GameObject> multiple_4;
    engine::Ref<engine::GameObject> multiple_6;
    engine::Ref<engine::GameObject> multiple_10;
    engine::Ref<engine::GameObject> Img_Icon;

    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

protected:
    void OnItemAwake() override;
    void OnEnable() override;

private:
    engine::GameObject* Marker(std::int32_t multiple) const;
    void ProcessMultAni();
};
