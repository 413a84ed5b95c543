#pragma once
// One lane of the airship race panel: the member's card (avatar and name), an airship that rises along
// the lane by progress / score, the progress number and the reward box at the finish. The panel fills
// the lanes from the server's standings and asks each to fly from the progress it showed last time to
// the new one; a member who reached the score shows the box, and only the player's own box claims.
//
// Lane children: "Img_line", "Player" (a FadeGroup holding the card "AirshipRacePlayerInfo"), "O_Airship"
// (a FadeGroup with the skeleton "Spine_AirshipSpine"), "Box" (a FadeGroup holding the button "O_Box" with
// "Box_Bg", "Img_Box", "Img_First_Icon" and "Txt_Claim"), "Img_RankIcon", "MyBoard", "OtherBoard",
// "Txt_Num", "Effect_Down", "Effect_CaiDai". The card: "My_Head" and "Other_Head" (each a HeadFrame with
// "Img_HeadBox"), "Txt_Name".

#include "engine/core/ComponentFields.h"
#include "events/RaceRecords.h"
#include "events/airship_race/AirshipRaceData.h"

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class FadeGroup;
class GameObject;
class Image;
class Label;
class ParticleSystem;
class SkeletonGraphic;
struct Sprite;
class TemplateReader;
} // namespace engine
class AirshipRacePanel;
class HeadFrame;

namespace AirshipRace {

/// A group member as a lane shows it.
class RacePlayerEntity {
public:
    std::string userId;
    std::string nickName;
    std::string headId;
    std::string photoFrameId;
    /// 6 marks an honour-pass VIP.
    std::int32_t passVip = 0;
    std::int32_t rank = 0;
};

} // namespace AirshipRace

/// The member's card of a lane.
class AirshipRacePlayerInfo : public ItemBase {
public:
    AirshipRacePlayerInfo() = default;
    AirshipRacePlayerInfo(const AirshipRacePlayerInfo& other) : ItemBase(other) {}

    void SetData(const AirshipRace::RacePlayerEntity& entity);
    void RefreshUI();

    engine::Ref<engine::Label> Txt_Name;
    engine::Ref<engine::GameObject> My_Head;
    engine::Ref<engine::GameObject> Other_Head;
    engine::Color Color_MyName;
    engine::Color Color_OtherName;
    AirshipRace::RacePlayerEntity playerEntity;
    std::string userId;
    bool isMy = false;
    engine::Ref<HeadFrame> headFrame;

protected:
    void OnItemAwake() override;
};

/// What a template sets on an AirshipItem (a base, so that its settings stay public members).
struct AirshipItemFields {
    /// Box backgrounds: the player's lane first, then the others'.
    std::vector<std::shared_ptr<const engine::Sprite>> m_SprAwardBg;
    /// Box pictures by phase.
    std::vector<std::shared_ptr<const engine::Sprite>> m_SprBox;

    bool operator==(const AirshipItemFields&) const = default;
};

/// What an AirshipItem binds and tracks while it runs; a copy starts without it.
struct AirshipItemRuntime {
    engine::Ref<engine::FadeGroup> airshipCanvasGroup;
    engine::Ref<engine::GameObject> Img_line;
    engine::Ref<AirshipRacePlayerInfo> racePlayerInfo;
    engine::Ref<engine::GameObject> O_Airship;
    engine::Ref<engine::FadeGroup> playerCanvasGroup;
    engine::Ref<engine::FadeGroup> boxCanvasGroup;
    engine::Ref<engine::SkeletonGraphic> Spine_AirshipSpine;
    corvane::Modules::RankListItem rankListItem;
    AirshipRace::RacePlayerEntity raceeEntity;
    AirshipRace::AirshipRacePhasesConfigItem phasesConfigItem;
    bool isMy = false;
    std::string userId;
    engine::Ref<engine::GameObject> Img_RankIcon;
    engine::Ref<engine::Button> O_Box;
    engine::Ref<engine::Image> Box_Bg;
    engine::Ref<engine::Image> Img_Box;
    engine::Ref<engine::GameObject> Img_First_Icon;
    engine::Ref<engine::GameObject> Txt_Claim;
    std::int32_t phasesId = 1;
    engine::Ref<engine::GameObject> MyBoard;
    engine::Ref<engine::GameObject> OtherBoard;
    engine::Ref<engine::Label> Txt_Num;
    engine::Ref<engine::ParticleSystem> Effect_Down;
    engine::Ref<engine::ParticleSystem> Effect_CaiDai;
    engine::Ref<AirshipRacePanel> airshipRacePanel;
    bool isFinish = false;
};

/// What an AirshipItem keeps for itself while it runs; a copy starts without it.
struct AirshipItemOwnRuntime {
    /// The progress number as the count last showed it (the ribbons go up once, at the score).
    std::int32_t m_ShownScore = -1;
};

/// One lane.
class AirshipItem : public ItemBase,
                    public AirshipItemFields,
                    public engine::RuntimeOnly<AirshipItemRuntime>,
                    private engine::RuntimeOnly<AirshipItemOwnRuntime> {
public:
    /// The track starts this far above the lane's bottom and ends this far below its top.
    static constexpr float kTrackBottom = 230.0f;
    static constexpr float kTrackTop = 130.0f;
    /// An airship that finishes flies this many points past the finish line.
    static constexpr std::int32_t kPastFinish = 5;

    AirshipItem() = default;
    using Fields = AirshipItemFields;
    AirshipItem(const AirshipItem& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void SetData(const AirshipRace::RacePlayerEntity& entity, const corvane::Modules::RankListItem& item,
                 const AirshipRace::AirshipRacePhasesConfigItem& phase, AirshipRacePanel* panel);
    void RefreshUI();
    void SetCanvasGroupAlpha(float alpha);
    void LineShow();
    void LineHide();
    /// The progress number, 0..99.
    void SetUpScore(std::int32_t score);
    /// Flies from start to end (difference: end - start), then redraws from the latest standings.
    void Move(std::int32_t start, std::int32_t end, std::int32_t differenceValue);
    /// The player's own lane claims after delay seconds, when the panel claims by itself.
    void AutoClaim(float delay);
    void OnGetReward(const engine::Vector3& boxPos);
    /// The airship's local y for a progress on this lane's track.
    float TrackY(float progress) const;
    /// The fly time of a difference: 0.2 s a point, 0.4 s to 1 s.
    static float MoveDuration(std::int32_t differenceValue);

    /// Template fields: "m_SprAwardBg" and "m_SprBox", lists of sprite names.
    static void ReadTemplate(engine::TemplateReader& reader, AirshipItem& item);

protected:
    void OnItemAwake() override;

private:
    void Cheer();
};
