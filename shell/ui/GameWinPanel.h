#pragma once
// GameWinPanel ("GameUI/GameWinPanel"): the result dialog of a won level. It grants a flower, shows the
// live events' icons, pays the level's coins plainly or multiplied by the pointer after a rewarded
// advert, flies them to its counter and leaves, behind an interstitial, to the next level or home.

#include "engine/arch/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/ui_base/DialogBase.h"
#include "foundation/ui_root/UIManager.h"
#include "shell/AppEvents.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
class SkeletonGraphic;
class TemplateReader;
class Transform;
} // namespace engine

class WinItem;
class WinViewTurntable;

/// The win panel.
class GameWinPanel : public DialogBase {
public:
    GameWinPanel() = default;
    GameWinPanel(const GameWinPanel& other) : DialogBase(other) {}

    bool AwardDone() const { return bAwardDone; }
    bool Multiple() const { return bMultiple; }
    int FinalAwardCount() const { return finalAwardCount; }
    WinViewTurntable* Turntable() const { return _turntable.Get(); }
    /// Children the panel asks for that its template lacks.
    const std::vector<std::string>& MissingChildren() const { return m_Missing; }

    static void ReadTemplate(engine::TemplateReader&, GameWinPanel&) {}

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;
    void OnEnable() override;

private:
    void SetUpEventArea();
    void PlayOpening();
    engine::Routine WinRoutine();
    engine::Routine LeaveRoutine();
    engine::Routine LeaveWhenInteractable();
    void OnAward();
    void OnAdAward();
    void GetMoney(bool multiple);
    void HandleClose(WinCloseType type);
    void PageUpdate();
    void RefreshCoin();
    void StopListening();

    engine::Ref<engine::SkeletonGraphic> _spineNode;
    engine::Ref<WinViewTurntable> _turntable;
    engine::Ref<WinItem> m_ItemFlower;
    engine::Ref<engine::Button> btn_ad;
    engine::Ref<engine::Button> btn_award;
    engine::Ref<engine::Transform> m_IconRoot;
    engine::Ref<engine::Transform> m_BarRoot;
    engine::Ref<engine::Transform> _turntableRootBg;
    engine::Ref<engine::Transform> _effectNode;
    engine::Ref<engine::Transform> titleTrans;
    engine::Ref<engine::Transform> trans_coin;
    engine::Ref<engine::Image> img_coin;
    engine::Ref<engine::Label> txt_coin;
    engine::Ref<engine::Label> txt_award;
    bool bAwardDone = false;
    bool bMultiple = false;
    int finalAwardCount = 0;
    bool _isClick = false;

    PageAction m_PageAction;
    engine::Delegate<void(int)> m_CoinListener;
    bool m_Listening = false;
    bool m_Leaving = false;
    bool m_WinRoutineDone = false;
    std::vector<std::string> m_Missing;
};
