#pragma once
// SailingRacePanel (the default asset package's "Assets/Modules_Res/Bundles/SailingRace/Prefabs/
// SailingRacePanel"): the sailing race's dialog. One row per player of the group, the player's own on
// top and newcomers after those already shown; the three reward boxes with a preview of their contents;
// the race's countdown; a line that says what the race is about or how it ended. Boats that moved since
// the standings were last shown sail to their new places; a player of the first three who finished
// claims the reward from the own row, which opens the chest. It opens through the event registry, only
// while the race's package is ready, and at most once.
//
// Children: "Frame/Close", "Frame/CountDown", "Frame/Txt_Desc", "Frame/Boxes/Btn_Box1".."Btn_Box3",
// "Frame/Rows/SailingRaceRankingItem1".."5", "Frame/Img_Ranking_1".."3", "Frame/P_loadingRotate".
//
// When the panel cannot be drawn (no standings to draw from), it writes what it had to the crash
// reporter's log in four lines and stays as far as it was built.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
} // namespace engine
class AwardTip;
class CountDown;
class SailingRaceRankingItem;
namespace SailingRace {
class SailingRaceData;
}

/// The race's dialog.
class SailingRacePanel : public DialogBaseEx {
public:
    static constexpr std::size_t kBoxCount = 3;

    SailingRacePanel() = default;
    SailingRacePanel(const SailingRacePanel& other) : DialogBaseEx(other) {}

    /// Opens the panel from the package while the race's package is ready and no panel is open.
    static void ShowView(bool autoClaim, bool sendReq, bool showNext);
    /// Shows it at once (no opening animation); with sendReq the standings are fetched first.
    void ShowEx(bool autoClaim, bool sendReq);
    /// Claims the reward of place rankingIndex + 1: the chest of that place opens and its claim tap
    /// grants the reward, counts it for the edition and ends the player's race, together.
    void GetReward(std::int32_t rankingIndex);
    /// Destroys the panel at once (no closing animation), then runs cb.
    void DoHide(std::function<void()> cb, bool force) override;

    bool AutoClaim() const { return mAutoClaim; }
    bool SendNow() const { return SendNowRequest; }
    bool ShowNext() const { return _showNext; }
    const std::vector<engine::Ref<SailingRaceRankingItem>>& Rows() const { return SailingRaceRankingItems; }

    std::vector<engine::Ref<engine::Button>> Btn_Boxs;
    engine::Ref<CountDown> countDown;
    engine::Ref<engine::GameObject> P_loadingRotate;
    SailingRace::SailingRaceData* sailingRaceData = nullptr;
    std::vector<engine::Ref<SailingRaceRankingItem>> SailingRaceRankingItems;
    engine::Ref<engine::Image> Img_Ranking_1;
    engine::Ref<engine::Image> Img_Ranking_2;
    engine::Ref<engine::Image> Img_Ranking_3;
    engine::Ref<engine::Label> Txt_Desc;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    /// The close button's action after the panel closed.
    static void EventClose();
    /// Draws the standings; a failure part-way is reported and leaves what was drawn.
    void RefreshUI();
    void DrawStandings();
    void ShowBoxPreview(std::size_t box);
    void PlaceBadges();

    bool SendNowRequest = false;
    AwardTip* _awardTip = nullptr;
    engine::Ref<engine::GameObject> m_AwardTipObject;
    bool _showNext = false;
    bool mAutoClaim = false;
};
