#pragma once
// HundredRaceResultPanel (the race's package: "Assets/Modules_Res/Bundles/Modules/HundredRace/Prefabs/
// HundredRaceResultPanel"): the end of a completed race. The player among the other finishers and the
// player's equal share of the pot pop in one after another; the close control then pays the share and
// marks the pot taken in one commit, and flies the coins to the counter before the dialog closes. Taps
// are ignored while the entrance or the flight plays.
//
// Children: "Frame/Close", "Frame/tf1", "tf2" (with "tipText"), "tf3", "tf4" (with "coinText" and the
// flight's start "getCoinTrans"), "tf6", "tf8", "Frame/myPanel", "Frame/otherPanel",
// "Frame/PlayerTemplate", and the counter "CoinTrans" with "coinNumTxt".

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class Label;
class Transform;
} // namespace engine

/// The race's result dialog.
class HundredRaceResultPanel : public DialogBaseEx {
public:
    static constexpr const char* kPath =
        "Assets/Modules_Res/Bundles/Modules/HundredRace/Prefabs/HundredRaceResultPanel";

    HundredRaceResultPanel() = default;
    HundredRaceResultPanel(const HundredRaceResultPanel& other) : DialogBaseEx(other) {}

    static void ShowView(bool autoClaim, bool sendReq);
    /// The close control: ignored while playing; otherwise the share is paid and flies.
    void OnClaim();

    engine::Ref<engine::Transform> tf1, tf2, tf3, tf4, tf6, tf8;
    engine::Ref<engine::GameObject> playerPrefab;
    engine::Ref<engine::Transform> myPanel, otherPanel;
    engine::Ref<engine::Label> coinText, tipText;
    engine::Ref<engine::Transform> getCoinTrans, coinTrans;
    engine::Ref<engine::Label> coinNumTxt;
    engine::Ref<engine::Transform> myTf;
    std::vector<engine::Ref<engine::Transform>> otherTfs;
    bool isPlayAni = false;
    std::int32_t coinCount = 0;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;
};
