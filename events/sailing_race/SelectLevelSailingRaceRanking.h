#pragma once
// SelectLevelSailingRaceRanking: a compact view of the sailing race placed inside another screen's
// template (no code opens it). Three faces: "O_Join" with "Btn_Start" for a player not in a group,
// "O_Items" listing the group's players by progress (highest first, the server's order kept for equal
// progress) for a racer, and "O_ShowReward" with the place ("Txt_Reward_Desc") and its box ("Box_Icon")
// once the race is decided. Hidden while the race runs and this edition gives no more rewards, and
// once the player placed fourth or fifth. Once the list is built a tap on the widget opens the race panel.
// Rows are made from the template named by the field "P_SelectLevelSailingRacePlayerInfo" under
// "O_Items/T_itemsNode".

#include "engine/core/ComponentFields.h"
#include "events/RaceRecords.h"

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Label;
class TemplateReader;
class Transform;
} // namespace engine
class CountDown;
class HeadFrame;
namespace SailingRace {
class SailingRaceData;
}

/// What a template sets on a SelectLevelSailingRaceRanking (a base, so that its settings stay public members).
struct SelectLevelSailingRaceRankingFields {
    static constexpr const char* kDefaultRowTemplate = "UIManager/SailingRace/SelectLevelRacePlayerInfo";

    /// The row template's resources path.
    std::string P_SelectLevelSailingRacePlayerInfo = kDefaultRowTemplate;

    bool operator==(const SelectLevelSailingRaceRankingFields&) const = default;
};

/// What a SelectLevelSailingRaceRanking binds and tracks while it runs; a copy starts without it.
struct SelectLevelSailingRaceRankingRuntime {
    SailingRace::SailingRaceData* sailingRaceData = nullptr;
    engine::Ref<engine::GameObject> O_LoadingRotate;
    engine::Ref<engine::GameObject> Btn_Start;
    /// Not used.
    engine::Ref<engine::GameObject> Btn_Reward;
    engine::Ref<CountDown> countDown;
    engine::Ref<engine::Transform> T_itemsNode;
    std::vector<engine::Ref<engine::GameObject>> rankingItemGos;
    engine::Ref<engine::GameObject> O_Join;
    engine::Ref<engine::GameObject> O_Items;
    engine::Ref<engine::GameObject> O_ShowReward;
    std::optional<corvane::Modules::RespRaceData> respSailingData;
};

/// The widget.
class SelectLevelSailingRaceRanking : public ItemBase,
                                      public SelectLevelSailingRaceRankingFields,
                                      public engine::RuntimeOnly<SelectLevelSailingRaceRankingRuntime> {
public:
    SelectLevelSailingRaceRanking() = default;
    using Fields = SelectLevelSailingRaceRankingFields;
    SelectLevelSailingRaceRanking(const SelectLevelSailingRaceRanking& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Chooses the face and rebuilds the rows from the latest standings.
    void RefreshUI();
    /// The result face, once the race is decided for the player.
    void InitGetRewardUI();
    /// Start: hidden, the spinner on, and the sign-up, whose success refreshes the widget.
    void OnBtnStart();

    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

    /// Template field: "P_SelectLevelSailingRacePlayerInfo".
    static void ReadTemplate(engine::TemplateReader& reader, SelectLevelSailingRaceRanking& widget);

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OneSecondExecute() override;
};

/// One row of the widget: its place picture ("Img_ranking_1".. one per row position), the own or
/// other background ("ImgBgMy", "ImgBgOther"), the avatar ("Head" with a HeadFrame), "Txt_Username"
/// and "Txt_Score" ("progress/maxProgress"). Shared with the airship race's widget.
class SelectLevelRacePlayerInfo : public ItemBase {
public:
    SelectLevelRacePlayerInfo() = default;
    SelectLevelRacePlayerInfo(const SelectLevelRacePlayerInfo& other) : ItemBase(other) {}

    /// Fills the row for position rankingIndex; nothing past the last place picture. type is not used.
    void SetData(std::int32_t rankingIndex, const corvane::Modules::RankListItem& itemData, std::int32_t type);

    std::vector<engine::Ref<engine::Image>> Img_rankings;
    engine::Ref<engine::GameObject> ImgBgOther;
    engine::Ref<engine::GameObject> ImgBgMy;
    engine::Ref<engine::Label> Txt_Score;
    engine::Ref<engine::Label> Txt_Username;
    engine::Ref<HeadFrame> headFrame;

protected:
    void OnItemAwake() override;
};
