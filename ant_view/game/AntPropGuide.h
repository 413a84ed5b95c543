#pragma once

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

#include <memory>

class GameUIPanel;

namespace engine {
class FadeGroup;
class GameObject;
class Material;
class RectTransform;
} // namespace engine

// After a prop's unlock pop-up closes: 1.5 s later the HUD darkens except for a rounded hole over that
// prop's button, every tap outside the hole is blocked, a finger points at the button, and the player's
// next use of that prop is free. Pressing the prop ends it.
class AntPropGuide {
public:
    static constexpr float HoleMargin = 16.0f;
    static constexpr float HoleCornerRadius = 20.0f;
    static constexpr float ShowDelaySeconds = 1.5f;
    static constexpr float FingerOffsetY = 30.0f;

    explicit AntPropGuide(GameUIPanel* panel);
    ~AntPropGuide();
    AntPropGuide(const AntPropGuide&) = delete;
    AntPropGuide& operator=(const AntPropGuide&) = delete;

    bool IsBlockingInput() const;
    void Show(int skillId);
    void Hide();
    void Dispose();
    void OnPropActivated(int skillId);
    void AbortIfActive(int skillId);
    bool ShouldSkipConsume(int skillId);
    void ResetForNewLevel();

    int ActiveSkillId() const { return _activeSkillId; }
    int PendingSkillId() const { return _pendingSkillId; }
    int NoConsumeSkillId() const { return _noConsumeSkillId; }
    engine::GameObject* MaskRoot() const { return _maskRoot.Get(); }

private:
    void OnPopupClosed(int propId);
    void BuildMask(engine::RectTransform& button);

    engine::Ref<GameUIPanel> _panel;
    engine::Ref<engine::RectTransform> _panelRect;
    engine::Ref<engine::GameObject> _maskRoot;
    engine::Ref<engine::FadeGroup> _canvasGroup;
    engine::TweenHandle _delayTween;
    engine::TweenHandle _fadeTween;
    std::shared_ptr<engine::Material> _holeMat;
    engine::EventHandle _onPopupClosed;
    int _activeSkillId = 0;
    int _pendingSkillId = 0;
    int _noConsumeSkillId = 0;
};
