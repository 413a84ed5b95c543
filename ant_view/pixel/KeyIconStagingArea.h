#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Camera;
class RectTransform;
class Transform;
} // namespace engine

// The HUD's row of keys picked up before a lock of their colour headed a column: each waits there as an
// icon until a lock of its colour opens. The row is the HUD's own "key-staging-area" node, else one made
// in the HUD's top-left corner.
class KeyIconStagingArea {
public:
    static constexpr const char* ContainerName = "key-staging-area";
    static constexpr float IconSize = 50.0f;
    static constexpr float StagedKeyZ = -0.8f;
    static constexpr float IconSpacing = 25.0f;
    static constexpr float RevealDuration = 0.18f;
    static constexpr float SlideDuration = 0.15f;

    struct StagedIcon {
        std::int32_t KeyId = 0;
        std::int32_t ColorId = 0;
        engine::Ref<engine::RectTransform> Rect;
        engine::Vector3 WorldPos;
    };

    KeyIconStagingArea(engine::Camera* camera, engine::Transform* uiHost);
    ~KeyIconStagingArea();

    std::shared_ptr<StagedIcon> RegisterStaged(std::int32_t keyId, std::int32_t colorId);
    void Reveal(const std::shared_ptr<StagedIcon>& icon);
    std::vector<std::shared_ptr<StagedIcon>> TakeKeysOfColor(std::int32_t color, std::int32_t maxCount);
    void Reset();
    engine::RectTransform* EnsureContainer();
    engine::Vector3 IconWorldPosition(const engine::RectTransform* iconRect) const;
    static engine::Vector2 SlotAnchoredPos(std::int32_t index);

    const std::vector<std::shared_ptr<StagedIcon>>& Staged() const { return _staged; }
    engine::RectTransform* Container() const { return _container.Get(); }
    bool OwnsContainer() const { return _ownsContainer; }

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Transform> _uiHost;
    std::vector<std::shared_ptr<StagedIcon>> _staged;
    engine::Ref<engine::RectTransform> _container;
    bool _ownsContainer = false;
};
