#pragma once
// TeamCollectPanel (the default asset package's "Assets/Modules_Res/Bundles/Modules/TeamCollect/Prefabs/
// TeamCollectPanel"): the team's dialog for a player in a team. Each opening fetches the standings, counts
// the milestone bar up from the total shown last time (the whole bar in 5 s), lets the player open every
// ready box and, once the edition is over, grants the place award and settles the edition. The player's
// own row is pinned while it is scrolled out of the list.
//
// Children: "Frame/Close", "Frame/Help", "Frame/CountDown", "Frame/Progress/Bar" (filled image),
// "Frame/Progress/collectCount", "Frame/Boxes/Box1".."Box3" (TeamCollectBoxItem), "Frame/boxTips",
// "Frame/Scroll View" (list of rows "RankItem" in "Viewport/Content"), "Frame/MyRank" (the pinned row),
// "Frame/loadingRotate" and the help overlay "HelpTips".
//
// TeamCollectBoxItem: one box: "SpineNode", "Done", "Can", "Amount" (with "amountText"), "Open" and
// "Open2" (buttons). TeamCollectRankItem: one row below "Root": "BG1", "BG2", "Icon", "RankImage1".."3",
// "RankNum", "Name", "MyName", "Count/CountText", "MyCount/MyCountText", "AwardItem".

#include "events/RaceRecords.h"
#include "events/team_collect/TeamCollectData.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/ui_base/DialogBaseEx.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace engine {
class GameObject;
class Image;
class Label;
class LoopListView;
class LoopListViewItem;
class ScrollRect;
class SkeletonGraphic;
class Transform;
} // namespace engine
class AwardItem;
class AwardTip;
class CountDown;

/// One milestone box of the panel.
class TeamCollectBoxItem : public engine::Component {
public:
    TeamCollectBoxItem() = default;
    /// A copy binds its own children.
    TeamCollectBoxItem(const TeamCollectBoxItem& other) : engine::Component(other) {}

    engine::Ref<engine::SkeletonGraphic> SpineNode;
    engine::Ref<engine::GameObject> Done, Can, Amount, Open, Open2;
    engine::Ref<engine::Label> amountText;
    engine::Ref<engine::GameObject> openBtn, openBtn2;
    std::function<void(std::int32_t)> OpenClickEvent;
    std::function<void(const engine::Vector3&, std::int32_t)> Open2ClickEvent;
    std::int32_t _boxIndex = 0;
    std::int32_t _boxState = 0;

    /// Redraws the box for its state from the total (the last shown one with useOldata).
    void UpdateBoxItem(const TeamCollectBoxAwardData& awardData, std::int32_t boxIndex, bool useOldata);
    /// While the bar counts up: a box reached grows its open look.
    void ChangeState(std::int32_t boxIndex);

protected:
    void Awake() override;
};

/// One row of the standings (and the pinned row).
class TeamCollectRankItem : public engine::Component {
public:
    TeamCollectRankItem() = default;
    /// A row made from the template binds its own children.
    TeamCollectRankItem(const TeamCollectRankItem& other) : engine::Component(other) {}

    engine::Ref<engine::GameObject> Root, BG1, BG2, Icon, RankImage1, RankImage2, RankImage3, RankNum, Name, MyName,
        Count, MyCount;
    engine::Ref<engine::Label> CountText, MyCountText;
    engine::Ref<::AwardItem> AwardItem;
    std::optional<corvane::Modules::RankListItem> ItemData;

    void UpdateRankItem(const corvane::Modules::RankListItem& itemData, std::int32_t rank);

protected:
    void Awake() override;

private:
    void Bind();
    bool m_Bound = false;
};

/// The team's dialog.
class TeamCollectPanel : public DialogBaseEx {
public:
    static constexpr const char* kPath = "Assets/Modules_Res/Bundles/Modules/TeamCollect/Prefabs/TeamCollectPanel";
    static constexpr const char* kRowTemplate = "RankItem";
    static constexpr std::size_t kBoxCount = 3;
    /// Seconds the count-up takes over the whole bar.
    static constexpr float kWholeBarSeconds = 5.0f;

    TeamCollectPanel() = default;
    TeamCollectPanel(const TeamCollectPanel& other) : DialogBaseEx(other) {}

    static void ShowView(bool checkNext);
    /// Shown at once, no opening animation.
    void ShowEx() override;
    /// Destroyed at once, no closing animation.
    void DoHide(std::function<void()> cb, bool force) override;

    /// The standings arrived: list, pinned row, count-up, entrance and the edition's settling.
    void RefreshView();
    void OpenBox(std::int32_t boxIndex);
    void ShowBoxHint(const engine::Vector3& worldPosition, std::int32_t boxIndex);
    void ShowBoxPreview(std::int32_t boxIndex);

    engine::Ref<engine::GameObject> helpTipsGo;
    engine::Ref<CountDown> countDown;
    engine::Ref<engine::GameObject> loadingRotate;
    engine::Ref<engine::LoopListView> loopListView;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::Image> progressImg;
    engine::Ref<engine::Label> collectCount;
    engine::Ref<engine::Label> boxTips;
    std::array<engine::Ref<TeamCollectBoxItem>, kBoxCount> boxItems;
    engine::Ref<TeamCollectRankItem> myTeamCollectRank;
    bool _sendNowRequest = true;
    bool _waitClose = false;
    engine::Ref<AwardTip> _awardTip;
    std::map<const engine::GameObject*, engine::Ref<TeamCollectRankItem>> m_mapRankItemDict;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;
    void OneFrameExecute() override;

private:
    void FillBoxes();
    void CountUp();
    void ShowCount(std::int32_t total);
    void PlayEntrance();
    void NextTurnCheck();
    void CheckPinnedRow();
    engine::LoopListViewItem* MakeRow(engine::LoopListView& view, int index);

    bool m_HelpBusy = false;
    /// The player's row of the standings was found and drawn in the pinned row.
    bool m_PinnedFilled = false;
    bool m_ListReady = false;
};
