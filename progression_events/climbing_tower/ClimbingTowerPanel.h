#pragma once
// ClimbingTowerPanel (the package's "ClimbingTowerPanel"): the tower list with the avatar and the
// clouds. It shows and hides without the dialog animation. Opened by the win queue, it lets the queue
// go on when a chest's items fly; closed with no chest flown, it lets the queue go on itself.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"

#include <cstdint>
#include <functional>

namespace engine {
class GameObject;
}
class AwardTip;

/// The tower panel.
class ClimbingTowerPanel : public DialogBaseEx {
public:
    static constexpr const char* kPath = "Assets/Modules_Res/Bundles/Modules/ClimbingTower/Prefabs/ClimbingTowerPanel";

    ClimbingTowerPanel()
    {
        m_StartAnim = true;
        isCloseCheckNextDialog = true;
    }
    ClimbingTowerPanel(const ClimbingTowerPanel& other) : DialogBaseEx(other) {}

    /// Opens the panel from the package; nothing while one is open or the template does not load.
    /// fromWinQueue: the post-win queue opened it.
    static void ShowView(bool fromWinQueue = false);
    /// The open panel, or null.
    static ClimbingTowerPanel* Opened();

    void ShowEx() override;
    void DoHide(std::function<void()> cb, bool force) override;
    /// A chest's items flew: the win queue has been let go on.
    void ChestFlown() { m_ChestFlown = true; }

    AwardTip* mAwardTip = nullptr;

protected:
    void OnItemStart() override;
    void OnItemDestroy() override;
    void OneSecondExecute() override {}

private:
    void ShowAwardTip(const Notification& notification);

    engine::Ref<engine::GameObject> m_AwardTipObject;
    bool m_FromWinQueue = false;
    bool m_ChestFlown = false;
    bool m_Listening = false;
};
