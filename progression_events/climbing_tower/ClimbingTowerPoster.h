#pragma once
// ClimbingTowerPoster (the package's "ClimbingTowerPoster"): the tower's introduction with the time
// left. Play joins the tower and opens the tower panel; from the forbidden time on it is greyed out.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"

namespace engine {
class GameObject;
}
class CountDown;
class ClimbingTowerData;

/// The tower's poster.
class ClimbingTowerPoster : public DialogBaseEx {
public:
    static constexpr const char* kPath = "Assets/Modules_Res/Bundles/Modules/ClimbingTower/Prefabs/ClimbingTowerPoster";

    ClimbingTowerPoster()
    {
        m_StartAnim = true;
        isCloseCheckNextDialog = true;
    }
    ClimbingTowerPoster(const ClimbingTowerPoster& other) : DialogBaseEx(other) {}

    /// Opens the poster from the package; nothing while one is open or the template does not load.
    static void ShowView();

    void OnBtnPlay();

    engine::Ref<CountDown> countDown;
    /// The record.
    ClimbingTowerData* towerData = nullptr;
    engine::Ref<engine::GameObject> Btn_Play;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;
    void OneSecondExecute() override;
};
