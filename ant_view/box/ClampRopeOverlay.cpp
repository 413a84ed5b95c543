/*
 * Puts a rope object over one slot, slides it when the slots are laid out anew, and sweeps it away
 * through a material property before destroying it. SpawnForClamp creates the rope,
 * OnSlotLayoutExpanded moves it, and Break ends it. The slide and the sweep both have the rope's
 * transform as their tween target, so one Kill on it stops whichever is running. The breaking flag
 * keeps a second Break or a late layout change from disturbing a sweep in progress.
 */
#include "ant_view/box/ClampRopeOverlay.h"

#include "ant_view/infrastructure/AntAssets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

ClampRopeOverlay::ClampRopeOverlay(engine::Transform* slotLayer, engine::Transform* fallbackParent,
                                   std::function<engine::Vector3()> chainSlotWorldPos)
    : _slotLayer(slotLayer), _fallbackParent(fallbackParent), _chainSlotWorldPos(std::move(chainSlotWorldPos))
{
    // When the template is missing the path stays empty, and SpawnForClamp then warns and returns
    // without a rope.
    if (AntAssets::TemplateExists(RopeTemplatePath)) {
        _chainRopeTemplate = RopeTemplatePath;
    }
}

ClampRopeOverlay::~ClampRopeOverlay()
{
    // The break's completion refers to this overlay: it must not outlive it.
    if (_chainRope) {
        engine::Tweens::Kill(*_chainRope);
    }
}

void ClampRopeOverlay::SpawnForClamp()
{
    if (_chainRopeTemplate.empty()) {
        engine::Log::Warning(
            "[ClampRopeOverlay] SlotRope prefab 未加载,链封锁视觉缺失(槽位玩法不受影响,Logic 槽封锁照常)");
        return;
    }
    // A rope still standing is removed first, so repeated calls leave one rope and start with the
    // breaking flag and material cleared.
    DestroyRope();
    // Without a position callback the rope goes to the origin. A slot at (2, -3, 1) puts it at (2,
    // -3, 0.75), since ChainRopeZOffset is -0.25.
    const engine::Vector3 p = _chainSlotWorldPos ? _chainSlotWorldPos() : engine::Vector3();
    engine::Transform* parent = _slotLayer ? _slotLayer.Get() : _fallbackParent.Get();
    engine::GameObject* rope =
        engine::Instantiate(_chainRopeTemplate, engine::Vector3(p.x, p.y, p.z + ChainRopeZOffset),
                            engine::Quaternion::Identity(), parent != nullptr ? &parent->GetGameObject() : nullptr);
    if (rope == nullptr) {
        return;
    }
    _chainRope = engine::Ref<engine::Transform>(&rope->GetTransform());
    // Returning early below still leaves a usable rope: _shearAnchor stays null and
    // CutAnchorPosition falls back to the root.
    engine::GameObject* anchor = rope->FindChild(ShearAnchorName);
    if (anchor == nullptr) {
        engine::Log::Warning("[ClampRopeOverlay] SlotRope 缺 ShearPos 子节点,剪锚点降级为链根位置(剪刀分镜②落点偏差)");
        return;
    }
    _shearAnchor = engine::Ref<engine::Transform>(&anchor->GetTransform());
    // The anchor stays as a bare marker: whatever was authored on it is only an editing aid.
    const std::vector<engine::GameObject*> children = anchor->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (*it == nullptr) {
            continue;
        }
        (*it)->SetActive(false);
        engine::Destroy(**it);
    }
}

// Falls back in steps: the anchor, then the rope's root, then the slot position from the callback,
// then the origin. With a rope present the result is read from the live transform, so it follows a
// slide.
engine::Vector3 ClampRopeOverlay::CutAnchorPosition() const
{
    if (!_chainRope) {
        return _chainSlotWorldPos ? _chainSlotWorldPos() : engine::Vector3();
    }
    return _shearAnchor ? _shearAnchor->Position() : _chainRope->Position();
}

void ClampRopeOverlay::Break()
{
    if (!_chainRope || _chainRopeBreaking) {
        return;
    }
    const std::vector<engine::MeshRenderer*> renderers =
        _chainRope->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
    // With no renderer there is nothing to sweep, so the rope goes at once and the breaking flag
    // is never raised.
    if (renderers.empty()) {
        DestroyRope();
        return;
    }
    _chainRopeBreaking = true;
    engine::Transform& rope = *_chainRope;
    // Stops a slide still under way. This has to come before the sweep starts, because the sweep
    // is given the same target and would be stopped too.
    engine::Tweens::Kill(rope);
    if (_ropeMatInstance == nullptr) {
        // A private copy, so that the sweep never shows on other users of the shared material.
        const std::shared_ptr<engine::Material> shared = renderers.front()->GetSharedMaterial();
        _ropeMatInstance = shared != nullptr ? std::make_shared<engine::Material>(*shared)
                                             : std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
        // All renderers get the same copy, so one tween on one material sweeps the whole rope.
        for (engine::MeshRenderer* renderer : renderers) {
            renderer->SetSharedMaterial(_ropeMatInstance);
        }
    }
    engine::Tweens::MaterialFloat(_ropeMatInstance, LerpZMaxProperty, 1.0f, ChainBreakDuration)
        .SetEase(engine::Ease::OutCubic)
        .SetTarget(engine::Tweens::TargetOf(rope))
        .OnComplete([this] {
            // The fields are cleared before the object is destroyed, so the overlay already
            // reports no rope by then and a new one can be spawned.
            engine::Transform* done = _chainRope.Get();
            _chainRope = nullptr;
            _shearAnchor = nullptr;
            _chainRopeBreaking = false;
            if (done != nullptr) {
                engine::Destroy(done->GetGameObject());
            }
            _ropeMatInstance = nullptr;
        });
}

void ClampRopeOverlay::OnSlotLayoutExpanded(const std::vector<engine::Vector3>& positions)
{
    // Index 4 is read below, so at least five positions are needed. A breaking rope is left alone,
    // because the Kill below would also stop its sweep and the completion that destroys it.
    if (!_chainRope || _chainRopeBreaking || positions.size() < 5) {
        return;
    }
    engine::Transform& rope = *_chainRope;
    engine::Tweens::Kill(rope);
    // Only x and y follow the fifth position; z stays as it is, which keeps the offset given at
    // the spawn.
    engine::Tweens::Move(rope, engine::Vector3(positions[4].x, positions[4].y, rope.Position().z), ChainMoveDuration)
        .SetEase(engine::Ease::InOutQuad);
}

void ClampRopeOverlay::DestroyRope()
{
    _chainRopeBreaking = false;
    if (_chainRope) {
        engine::Tweens::Kill(*_chainRope);
        engine::Destroy(_chainRope->GetGameObject());
    }
    _chainRope = nullptr;
    _shearAnchor = nullptr;
    _ropeMatInstance = nullptr;
}
