#pragma once
// SelectLevelAirshipRaceRanking ("UIManager/AirshipRace/SelectLevelAirshipRaceRanking"): a compact view of
// the airship race placed inside another screen's template (no code opens it). Three faces: "O_Join"
// (the phase's airship "O_Join/mSke" and "O_Join/Btn_Start") for a player not in a group, "O_Items" (a
// grid of the row objects "O_Items/Row1".., each a SelectLevelRacePlayerInfo) listing the group by rank,
// and "O_ShowReward" with the phase's box "Box_Icon" once the phase is decided; a finished phase the
// player did not win hides the widget. The winner's tap on the box opens the chest, whose claim grants
// the reward and starts the next phase.

#include "engine/core/ComponentFields.h"
#include "events/RaceRecords.h"

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class GameObject;
class GridLayoutGroup;
class Label;
class SkeletonGraphic;
class TemplateReader;
class Transform;
struct Sprite;
} // namespace engine
class CountDown;
namespace AirshipRace {
class AirshipRaceConfig;
class AirshipRaceData;
class AirshipRacePhasesConfigItem;
class PlayerDataAirshipRace;
} // namespace AirshipRace

/// What a template sets on a SelectLevelAirshipRaceRanking (a base, so that its settings stay public members).
struct SelectLevelAirshipRaceRankingFields {
    /// Box pictures by phase.
    std::vector<std::shared_ptr<const engine::Sprite>> m_SprBox;

    bool operator==(const SelectLevelAirshipRaceRankingFields&) const = default;
};

/// What a SelectLevelAirshipRaceRanking binds and tracks while it runs; a copy starts without it.
struct SelectLevelAirshipRaceRankingRuntime {
    AirshipRace::AirshipRaceData* airshipRaceData = nullptr;
    engine::Ref<engine::GameObject> O_LoadingRotate;
    engine::Ref<engine::GameObject> Btn_Start;
    /// Not used.
    engine::Ref<engine::GameObject> Btn_Reward;
    engine::Ref<CountDown> countDown;
    /// Not used.
    engine::Ref<engine::Transform> T_itemsNode;
    std::vector<engine::Ref<engine::GameObject>> rankingItemGos;
    engine::Ref<engine::GameObject> O_Join;
    engine::Ref<engine::GameObject> O_Items;
    engine::Ref<engine::GameObject> O_ShowReward;
    engine::Ref<engine::Label> Txt_Label;
    engine::Ref<engine::SkeletonGraphic> mSke;
    std::optional<corvane::Modules::RespRaceData> respSailingData;
    engine::Ref<engine::GridLayoutGroup> gridLayoutGroup;
    bool mIsValid = false;
};

/// The widget.
class SelectLevelAirshipRaceRanking : public ItemBase,
                                      public SelectLevelAirshipRaceRankingFields,
                                      public engine::RuntimeOnly<SelectLevelAirshipRaceRankingRuntime> {
public:
    SelectLevelAirshipRaceRanking() = default;
    using Fields = SelectLevelAirshipRaceRankingFields;
    SelectLevelAirshipRaceRanking(const SelectLevelAirshipRaceRanking& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Chooses the face and fills the rows from the latest standings.
    void RefreshUI();
    /// Start: hidden, the spinner on, and the sign-up, whose success refreshes the widget.
    void OnBtnStart();
    /// The winner's box: the chest of the phase.
    void OnBtnGetAwardClick();

    const AirshipRace::PlayerDataAirshipRace* playerDataAirshipRace = nullptr;
    const AirshipRace::AirshipRaceConfig* airshipRaceConfig = nullptr;
    const AirshipRace::AirshipRacePhasesConfigItem* phasesConfigItem = nullptr;

    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

    /// Template field: "m_SprBox", a list of sprite names.
    static void ReadTemplate(engine::TemplateReader& reader, SelectLevelAirshipRaceRanking& widget);

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OneSecondExecute() override;
    void OnItemDestroy() override;

private:
    void InitGetRewardUI();
    /// The player's own entry of the last standings read, or none.
    const corvane::Modules::RankListItem* OwnEntry() const;
    bool IsDecided() const;
};
