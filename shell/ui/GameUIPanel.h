#pragma once
// GameUIPanel ("GameUI/GameUIPanel"): the HUD of a running level, in both gameplay scenes: level label,
// coins, the prop bar, the pause, retry and shop buttons, the guide finger and the prop fly-in, and for
// the car play-test the moves counter, the hard-level banner, the failure advert button, the ice
// countdown and the prop target mode.

#include "engine/arch/Delegate.h"
#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "foundation/ui_base/ItemBase.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
class TemplateReader;
class Transform;
} // namespace engine

class GameSkillItem;

/// A gameplay node whose props wait for a target on the board; the HUD tells it when the choice ends.
class ISkillTargetChooser {
public:
    virtual ~ISkillTargetChooser() = default;
    virtual void HideSkillChoose() = 0;
};

/// The in-level HUD.
class GameUIPanel : public ItemBase {
public:
    static constexpr const char* kTemplatePath = "GameUI/GameUIPanel";

    GameUIPanel() = default;
    GameUIPanel(const GameUIPanel& other) : ItemBase(other) {}

    /// Ant node, at each level load: "LV {0}".
    void SetLevelText(int level);
    /// SetSkill(level) on every prop button.
    void RefreshSkillAppearance();
    /// The unlock check on every prop button; true when at least one dialog opened.
    bool TryShowPropUnlockPanels();
    /// The guide finger at the UI position of a world point, 30 units higher.
    void ShowGuide(const engine::Vector3& worldPos);
    void HideGuide();

    /// Car level set-up.
    void SetLevelNum(int level);
    /// Car play begins: retry and props usable.
    void GameStart();
    /// 0: the unlock check and the refresh on every button; else the first button of that prop only.
    void SetSkill(int skillId);
    void SetSkillsClickAble(bool enable);
    void ShowQuickFull();
    void ShowQuickPark();
    void HideSkillTip();
    /// The moves label from the level run's moves left.
    void RefreshGameStep();
    void ShowHardLevel();
    void CheckFailedShowAds();
    void ClearSkillEffect();
    /// Ten seconds of ice time (nothing calls it in this build).
    void ShowIceTimeTip();
    /// The tip bubble (nothing calls it in this build).
    void ShowTips(const std::string& text);

    bool IsDanger() const { return _isDanger; }
    const std::vector<engine::Ref<GameSkillItem>>& SkillItems() const { return skillItems; }
    /// Children the HUD asks for that its template lacks (the prop buttons' included).
    std::vector<std::string> MissingChildren() const;

    static void ReadTemplate(engine::TemplateReader&, GameUIPanel&) {}

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;
    void OneFrameExecute() override;

private:
    bool TryShowPropUnlockPopup(GameSkillItem& item);
    void PlayAddPropAni(int propId);
    void RefreshCoin();
    void OnShop();
    void OnAddProp();
    engine::Routine ScreenshotRoutine();
    void EnterTargetMode(const std::string& tip);

    engine::Ref<engine::Button> btn_shot;
    engine::Ref<engine::Button> btn_addProp;
    engine::Ref<engine::Button> btn_shop;
    engine::Ref<engine::Button> btn_setting;
    engine::Ref<engine::Button> btn_reset;
    engine::Ref<engine::Label> txt_LevelNum;
    engine::Ref<engine::Label> txt_Time;
    engine::Ref<engine::Label> text_Coin;
    engine::Ref<engine::Label> txt_Step;
    engine::Ref<engine::Transform> trans_Skills;
    engine::Ref<engine::Label> txt_skillTips;
    engine::Ref<engine::Transform> trans_mask;
    engine::Ref<engine::Image> img_skill;
    engine::Ref<engine::GameObject> rt_Car;
    engine::Ref<engine::Transform> trans_hardLevel;
    engine::Ref<engine::Transform> trans_hardBg;
    engine::Ref<engine::Transform> Trans_tips;
    engine::Ref<engine::Label> Text_tips;
    std::vector<engine::Ref<GameSkillItem>> skillItems;
    engine::Ref<engine::GameObject> iceTimePanel;
    engine::Ref<engine::Image> img_timeProgressBar;
    engine::Ref<engine::Label> text_leftTime;
    float iceTime = 0.0f;
    engine::Ref<engine::GameObject> snow;
    engine::Ref<engine::GameObject> spine_hammer;
    engine::Ref<engine::GameObject> spine_bomb;
    engine::Ref<engine::GameObject> spine_finger;
    engine::Ref<engine::GameObject> spine_bg;
    engine::Ref<engine::GameObject> bone_Q;
    engine::Ref<engine::GameObject> bombEffect;
    engine::Ref<engine::GameObject> skeleton_spine;
    bool _overtimeShowAd = false;
    bool _isDanger = false;
    int _curLevel = 0;

    /// Where the play-test's screen captures go (below it, "ScreenCapture"): the editor's save folder.
    static std::filesystem::path ScreenshotFolder();

    engine::EventHandle m_PropChange;
    engine::EventHandle m_AddPropAni;
    engine::Delegate<void(int)> m_CoinListener;
    std::vector<std::string> m_Missing;
};
