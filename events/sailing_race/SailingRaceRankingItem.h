#pragma once
// SailingRaceRankingItem: one row of the sailing race panel: a player's avatar, name and score, and
// their boat on a lane, at progress / raceLevelCount of its length. A boat that moved since the
// standings were last shown sails from the old to the new place; a player of the first three who has
// finished shows a reward box instead of the boat, the player's own one claimable.
//
// Children (the template): "Img_HeadBox" (with a HeadFrame), "Img_Name_Bg", "Img_Score_Bg",
// "Txt_Name", "Txt_Score", "Spine_Sailing" (the boat), "Btn_GetReward_My" and "Btn_GetReward_Other"
// (each with "Img_Box" and "Img_RankinsPos"), "Effect_CaiDai" (confetti), "Pos_Ranking" (where a place
// badge goes); a FadeGroup on the row.

#include "events/RaceRecords.h"
#include "events/sailing_race/SailingRaceData.h"

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class FadeGroup;
class GameObject;
class Image;
class Label;
class ParticleSystem;
class RectTransform;
class SkeletonGraphic;
class Transform;
} // namespace engine
class HeadFrame;
class SailingRacePanel;

/// One row of the race panel.
class SailingRaceRankingItem : public ItemBase {
public:
    /// The lane: x = progress / raceLevelCount * kLaneLength + kLaneStart, at y kLaneY.
    static constexpr float kLaneLength = 416.0f;
    static constexpr float kLaneStart = 174.0f;
    static constexpr float kLaneY = -13.3f;
    /// A boat that reaches the finish sails this many steps further.
    static constexpr std::int32_t kPastFinish = 3;

    SailingRaceRankingItem() = default;
    SailingRaceRankingItem(const SailingRaceRankingItem& other) : ItemBase(other) {}

    engine::Ref<engine::Image> Img_HeadBox;
    engine::Ref<engine::Image> Img_Name_Bg;
    engine::Ref<engine::Image> Img_Score_Bg;
    engine::Ref<engine::Label> Txt_Name;
    engine::Ref<engine::SkeletonGraphic> Spine_Sailing;
    engine::Ref<engine::Label> Txt_Score;
    engine::Ref<engine::Button> Btn_GetReward_My;
    engine::Ref<engine::GameObject> Btn_GetReward_Other;
    engine::Ref<engine::ParticleSystem> Effect_CaiDai;
    engine::Ref<engine::Transform> Pos_Ranking;
    std::string userId;
    engine::Ref<SailingRacePanel> sailingRacePanel;
    bool isMy = false;
    /// Place - 1.
    std::int32_t rankingIndex = 0;
    corvane::Modules::RankListItem itemData;
    std::int32_t raceLevelCount = 0;
    engine::Ref<HeadFrame> headFrame;

    /// Stores the row (and the panel, when given) and redraws.
    void SetData(const corvane::Modules::RankListItem& data, SailingRacePanel* panel);
    /// Redraws the row from itemData.
    void RefreshUI();
    /// Sails the boat from start to end (past the finish when end is the finish), then redraws from the
    /// latest standings.
    void SailingMove(std::int32_t start, std::int32_t end, std::int32_t differenceValue);
    /// Makes the row fully transparent (before the standings are known) or shows it.
    void SetAlpha(float alpha);
    /// The boat's x for a progress.
    float LaneX(float progress) const;

protected:
    void OnItemAwake() override;

private:
    void LoadBtnStyle();
    void ShowScore(std::int32_t score);
    void Cheer();

    engine::Ref<engine::FadeGroup> m_Fade;
    /// The score the count shows while sailing (for the confetti at the finish).
    std::int32_t m_ShownScore = -1;
};
