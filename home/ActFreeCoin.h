#pragma once
// ActFreeCoin ("UIManager/Activity/ActFreeCoin"): the free-coin dialog. Five floors taken one after
// another, most by a rewarded video ("FreeCoin"); each credits its coins, flies them to the dialog's
// coin icon and moves the marker to the next floor. After the fifth it closes; reopened it shows the
// time left today. Closing is refused while a reward is in progress.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class TextGraphic;
class Messenger;
class Transform;
} // namespace engine

/// The free-coin dialog.
class ActFreeCoin : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/Activity/ActFreeCoin";
    static constexpr const char* kPlacement = "FreeCoin";

    ActFreeCoin() = default;
    ActFreeCoin(const ActFreeCoin& other) : DialogBase(other) {}

    /// Opens the dialog (made once while it lives) with the seconds left today; checkNext hands back
    /// to the home dialog queue on close.
    static void ShowView(std::int32_t nTodayLeft, bool checkNext);
    /// The work-flow's opening: closeCallback runs once when it closes. True when the dialog opened.
    static bool ShowSeq(std::function<void()> closeCallback);
    /// The open dialog, or null.
    static ActFreeCoin* Instance() { return mInstance.Get(); }
    /// Seconds left today when it was opened.
    static std::int32_t TodayLeft() { return mNTodayLeft; }

    /// Refused while not interactable or during a reward; closes the coin fly-in overlay too.
    void Close() override;
    void OnMaskClick() override { Close(); }
    void OnButFreeCoinClick();

    std::int32_t CurFloor() const { return curFloor; }
    bool IsPlayAni() const { return isPlayAni; }
    bool IsHaveAd() const { return isHaveAd; }

    engine::Ref<engine::Transform> m_ObjFloor;
    engine::Ref<engine::Transform> m_ObjSelect;
    engine::Ref<engine::Button> m_ButFreeCoin;
    engine::Ref<engine::GameObject> m_ImgVideo;
    engine::Ref<engine::TextGraphic> m_Txt;
    engine::Ref<engine::TextGraphic> m_TxtLeftTime;
    engine::Ref<engine::Button> m_ButClose;
    engine::Ref<engine::Transform> m_CoinTrans;
    engine::Ref<engine::TextGraphic> m_CoinNumTxt;

protected:
    void OnItemAwake() override;
    void OnItemDestroy() override;
    void OneSecondExecute() override;

private:
    void SelectAni();
    void RefreshFloor();
    void GetReward();
    void OnRewardFlown();
    void OnTodayCountingDown(int secondsLeft);
    void ShowClose(bool shown);
    engine::GameObject* FloorChild(std::int32_t floor, const char* child) const;

    std::int32_t curFloor = 0;
    bool isHaveAd = false;
    bool isPlayAni = false;
    engine::Messenger* m_ListeningOn = nullptr;

    static inline std::int32_t mNTodayLeft = 0;
    static inline engine::Ref<ActFreeCoin> mInstance;
};
