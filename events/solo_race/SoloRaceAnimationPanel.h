#pragma once
// SoloRaceAnimationPanel ("UIManager/SoloRace/SoloRaceAnimationPanel"): after a level won in a running
// duel the win panel opens it with the level's points. The points are added, saved and reported before
// the first icon flies; then one icon per point flies into the score bar, 0.1 s apart, each landing
// counting the player's number up by one, and the panel closes 1 s after the last.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <cstdint>
#include <functional>

namespace engine {
class GameObject;
class Image;
} // namespace engine

namespace SoloRace {

class SoloRaceProgress;

class SoloRaceAnimationPanel : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/SoloRace/SoloRaceAnimationPanel";

    SoloRaceAnimationPanel() = default;
    SoloRaceAnimationPanel(const SoloRaceAnimationPanel& other) : DialogBase(other) {}

    /// The win panel's entry: opened with its animation, then the flight of count icons.
    static void ShowView(std::int32_t score, std::function<void()> onComplete);
    /// Opened with the score bar filled only.
    static void ShowView();

    void Show() override {}
    void ShowEx() override;
    void PlayFlyAnimation(std::int32_t count, std::function<void()> onComplete);

    engine::Ref<SoloRaceProgress> soloRaceProgress;
    engine::Ref<engine::GameObject> Go_Centre_Pos;
    engine::Ref<engine::GameObject> Go_Target_Pos;
    engine::Ref<engine::Image> Img_FlyIcon;
    std::function<void()> onComplete;

protected:
    void OnItemAwake() override;
    void OnItemDestroy() override;

private:
    void FillBar();
};

} // namespace SoloRace

using SoloRace::SoloRaceAnimationPanel;
