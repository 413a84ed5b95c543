#pragma once
// HundredRacePanel (the race's package: "Assets/Modules_Res/Bundles/Modules/HundredRace/Prefabs/
// HundredRacePanel"): the race map. Eight islands "Frame/Scroll View/Viewport/Content/HundredRacePoint_0"
// .."_7" from the start (bottom) to the finish, the player and up to ten rivals on the current one, the
// stage and racer counters, the stage dots, the time left and the help tip. A pending stage result plays
// once: the survivors jump on while the eliminated fall into the water (the player too after a loss),
// then the map closes by itself, or opens the result at the finish; the finish cannot be closed while it
// plays. The boat stages' panel "Frame/LeavePanel" and the boats "Content/Boat_0", "Boat_1" come with
// the template; nothing in seven stages opens them.
//
// Other children: "Frame/Close", "Frame/Help", "HelpTips", "Frame/JumpPanel", "Frame/PlayerTemplate",
// "Frame/Top/Top1", "Frame/Top/Top2", "Frame/Top/CountDown", "Frame/Top/Progress", "Frame/Top/levelText",
// "Frame/Top/playerText"; in the boat panel "Award", "AwardCell", "CountDown", "Stay", "Quit".

#include "events/hundred_race/HundredRaceData.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/ui_base/DialogBaseEx.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Label;
class ScrollRect;
class Transform;
} // namespace engine
class CountDown;
class HundredRaceBoat;
class HundredRacePlayer;
class HundredRacePoint;
class HundredRaceProgress;

/// The race map.
class HundredRacePanel : public DialogBaseEx {
public:
    static constexpr const char* kPath = "Assets/Modules_Res/Bundles/Modules/HundredRace/Prefabs/HundredRacePanel";
    static constexpr int kPointCount = 8;
    /// The map content's height; the lowest content position is the canvas height minus it.
    static constexpr float kMapHeight = 3515.0f;

    HundredRacePanel() = default;
    HundredRacePanel(const HundredRacePanel& other) : DialogBaseEx(other) {}

    /// Opens the map; without one (the package not ready) closeCallback runs at once and the win
    /// panel's queue goes on.
    static void ShowView(const std::function<void()>& closeCallback);
    /// Shown at once, no opening animation.
    void ShowEx() override;
    /// Destroyed at once; refused while the finish plays.
    void DoHide(std::function<void()> cb, bool force) override;

    engine::Routine PlayerWin(float delayTIme);
    engine::Routine PlayerFail(float delayTIme);
    engine::Routine PlayerLeave(bool withMe);
    void MoveContentTo(std::int32_t pointIndex, float time, std::function<void()> action);
    void ScrollEnable(bool enable);
    void RefreshLeavePanel();
    void OnStayBtnClick();
    void OnQuitBtnClick();

    bool IsPlayingAnim() const { return _isPlayingAnim; }
    std::int32_t CurrentLevel() const { return _currentLevel; }
    std::int32_t PlayerCount() const { return _playerCount; }
    const std::vector<engine::Ref<HundredRacePlayer>>& Players() const { return playerList; }

    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::Transform> jumpPanel;
    engine::Ref<engine::GameObject> playerPrefab;
    engine::Ref<engine::GameObject> helpTipsGo;
    engine::Ref<CountDown> countDown;
    engine::Ref<HundredRaceProgress> progress;
    engine::Ref<engine::Label> levelText;
    engine::Ref<engine::Label> playerText;
    engine::Ref<engine::GameObject> top1Panel, top2Panel;
    engine::Ref<engine::GameObject> leavePanel;
    engine::Ref<engine::Transform> awardPanel;
    engine::Ref<engine::GameObject> awardPrefab;
    engine::Ref<CountDown> leaveCountDown;
    engine::Ref<engine::GameObject> stayBtn, quitBtn;

    std::vector<engine::Ref<HundredRacePoint>> mapPointList;
    std::vector<engine::Ref<HundredRaceBoat>> boatList;
    std::vector<engine::Ref<HundredRacePlayer>> playerList;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    HundredRacePlayer* MakeRacer(const HundredRacePlayerData& data, engine::Transform* anchor, bool anim);
    std::vector<engine::Ref<HundredRacePlayer>> MakeEliminated(HundredRacePoint& point);
    /// The eliminated views fall from their anchors to the stage's water spots.
    void FallIntoWater(const std::vector<engine::Ref<HundredRacePlayer>>& views);
    void ShowLevel();
    void ShowPlayers();
    void Finish();

    std::int32_t _currentLevel = 0;
    std::int32_t _playerCount = 0;
    const HundredRaceData* _raceData = nullptr;
    float canvasHeight = 0.0f;
    bool _canQuit = false;
    bool _isPlayingAnim = false;
    bool m_HelpBusy = false;
};
