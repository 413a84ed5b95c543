#pragma once
// SailingRaceLauncherPanel (the default asset package's "Assets/Modules_Res/Bundles/SailingRace/
// Prefabs/SailingRaceLauncherPanel"): the dialog of a player not yet in a group: the race's countdown,
// the animated boat picture "Frame/Skeleton_car" and "Frame/Btn_Play", greyed while entries are closed.
// Play hides itself, turns "Frame/O_LoadingRotate" and signs up; a sign-up that succeeds closes the
// launcher and opens the race panel, one that does not leaves the spinner turning until the player
// closes it ("Frame/Close").

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"

namespace engine {
class GameObject;
} // namespace engine
class CountDown;
namespace SailingRace {
class SailingRaceData;
}

/// The race's entry dialog.
class SailingRaceLauncherPanel : public DialogBaseEx {
public:
    SailingRaceLauncherPanel() = default;
    SailingRaceLauncherPanel(const SailingRaceLauncherPanel& other) : DialogBaseEx(other) {}

    /// Opens the launcher from the package while the race's package is ready and none is open;
    /// showNext lets the post-level pop-ups go on when it is destroyed.
    static void ShowView(bool showNext);
    /// Play: hidden, the spinner on, and the sign-up.
    void OnBtnPlay();

    bool ShowNext() const { return _showNext; }

    engine::Ref<CountDown> countDown;
    SailingRace::SailingRaceData* sailingRaceData = nullptr;
    engine::Ref<engine::GameObject> Btn_Play;
    engine::Ref<engine::GameObject> O_LoadingRotate;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OneSecondExecute() override;
    void OnItemDestroy() override;

private:
    bool _showNext = false;
};
