#pragma once
// TeamCollectApply (the default asset package's "Assets/Modules_Res/Bundles/Modules/TeamCollect/Prefabs/
// TeamCollectApply"): the dialog through which a player not in a team joins the current edition. Join
// hides itself and turns the loading mark; once the sign-up and the first report have both succeeded the
// dialog closes and the team panel opens. A failed sign-up leaves the mark turning until the player
// closes the dialog. After the forbidden time the join button is grey and takes no taps.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"

class CountDown;
class TeamCollectData;
namespace engine {
class GameObject;
} // namespace engine

class TeamCollectApply : public DialogBaseEx {
public:
    static constexpr const char* kPath = "Assets/Modules_Res/Bundles/Modules/TeamCollect/Prefabs/TeamCollectApply";

    TeamCollectApply() = default;
    TeamCollectApply(const TeamCollectApply& other) : DialogBaseEx(other) {}

    static void ShowView();
    void OnJoin();

    engine::Ref<CountDown> countDown;
    engine::Ref<engine::GameObject> Btn_Play;
    engine::Ref<engine::GameObject> loadingRotate;
    TeamCollectData* teamCollectData = nullptr;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OneSecondExecute() override;
    void OnItemDestroy() override;
};
