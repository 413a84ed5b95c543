/*
 * Shows a dark mask with a hole over the HUD and has the panel point its finger at a world
 * position. ShowDelayed waits on a tween and then calls Show, which builds a new mask each time;
 * Hide cancels the wait and switches the mask off. The owner calls Dispose to destroy the mask, as
 * the destructor just stops the tweens.
 */
#include "ant_view/game/AntFirstLevelGuide.h"

#include "ant_view/game/GuideHoleMask.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "shell/ui/GameUIPanel.h"

AntFirstLevelGuide::AntFirstLevelGuide(GameUIPanel* panel) : _panel(panel)
{
    if (panel != nullptr) {
        _panelRect = engine::Ref<engine::RectTransform>(engine::RectTransform::Of(panel->GetGameObject()));
    }
}

AntFirstLevelGuide::~AntFirstLevelGuide()
{
    // The delayed call holds a plain pointer to this object, so it must not outlive it.
    _delayTween.Kill();
    _fadeTween.Kill();
}

bool AntFirstLevelGuide::IsVisible() const { return _maskRoot && _maskRoot->ActiveSelf(); }

void AntFirstLevelGuide::ShowDelayed(float delay, const engine::Vector3& fingerWorldPos)
{
    if (!_panel || !_panelRect) {
        return;
    }
    // A second request replaces the waiting one, so the hint comes up once, at the newer position.
    _delayTween.Kill();
    _delayTween = engine::Tweens::DelayedCall(delay, [this, fingerWorldPos] {
        _delayTween = {};
        Show(fingerWorldPos);
    });
}

void AntFirstLevelGuide::Show(const engine::Vector3& fingerWorldPos)
{
    if (!_panel || !_panelRect) {
        return;
    }
    BuildMask();
    if (!_maskRoot) {
        return;
    }
    _maskRoot->SetActive(true);
    _fadeTween.Kill();
    _fadeTween = GuideHoleMask::FadeIn(_canvasGroup.Get());
    _panel->ShowGuide(fingerWorldPos);
}

void AntFirstLevelGuide::BuildMask()
{
    // A mask left from an earlier Show, perhaps just hidden, is destroyed so that two never lie on
    // the panel.
    if (_maskRoot) {
        engine::Destroy(*_maskRoot);
    }
    engine::FadeGroup* fade = nullptr;
    engine::GameObject& mask = GuideHoleMask::CreateRoot("AntFirstGuideMask", *_panelRect, true, fade);
    _maskRoot = engine::Ref<engine::GameObject>(&mask);
    _canvasGroup = engine::Ref<engine::FadeGroup>(fade);
    const std::shared_ptr<const engine::Shader> shader = GuideHoleMask::LoadShader(
        "[AntFirstLevelGuide] GuideHoleMask shader 加载失败:Resources/Ant/Shader/GuideHoleMask");
    if (shader != nullptr) {
        // The hole is passed as a centre and half sizes: 320 by 110 becomes 160 and 55 around (0,
        // -352).
        _holeMat = GuideHoleMask::CreateMaterial(shader, {0.0f, HolePosY}, {HoleWidth / 2.0f, HoleHeight / 2.0f},
                                                 HoleCornerRadius);
        GuideHoleMask::AddHoleImage(mask, _holeMat, true);
    }
    // The finger is moved to the end after the mask; in the reverse order the mask would come last
    // and could cover it.
    mask.GetTransform().SetAsLastSibling();
    if (engine::GameObject* finger = _panel->GetGameObject().Find("spine_guide")) {
        finger->GetTransform().SetAsLastSibling();
    }
}

void AntFirstLevelGuide::Hide()
{
    _delayTween.Kill();
    _delayTween = {};
    if (_maskRoot && _maskRoot->ActiveSelf()) {
        _maskRoot->SetActive(false);
    }
    if (_panel) {
        _panel->HideGuide();
    }
}

void AntFirstLevelGuide::Dispose()
{
    _delayTween.Kill();
    _fadeTween.Kill();
    if (_maskRoot) {
        engine::Destroy(*_maskRoot);
    }
    _maskRoot = {};
    _holeMat.reset();
    if (_panel) {
        _panel->HideGuide();
    }
}
