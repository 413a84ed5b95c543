#pragma once
// TurntableUIPanel ("UIManager/TurntableUI/TurntableUIPanel"): the lucky wheel. Eight weighted
// sectors; each spin costs one rewarded video ("WheelVideo"), five a day. The prize is credited when
// the video succeeds (so a kill or a scene change during the turn cannot lose it), then the face
// turns ten full turns plus the sector's angle in 3 s and the prize icon flies out. Spins fill an
// 80-spin bar with gift boxes at 20, 40, 60 and 80.

#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "foundation/ui_base/ItemBase.h"
#include "rewards/ChestItemInfo.h"
#include "rewards/ItemProp.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Messenger;
class TextGraphic;
class Transform;
} // namespace engine

class CommonAwardItemCell;

/// The lucky wheel.
class TurntableUIPanel : public ItemBase {
public:
    static constexpr const char* kPath = "UIManager/TurntableUI/TurntableUIPanel";
    static constexpr const char* kPlacement = "WheelVideo";
    static constexpr int rounds = 10;
    static constexpr int awardNum = 8;
    static constexpr float boxInitX = -20.0f;
    static constexpr float boxMaxX = 500.0f;
    static constexpr int boxMultiple = 1;
    static inline int todayMaxTurnCount = 5;

    TurntableUIPanel() = default;
    TurntableUIPanel(const TurntableUIPanel& other) : ItemBase(other) {}

    /// The panel, loaded and set up once while it lives.
    static TurntableUIPanel& Instance();
    /// True while a panel lives.
    static bool HasInstance() { return static_cast<bool>(instance); }
    /// Shows the panel.
    void ShowTurntableUIPanel();
    /// The face's angle about z when a spin on sector i ends: -(3600 + 45 i).
    static float TargetAngle(int sector);

    void Init(engine::Transform& root);
    void OnStartBtnClick();
    void OnCloseBtnClick();
    void HideCacheDetailePop();
    void OnDetailBtnClick(engine::Transform& marker);
    void InitTimeCd(int secondsLeft);
    void CloseUI() override;
    void InitBoxProRewardList(bool first);
    void InitRedPoint();

    bool IsTurning() const { return isTurning; }
    /// The face's current angle about z, full turns included.
    float FaceAngle() const { return m_FaceAngle; }
    int CacheIndex() const { return cacheIndex; }

    /// Tests: draws the sector in place of the weighted pick (null: the weights).
    static inline std::function<int()> s_DrawOverride;

    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::Button> m_CloseBtn;
    engine::Ref<engine::Transform> m_TurntableFgParentTran;
    engine::Ref<engine::Transform> m_TurntableFgTran;
    engine::Ref<engine::Transform> m_RewardListTrans;
    engine::Ref<engine::Transform> m_PointerTrans;
    engine::Ref<engine::Button> m_StartBtn;
    engine::Ref<engine::Image> m_proFg;
    engine::Ref<engine::Transform> m_ProRewardList;
    engine::Ref<engine::GameObject> m_RedPoint;
    engine::Ref<engine::TextGraphic> m_PointNum;
    engine::Ref<engine::GameObject> m_DisableBtnBg;
    engine::Ref<engine::TextGraphic> m_TimeText;
    engine::Ref<engine::TextGraphic> m_turnNumText;
    engine::Ref<engine::GameObject> m_lightOn;
    engine::Ref<engine::GameObject> m_lightOff;
    engine::Ref<engine::Transform> curClickBtn;
    engine::Ref<engine::Button> maskCloseBtn;

    const std::array<ItemProp, 8> initRewardList{{{99991, 150, 0},
                                                  {99991, 300, 0},
                                                  {10011, 1, 0},
                                                  {99991, 200, 0},
                                                  {10012, 1, 0},
                                                  {99991, 300, 0},
                                                  {10013, 1, 0},
                                                  {99991, 400, 0}}};
    const std::vector<ItemProp> boxRewardList1{{99991, 200, 0}, {10012, 1, 0}};
    const std::vector<ItemProp> boxRewardList2{{10011, 1, 0}, {99991, 200, 0}};
    const std::vector<ItemProp> boxRewardList3{{99991, 300, 0}, {10013, 1, 0}};
    const std::vector<ItemProp> boxRewardList4{{99991, 300, 0}, {10013, 1, 0}};
    const std::vector<std::int32_t> rewardParr{33, 33, 5, 10, 7, 4, 5, 3};
    const std::vector<std::int32_t> boxProgressCountList{0, 20, 40, 60, 80};

protected:
    void OnItemDestroy() override;
    void OneFrameExecute() override;
    void OneSecondExecute() override;

private:
    void StartIdle();
    void StopIdle();
    void SetFace(float angle);
    void OnVideoSuccess(int sector);
    void OnVideoFail();
    void TurntableComplete();
    void JudgeBoxReward(std::function<void()> done);
    /// The box (1..4) whose count spins reaches, or 0.
    int BoxReachedBy(std::int32_t spins) const;
    /// Box k's rewards.
    std::vector<ChestItemInfo> BoxRewards(int box) const;
    void SpinDone();
    void ShowClose(bool shown);
    void FillBoxPreview(int box);
    void StopListening();

    int cacheIndex = 0;
    bool isTurning = false;
    bool isHaveAd = false;
    bool m_Idle = false;
    bool m_Inited = false;
    float m_FaceAngle = 0.0f;
    ItemProp curItemProp;
    std::vector<std::int32_t> boxRewardCountList;
    std::vector<std::vector<ItemProp>> boxRewardList;
    std::vector<std::vector<engine::Ref<CommonAwardItemCell>>> m_BoxCells;
    engine::TweenHandle m_Turn;
    engine::TweenHandle m_Lights;
    engine::Messenger* m_ListeningOn = nullptr;
    static inline engine::Ref<TurntableUIPanel> instance;
};
