#pragma once
// The hundred-player race's way in: HundredRaceApply (the sign-up dialog) and HundredRaceFindPanel (the
// short show of the search for the 100 racers), both from the race's asset package
// ("Assets/Modules_Res/Bundles/Modules/HundredRace/Prefabs/"), and the in-level badge HundredRaceStatus
// that the lose, retry and quit panels load from the same package. The sign-up changes the record at
// once; the matchmaking cannot be closed until its show has ended, and then opens the race map.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"

#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

class CountDown;
class HundredRaceData;
namespace engine {
class GameObject;
class Label;
class Transform;
} // namespace engine

/// The sign-up dialog.
class HundredRaceApply : public DialogBaseEx {
public:
    static constexpr const char* kPath = "Assets/Modules_Res/Bundles/Modules/HundredRace/Prefabs/HundredRaceApply";

    HundredRaceApply() = default;
    HundredRaceApply(const HundredRaceApply& other) : DialogBaseEx(other) {}

    static void ShowView();
    void OnPlay();

    engine::Ref<CountDown> countDown;
    engine::Ref<engine::GameObject> Btn_Play;
    engine::Ref<engine::GameObject> loadingRotate;
    const HundredRaceData* hundredRaceData = nullptr;
    bool _isApplying = false;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OneSecondExecute() override;
    void OnItemDestroy() override;
};

/// The matchmaking dialog.
class HundredRaceFindPanel : public DialogBaseEx {
public:
    static constexpr const char* kPath = "Assets/Modules_Res/Bundles/Modules/HundredRace/Prefabs/HundredRaceFindPanel";
    static constexpr int kShownRacers = 30;

    HundredRaceFindPanel() = default;
    HundredRaceFindPanel(const HundredRaceFindPanel& other) : DialogBaseEx(other) {}

    static void ShowView(bool autoClaim, bool sendReq);
    void RefreshUI() {}

    engine::Ref<engine::Transform> tf1, tf2, tf3, tf4, tf5;
    engine::Ref<engine::Label> playerCountText;
    std::vector<engine::Ref<engine::Transform>> playerTransforms;
    std::int32_t playerCount = 1;
    bool isPlayAni = false;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    void ShowCount();
    /// The shown racers' items under tf4, their heads set from the race's players.
    void BindRacers();
    /// The frame's parts scale in one after another; then the racers are found.
    void PlayEntrance();
    /// The racers' avatars settle one by one while the count climbs to 100; then the last part shows
    /// and the dialog may close.
    void PlayRacersFound();
};

/// The badge of the stage at stake, "{0}/7".
class HundredRaceStatus : public engine::Component {
public:
    engine::Ref<engine::Label> text;

protected:
    void Awake() override;
};
