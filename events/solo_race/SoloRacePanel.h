#pragma once
// SoloRacePanel ("UIManager/SoloRace/SoloRacePanel"): the duel's dialog. It shows the winner's reward and
// the entry buttons, runs the search (a 30-second countdown over a scrolling wall of avatars while the
// sign-up repeats once a second: at most 29 requests, giving up on the 31st tick), shows the running
// duel on the score bar with a play button, and once the duel is decided the win with a collect button or
// the defeat with a continue button. The collect grants the reward and clears the duel in the tap's own
// step, then shows the list; the list's end only restores the view.

#include "events/solo_race/SoloRaceData.h"

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"

#include <cstdint>

namespace engine {
class GameObject;
class Image;
class Label;
} // namespace engine
class CountDown;

namespace SoloRace {

class SoloRaceProgress;
class HeadVertucalAnimation;

class SoloRacePanel : public DialogBaseEx {
public:
    static constexpr const char* kPath = "UIManager/SoloRace/SoloRacePanel";

    SoloRacePanel() = default;
    SoloRacePanel(const SoloRacePanel& other) : DialogBaseEx(other) {}

    static void ShowView();
    static bool IsDisplay();

    // ----- what the buttons do -----
    void StartSearch();
    void OnCoinEntry();
    void OnAdvertEntry();
    void OnPlay();
    void OnCollect();
    void OnContinue();

    engine::Ref<SoloRaceProgress> soloRaceProgress;
    engine::Ref<CountDown> countDown;
    engine::Ref<HeadVertucalAnimation> headVertucalAnimation;
    engine::Ref<engine::GameObject> m_ObjWinEffect;
    engine::Ref<engine::GameObject> Btn_BackMain;
    engine::Ref<engine::GameObject> Btn_Coin;
    engine::Ref<engine::GameObject> Btn_Collect;
    engine::Ref<engine::GameObject> Btn_Continue;
    engine::Ref<engine::GameObject> Btn_Free;
    engine::Ref<engine::GameObject> Btn_Info;
    engine::Ref<engine::GameObject> Btn_LookAd;
    engine::Ref<engine::GameObject> Btn_Play;
    std::int32_t countdownSecond = 0;
    engine::Ref<engine::GameObject> Go_Btns;
    engine::Ref<engine::GameObject> Go_MainContent;
    engine::Ref<engine::GameObject> Go_PlayBtn;
    engine::Ref<engine::GameObject> Go_Reward;
    engine::Ref<engine::GameObject> Go_Tip;
    engine::Ref<engine::GameObject> Go_Tip_1;
    float headAnimationSpeed = 200.0f;
    engine::Ref<engine::Image> Img_RewardProp;
    Config::SoloRaceConfig soloRaceConfig;
    engine::Ref<engine::GameObject> Spine_Fail;
    engine::Ref<engine::GameObject> Spine_Start;
    engine::Ref<engine::GameObject> Spine_Win;
    bool startCounting = false;
    engine::Ref<engine::Label> Text_Coin;
    engine::Ref<engine::Label> Text_Countdown;
    engine::Ref<engine::Label> Text_Fail;
    engine::Ref<engine::Label> Text_Opponent;
    engine::Ref<engine::Label> Text_RewardCoinCount;
    engine::Ref<engine::Label> Text_RewardPropCount;
    engine::Ref<engine::Label> Text_Win;
    std::int32_t signIndexCount = 0;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OneSecondExecute() override;
    void OnItemDestroy() override;

private:
    void RefreshUI(bool checkIsEnd);
    void RefreshEntryButtons();
    void ShowMatched();
    void ShowResult();
    void ShowWin();
    void ShowFail();
    void ResetView();
    void SetSpineAnimationState(int state);
    void CloseWhenOver();
    void SetCloseShown(bool shown);
    void Bind(engine::Ref<engine::GameObject>& field, const char* path);
};

} // namespace SoloRace

using SoloRace::SoloRacePanel;
