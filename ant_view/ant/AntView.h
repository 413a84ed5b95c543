#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class MeshRenderer;
class SpriteRenderer;
class TemplateReader;
class Transform;
struct Sprite;
class Tween;
} // namespace engine

// What a template sets on an AntView (see ReadTemplate).
struct AntViewFields {
    float _animFps = 15.0f;

    bool operator==(const AntViewFields&) const = default;
};

// The ant a view stands for; a copy starts as no ant.
struct AntViewIdentity {
    std::int32_t EntityId = 0;
};

// What an AntView binds and plays while it walks; a copy starts without it.
struct AntViewRuntime {
    engine::Ref<engine::MeshRenderer> _payloadRenderer;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::Transform> _modelRoot;
    bool _isWalking = false;
    engine::Vector3 _modelLocalPosBase;
    engine::Vector3 _payloadLocalPosBase;
    float _animPhaseOffset = 0.0f;
    std::shared_ptr<const std::vector<std::shared_ptr<const engine::Sprite>>> _animFrames;
    int _animFrameIndex = -1;
};

// One walking ant: a sprite with a three-frame walk, a small sideways wobble and the "payload" cube of
// the cell it carries.
class AntView : public engine::Component,
                private AntViewFields,
                public engine::RuntimeOnly<AntViewIdentity>,
                private engine::RuntimeOnly<AntViewRuntime> {
public:
    using Frames = std::vector<std::shared_ptr<const engine::Sprite>>;
    using Fields = AntViewFields;

    static constexpr float FacingBaseDeg = -90.0f;
    static constexpr float FacingTurnDuration = 0.08f;
    static constexpr float DefaultFacingTurnDuration = FacingTurnDuration;
    static constexpr float WobbleAmplitude = 0.2f;
    static constexpr float WobbleTimeFreq = 0.375f;
    static constexpr float WobbleSpaceFreq = 1.0f;

    AntView() = default;
    AntView(const AntView& other) = default;

    // The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void Init(std::int32_t entityId, std::int32_t color, const engine::Vector3& worldPosition);
    void SetPayloadVisible(bool visible, std::int32_t pixelColor);
    void PlayWalk();
    void PlayIdle();
    void ShowFrame(int index);
    void ResetForPool();
    // A turn towards the travel direction from one point to the next, or null for no movement.
    engine::Tween* CreateFacingTween(const engine::Vector3& from, const engine::Vector3& to, float duration);

    bool IsWalking() const { return _isWalking; }
    int FrameIndex() const { return _animFrameIndex; }
    const Frames* AnimFrames() const { return _animFrames.get(); }
    bool PayloadVisible() const;

    // The walk frames of a colour, loaded once per run (empty when any is missing, reported once).
    static std::shared_ptr<const Frames> FramesOf(std::int32_t colorId);
    // Forgets the frame cache and what it reported (tests change resource folders).
    static void ClearFrameCache();

    static void ReadTemplate(engine::TemplateReader& reader, AntView& view);

protected:
    void Awake() override;
    void Update() override;
};

// Marks the scene's hole; the scene node takes the hole's collider from the first one it finds.
class AntHoleView : public engine::Component {
public:
    AntHoleView() = default;
    AntHoleView(const AntHoleView& other) = default;
    engine::Vector3 WorldPosition() const;
};
