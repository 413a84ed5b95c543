/*
 * Runs a guide for three prop ids. A closed pop-up makes its prop pending and starts a timer; Show
 * then turns pending into active, builds the mask around the button and places the finger. The
 * free use is remembered apart from both states: it outlives Hide, so the press that ends the
 * guide is still free, and ShouldSkipConsume uses it up.
 */
#include "ant_view/game/AntPropGuide.h"

#include "ant_view/game/GuideHoleMask.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/text/Format.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/ui/GameUIPanel.h"

namespace {

bool IsGuidedProp(int propId) { return propId == 10011 || propId == 10012 || propId == 10013; }

} // namespace

AntPropGuide::AntPropGuide(GameUIPanel* panel) : _panel(panel)
{
    // With a null panel _panelRect stays empty, and OnPopupClosed and Show then return early.
    if (panel != nullptr) {
        _panelRect = engine::Ref<engine::RectTransform>(engine::RectTransform::Of(panel->GetGameObject()));
    }
    _onPopupClosed = AppArchitecture::Interface().RegisterEvent<EvtPlayAddPropAni>(
        [this](const EvtPlayAddPropAni& e) { OnPopupClosed(e.PropId); });
}

AntPropGuide::~AntPropGuide()
{
    // The subscription and the delayed call both capture this, so they must end before the object
    // goes.
    _onPopupClosed.Unsubscribe();
    _delayTween.Kill();
    _fadeTween.Kill();
}

// The pending id counts too, so input is already blocked during the delay, before a mask exists.
bool AntPropGuide::IsBlockingInput() const { return _pendingSkillId != 0 || (_maskRoot && _maskRoot->ActiveSelf()); }

void AntPropGuide::OnPopupClosed(int propId)
{
    if (!_panel || !_panelRect || !IsGuidedProp(propId)) {
        return;
    }
    // A second pop-up within the delay replaces the first: 10011 followed by 10012 shows only
    // 10012, and the free use moves to 10012 as well.
    _delayTween.Kill();
    _pendingSkillId = propId;
    _noConsumeSkillId = propId;
    _delayTween = engine::Tweens::DelayedCall(ShowDelaySeconds, [this, propId] {
        _delayTween = {};
        Show(propId);
    });
}

void AntPropGuide::Show(int skillId)
{
    // Cleared before the checks, so that a return below does not leave input blocked by a guide
    // that never appears.
    _pendingSkillId = 0;
    if (!_panel || !_panelRect) {
        return;
    }
    engine::GameObject* buttonObject = _panel->GetGameObject().Find(engine::Format("Trans_Skill/skill_{0}", skillId));
    engine::RectTransform* button = buttonObject != nullptr ? engine::RectTransform::Of(*buttonObject) : nullptr;
    // The guide is skipped without its button, but a free use set in OnPopupClosed stays granted.
    if (button == nullptr) {
        engine::Log::Warning(
            engine::Format("[AntPropGuide] 找不到道具按钮节点 Trans_Skill/skill_{0},引导跳过", skillId));
        return;
    }
    _activeSkillId = skillId;
    BuildMask(*button);
    if (!_maskRoot) {
        return;
    }
    _maskRoot->SetActive(true);
    _fadeTween.Kill();
    _fadeTween = GuideHoleMask::FadeIn(_canvasGroup.Get());
    engine::GameObject& hud = _panel->GetGameObject();
    if (engine::GameObject* finger = hud.Find("spine_guide")) {
        // The button may sit under other parents, so its world position is brought into the
        // panel's local space. The finger keeps its own z.
        const engine::Vector3 centre = _panelRect->InverseTransformPoint(button->Position());
        const float z = finger->GetTransform().LocalPosition().z;
        finger->GetTransform().SetLocalPosition({centre.x, centre.y + FingerOffsetY, z});
        finger->SetActive(true);
    }
}

void AntPropGuide::BuildMask(engine::RectTransform& button)
{
    // The mask is rebuilt for each showing, because the hole depends on where the button is and
    // how large it is now.
    if (_maskRoot) {
        engine::Destroy(*_maskRoot);
    }
    _maskRoot = {};
    _canvasGroup = {};
    engine::RectTransform& hud = *_panelRect;
    const engine::Vector3 centre = hud.InverseTransformPoint(button.Position());
    const float a = centre.x;
    const float b = centre.y;
    const engine::Rect buttonRect = button.GetRect();
    const engine::Vector3 buttonScale = button.LossyScale();
    const engine::Vector3 hudScale = hud.LossyScale();
    // Half the hole's size in HUD units; the scale ratio turns button units into HUD units. The
    // margin is shared by both sides: a button 100 wide at equal scale gives (100 + 16) / 2 = 58,
    // so 8 units spare on either side.
    const float hx = (buttonRect.width * buttonScale.x / hudScale.x + HoleMargin) / 2.0f;
    const float hy = (buttonRect.height * buttonScale.y / hudScale.y + HoleMargin) / 2.0f;
    const engine::Rect hudRect = hud.GetRect();
    const float W = hudRect.width / 2.0f;
    const float H = hudRect.height / 2.0f;

    engine::FadeGroup* fade = nullptr;
    // The root draws nothing and catches nothing itself; its group lets the blockers below catch.
    engine::GameObject& mask = GuideHoleMask::CreateRoot("AntPropGuideMask", hud, true, fade);
    _maskRoot = engine::Ref<engine::GameObject>(&mask);
    _canvasGroup = engine::Ref<engine::FadeGroup>(fade);
    const std::shared_ptr<const engine::Shader> shader =
        GuideHoleMask::LoadShader("[AntPropGuide] GuideHoleMask shader 加载失败:Resources/Ant/Shader/GuideHoleMask");
    if (shader == nullptr) {
        return;
    }
    _holeMat = GuideHoleMask::CreateMaterial(shader, {a, b}, {hx, hy}, HoleCornerRadius);
    // The image covers the hole as well, so it must not catch taps; the blockers below do that
    // around the hole.
    GuideHoleMask::AddHoleImage(mask, _holeMat, false);

    struct Blocker {
        const char* name;
        engine::Vector2 centre;
        engine::Vector2 size;
    };
    // Top and bottom span the full width, left and right fill the band beside the hole. With H =
    // 900, b = -600 and hy = 58 the top one is 1442 high around y = 179, so it runs from the
    // hole's upper edge at -542 to 900.
    const Blocker blockers[] = {
        {"BlockerTop", {0.0f, (H + b + hy) / 2.0f}, {2.0f * W, H - (b + hy)}},
        {"BlockerBottom", {0.0f, (b - hy - H) / 2.0f}, {2.0f * W, H + (b - hy)}},
        {"BlockerLeft", {(a - hx - W) / 2.0f, b}, {W + (a - hx), 2.0f * hy}},
        {"BlockerRight", {(W + a + hx) / 2.0f, b}, {W - (a + hx), 2.0f * hy}},
    };
    for (const Blocker& blocker : blockers) {
        // A hole that reaches the HUD's edge leaves nothing to cover there: with H = 900, b = -870
        // and hy = 58 the bottom height is -28.
        if (blocker.size.x <= 0.0f || blocker.size.y <= 0.0f) {
            continue;
        }
        engine::RectTransform& rect = engine::RectTransform::CreateObject(blocker.name, &mask);
        rect.SetAnchorMin({0.5f, 0.5f});
        rect.SetAnchorMax({0.5f, 0.5f});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta(blocker.size);
        rect.SetAnchoredPosition(blocker.centre);
        engine::Image& image = rect.GetGameObject().AddComponent<engine::Image>();
        // Fully transparent, since the darkness comes from the hole material; the image is there
        // only to catch taps.
        image.SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
        image.SetRaycastTarget(true);
    }
    // The order matters: the mask goes above the HUD's other children, then the finger above the
    // mask. The finger lies over the button, so it must not catch the tap.
    mask.GetTransform().SetAsLastSibling();
    if (engine::GameObject* finger = _panel->GetGameObject().Find("spine_guide")) {
        if (engine::SkeletonGraphic* graphic = finger->GetComponent<engine::SkeletonGraphic>()) {
            graphic->SetRaycastTarget(false);
        }
        finger->GetTransform().SetAsLastSibling();
    }
}

// Leaves _noConsumeSkillId alone, since a press calls this before the use is charged. The mask is
// only switched off; the next BuildMask destroys it.
void AntPropGuide::Hide()
{
    _delayTween.Kill();
    _delayTween = {};
    _pendingSkillId = 0;
    if (_maskRoot && _maskRoot->ActiveSelf()) {
        _maskRoot->SetActive(false);
    }
    _activeSkillId = 0;
    if (_panel) {
        _panel->HideGuide();
    }
}

// Ends the guide for good: without the subscription no later pop-up can start one. The mask object
// is destroyed here, not in the destructor.
void AntPropGuide::Dispose()
{
    _delayTween.Kill();
    _fadeTween.Kill();
    _onPopupClosed.Unsubscribe();
    if (_maskRoot) {
        engine::Destroy(*_maskRoot);
    }
    _maskRoot = {};
    _holeMat.reset();
    _activeSkillId = 0;
    _pendingSkillId = 0;
    _noConsumeSkillId = 0;
    if (_panel) {
        _panel->HideGuide();
    }
}

void AntPropGuide::OnPropActivated(int skillId)
{
    // A press during the delay also ends the guide. Zero means no prop and has to be ruled out
    // first, as both fields hold 0 at rest.
    if (skillId != 0 && (skillId == _activeSkillId || skillId == _pendingSkillId)) {
        Hide();
    }
}

// Unlike a press, this also withdraws the free use. It acts only on a guide already shown, not on
// a pending one.
void AntPropGuide::AbortIfActive(int skillId)
{
    if (skillId == 0 || skillId != _activeSkillId) {
        return;
    }
    Hide();
    _noConsumeSkillId = 0;
}

// Answers true once per grant, then forgets it, so ask only when a use is really being charged:
// after a grant for 10012 the first call with 10012 gives true and the second false.
bool AntPropGuide::ShouldSkipConsume(int skillId)
{
    if (skillId == 0 || skillId != _noConsumeSkillId) {
        return false;
    }
    _noConsumeSkillId = 0;
    return true;
}

void AntPropGuide::ResetForNewLevel()
{
    Hide();
    _noConsumeSkillId = 0;
}
