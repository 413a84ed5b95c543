#pragma once
// The airship race's small entry views. AirshipRaceLauncherPanel ("UIManager/AirshipRace/
// AirshipRaceLauncherPanel"): the phase's title and caption, the countdown and Play, which signs the
// player up and opens the race panel; after a won phase it plays the stage-up effect once. Children:
// "Frame/Txt_Label", "Frame/Txt_Stage", "Frame/CountDown", "Frame/Btn_Play", "Frame/O_LoadingRotate",
// "Frame/m_EffectRoot", "Frame/Close".
//
// AirshipRaceStatus ("UIManager/AirshipRace/AirshipRaceStatus"): the level badge of the lose, retry and
// quit panels, "{progress at entry}/{score}" in "m_TxtProgress" beside the icon "m_SkeIcon".

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"

namespace engine {
class GameObject;
class Label;
class SkeletonGraphic;
} // namespace engine
class CountDown;
namespace AirshipRace {
class AirshipRaceData;
}

/// The race's entry dialog.
class AirshipRaceLauncherPanel : public DialogBaseEx {
public:
    static constexpr const char* kPath = "UIManager/AirshipRace/AirshipRaceLauncherPanel";

    AirshipRaceLauncherPanel() = default;
    AirshipRaceLauncherPanel(const AirshipRaceLauncherPanel& other) : DialogBaseEx(other) {}

    /// Opens the launcher (an open one is reused); showNext lets the win queue go on when it is destroyed.
    static void ShowView(bool showNext);
    void RefreshUI();
    /// Play: hidden, the spinner on, and the sign-up; its first report opens the race panel.
    void OnBtnPlay();

    bool ShowNext() const { return _showNext; }

    engine::Ref<CountDown> countDown;
    AirshipRace::AirshipRaceData* airshipRaceData = nullptr;
    engine::Ref<engine::GameObject> Btn_Play;
    engine::Ref<engine::GameObject> O_LoadingRotate;
    engine::Ref<engine::Label> Txt_Label;
    engine::Ref<engine::Label> Txt_Stage;
    engine::Ref<engine::GameObject> m_EffectRoot;
    bool mIsValid = false;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OneSecondExecute() override;
    void OnItemDestroy() override;

private:
    void CheckStageUp();

    bool _showNext = false;
};

/// The level badge.
class AirshipRaceStatus : public engine::Component {
public:
    engine::Ref<engine::SkeletonGraphic> m_SkeIcon;
    engine::Ref<engine::Label> m_TxtProgress;

protected:
    void Awake() override;
    void OnEnable() override;
};
