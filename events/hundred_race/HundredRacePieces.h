#pragma once
// The pieces of the hundred-player race's map and result: a map point (an island with its 11 racer
// anchors "Boxes/Box0".."Box10" and the award marker "Award"; its island skeleton "Land" idles as
// "{n}_idle" and sinks as "{n}"), a racer ("Avatar" with its picture "Avatar/Icon" and the splash
// skeleton "Splash"), a boat ("Boat" skeleton and seat anchors "Boxes/Box0".."Box10"), the stage dots
// ("Dot1".."Dot7") and the water effect. They hold no race state; they read the race's manager.

#include "engine/core/ComponentFields.h"
#include "events/hundred_race/HundredRaceData.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class FadeGroup;
class GameObject;
class Image;
class SkeletonGraphic;
class TemplateReader;
class Transform;
} // namespace engine

/// What a template sets on a HundredRacePoint (a base, so that its settings stay public members).
struct HundredRacePointFields {
    /// Which island look; 0: no idle animation.
    std::int32_t AnimIndex = 0;

    bool operator==(const HundredRacePointFields&) const = default;
};

/// What a HundredRacePoint binds and tracks while it runs; a copy starts without it.
struct HundredRacePointRuntime {
    engine::Ref<engine::GameObject> LandObject;
    engine::Ref<engine::GameObject> AwardObject;
    engine::Ref<engine::SkeletonGraphic> SpineNode;
    std::vector<engine::Ref<engine::Transform>> Boxes;
};

/// One island of the map.
class HundredRacePoint : public engine::Component,
                         public HundredRacePointFields,
                         public engine::RuntimeOnly<HundredRacePointRuntime> {
public:
    HundredRacePoint() = default;
    /// A copy keeps its look and binds its own children.
    using Fields = HundredRacePointFields;
    HundredRacePoint(const HundredRacePoint& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Plays the sinking once; when it ends, action runs and the point hides.
    void LandDown(std::function<void()> action);

    static void ReadTemplate(engine::TemplateReader& reader, HundredRacePoint& point);

protected:
    void Awake() override;
    void Start() override;
};

/// One racer's avatar.
class HundredRacePlayer : public engine::Component {
public:
    HundredRacePlayer() = default;
    /// A racer made from the template binds its own children.
    HundredRacePlayer(const HundredRacePlayer& other) : engine::Component(other) {}

    engine::Ref<engine::FadeGroup> canvasGroup;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::SkeletonGraphic> spineNode;

    const HundredRacePlayerData& PlayerData() const { return m_PlayerData; }
    void InitPlayer(const HundredRacePlayerData& playerData, bool anim);
    /// The splash: the avatar hides, "skill" plays once; when it ends, action runs and the view is
    /// destroyed.
    void PlayerWaterAnim(std::function<void()> action);

protected:
    void Awake() override;

private:
    void Bind();
    bool m_Bound = false;
    HundredRacePlayerData m_PlayerData;
};

/// The boat of a boat stage.
class HundredRaceBoat : public engine::Component {
public:
    HundredRaceBoat() = default;
    HundredRaceBoat(const HundredRaceBoat& other) : engine::Component(other) {}

    engine::Ref<engine::GameObject> LandObject;
    engine::Ref<engine::SkeletonGraphic> SpineNode;
    std::vector<engine::Ref<engine::Transform>> Boxes;

    /// "skill" once; when it ends, action runs and the boat hides.
    void BoatGone(std::function<void()> action);
    /// Finds the parts; a boat waits hidden in the map, so the map binds it before it first shows.
    void Bind();

protected:
    void Awake() override { Bind(); }

private:
    bool m_Bound = false;
};

/// What a template sets on a HundredRaceProgress (a base, so that its settings stay public members).
struct HundredRaceProgressFields {
    /// Sprite names of the looks: failed, current, ahead, cleared.
    std::string sprite1;
    std::string sprite2;
    std::string sprite3;
    std::string sprite4;

    bool operator==(const HundredRaceProgressFields&) const = default;
};

/// What a HundredRaceProgress binds and tracks while it runs; a copy starts without it.
struct HundredRaceProgressRuntime {
    std::vector<engine::Ref<engine::Image>> points;
    std::int32_t progress = 1;
};

/// The stage dots.
class HundredRaceProgress : public engine::Component,
                            public HundredRaceProgressFields,
                            public engine::RuntimeOnly<HundredRaceProgressRuntime> {
public:
    HundredRaceProgress() = default;
    /// A copy keeps its looks and binds its own dots.
    using Fields = HundredRaceProgressFields;
    HundredRaceProgress(const HundredRaceProgress& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void SetProgress(std::int32_t pro);

    static void ReadTemplate(engine::TemplateReader& reader, HundredRaceProgress& progress);

protected:
    void Awake() override;
};

/// The sea's effect: its materials draw with the application's own shaders.
class HundredRaceWaterEffect : public engine::Component {
protected:
    void Awake() override;
};

/// Plays name once on track 0 of skeleton; done runs when it completes, or at once when the skeleton
/// cannot play it.
void PlayOnce(engine::SkeletonGraphic* skeleton, const std::string& name, std::function<void()> done);
