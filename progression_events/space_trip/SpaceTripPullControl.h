#pragma once
// SpaceTripPullControl: the launcher's handle. A drag that starts on it (primary button, no shot
// running, not during the multiplier guide, balls enough) pulls it down between -60 and -170; the
// release fires the shot with the length pulled.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine
class SpaceTripPanel;

/// The launcher handle.
class SpaceTripPullControl : public engine::Component,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
public:
    static constexpr float kTop = -60.0f;
    static constexpr float kBottom = -170.0f;

    engine::Ref<engine::RectTransform> TargetRt;
    engine::Ref<engine::GameObject> moveTarget;
    engine::Ref<SpaceTripPanel> _spaceTripPanel;
    engine::Vector2 touchPos;
    engine::Vector2 startPos1;
    engine::Vector3 startPos2;
    bool isCanDrag = false;

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

protected:
    void Start() override;
    void OnDestroy() override { _spaceTripPanel = nullptr; }

private:
    /// The pointer in the handle's parent space, so that the handle follows the finger at any scale.
    bool ParentPoint(const engine::PointerEventData& data, engine::Vector2& point) const;
};
