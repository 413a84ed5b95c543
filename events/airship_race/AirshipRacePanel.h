#pragma once
// AirshipRacePanel ("UIManager/AirshipRace/AirshipRacePanel"): the airship race's screen. One lane per
// group member, the player's own first and newcomers after those shown before; each airship flies from
// the standings last shown to the latest. A decided phase says how it ended; the winner opens the
// phase's chest from the own lane (by itself when the win queue opened the panel). It opens through
// the event registry, at most once, from the button, the launcher and the win queue.
//
// Children: "Frame/Img_Main_Bg", "Frame/Img_Top_Bg" (with "Txt_Label" and "CountDown"), "Frame/Img_Box"
// (with "award_tip"), "Frame/Txt_Desc", "Frame/O_ItemNodes" (the lanes), "Frame/P_loadingRotate",
// "Frame/Btn_info", "Frame/TipGo" (with "Boxs/Box1".."Box3", each holding "award_tip", and
// "Img_Track/Img_ProgressBar"), "Frame/Close".

#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/ui_base/DialogBaseEx.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
class TemplateReader;
} // namespace engine
class AirshipItem;
class AwardTip;
class CountDown;
namespace AirshipRace {
class AirshipRaceData;
class AirshipRacePhasesConfigItem;
} // namespace AirshipRace

/// What a template sets on an AirshipRacePanel (a base, so that its settings stay public members).
struct AirshipRacePanelFields {
    /// The top box's local y by phase.
    std::vector<float> BoxPosY;

    bool operator==(const AirshipRacePanelFields&) const = default;
};

/// What an AirshipRacePanel binds and tracks while it runs; a copy starts without it.
struct AirshipRacePanelRuntime {
    engine::Ref<engine::Image> Img_Main_Bg;
    engine::Ref<engine::Image> Img_Top_Bg;
    engine::Ref<engine::Image> Img_Box;
    engine::Ref<engine::Label> Txt_Label;
    engine::Ref<CountDown> countDown;
    std::vector<engine::Ref<AirshipItem>> AirshipItems;
    engine::Ref<engine::GameObject> P_loadingRotate;
    engine::Ref<engine::Label> Txt_Desc;
    engine::Ref<engine::GameObject> O_ItemNodes;
    AirshipRace::AirshipRaceData* airshipRaceData = nullptr;
    bool SendNowRequest = false;
    engine::Ref<engine::Button> Btn_info;
    engine::Ref<engine::GameObject> TipGo;
    std::vector<engine::Ref<engine::Button>> Boxs;
    engine::Ref<engine::Image> Img_ProgressBar;
    engine::Ref<AwardTip> m_AwardTip;
    engine::Ref<engine::GameObject> m_BtnClose;
    bool mIsValid = false;
};

/// What an AirshipRacePanel keeps for itself while it runs; a copy starts without it.
struct AirshipRacePanelOwnRuntime {
    bool _showNext = false;
    bool mAutoClaim = false;
};

/// The race's screen.
class AirshipRacePanel : public DialogBaseEx,
                         public AirshipRacePanelFields,
                         public engine::RuntimeOnly<AirshipRacePanelRuntime>,
                         private engine::RuntimeOnly<AirshipRacePanelOwnRuntime> {
public:
    static constexpr const char* kPath = "UIManager/AirshipRace/AirshipRacePanel";

    AirshipRacePanel() = default;
    using Fields = AirshipRacePanelFields;
    AirshipRacePanel(const AirshipRacePanel& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Opens the panel (an open one is reused); showNext lets the win queue go on when it is destroyed.
    static void ShowView(bool autoClaim, bool sendReq, bool showNext);
    /// Shown at once, no opening animation; with sendReq the standings are fetched first.
    void ShowEx(bool autoClaim, bool sendReq);
    /// Opens the phase's chest from boxPos; its claim tap grants the reward and starts the next phase.
    void GetReward(const engine::Vector3& boxPos);
    /// The current phase's reward in the top box's tip.
    void OnMainBoxClick();
    /// Destroys the panel at once, then runs cb.
    void DoHide(std::function<void()> cb, bool force) override;

    bool AutoClaim() const { return mAutoClaim; }
    bool ShowNext() const { return _showNext; }
    const std::vector<engine::Ref<AirshipItem>>& Lanes() const { return AirshipItems; }

    const AirshipRace::AirshipRacePhasesConfigItem* phasesConfigItem = nullptr;

    /// Template field: "BoxPosY".
    static void ReadTemplate(engine::TemplateReader& reader, AirshipRacePanel& panel);

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    /// After a close-button click: settles a decided phase and refreshes the event's screens.
    static void EventClose();
    void InitPanel();
    /// Draws the lanes; a failure part-way is logged and leaves what was drawn.
    void RefreshUI();
    /// False when the panel closes itself (a decided race without the player's own entry).
    bool DrawLanes();
    void PlayMoveAnimation();
    void ShowCloseButton();
    void OnBtnInfo();
};
