#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

#include <memory>

class GameUIPanel;

namespace engine {
class FadeGroup;
class GameObject;
class Material;
class RectTransform;
} // namespace engine

// The first level's hint: a short while after the boxes have risen, the HUD darkens except for a fixed
// rounded window near its bottom, its buttons stop taking presses, and the finger points at a column's
// head box. The first box sent to the slot bar ends it.
class AntFirstLevelGuide {
public:
    static constexpr float HoleWidth = 320.0f;
    static constexpr float HoleHeight = 110.0f;
    static constexpr float HolePosY = -352.0f;
    static constexpr float HoleCornerRadius = 20.0f;

    explicit AntFirstLevelGuide(GameUIPanel* panel);
    ~AntFirstLevelGuide();
    AntFirstLevelGuide(const AntFirstLevelGuide&) = delete;
    AntFirstLevelGuide& operator=(const AntFirstLevelGuide&) = delete;

    void ShowDelayed(float delay, const engine::Vector3& fingerWorldPos);
    void Show(const engine::Vector3& fingerWorldPos);
    void Hide();
    void Dispose();
    bool IsVisible() const;
    bool IsWaiting() const { return _delayTween.IsActive(); }

private:
    void BuildMask();

    engine::Ref<GameUIPanel> _panel;
    engine::Ref<engine::RectTransform> _panelRect;
    engine::Ref<engine::GameObject> _maskRoot;
    engine::Ref<engine::FadeGroup> _canvasGroup;
    engine::TweenHandle _delayTween;
    engine::TweenHandle _fadeTween;
    std::shared_ptr<engine::Material> _holeMat;
};
