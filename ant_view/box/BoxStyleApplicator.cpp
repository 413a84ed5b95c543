/*
 * Turns a style's table entry into changes on a box view: its colliders, an extra outline material
 * on its body renderer and the alpha of its number. Apply and SetOutline first ask the injected
 * pipe test and leave a covered box alone, whereas SetBoxColliderEnabled and SetOutlineEnabled act
 * without asking. The class keeps no record of styles; whether an outline is on is read back from
 * the renderer's material list.
 */
#include "ant_view/box/BoxStyleApplicator.h"

#include "ant_view/box/AntBoxView.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace {

engine::MeshRenderer* BodyRenderer(const AntBoxView* box)
{
    return box != nullptr ? box->GetGameObject().GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
}

} // namespace

BoxStyleApplicator::BoxStyleApplicator(std::shared_ptr<engine::Material> outlineMat,
                                       std::function<bool(const AntBoxView*)> isPipeCovered)
    : _outlineMat(std::move(outlineMat)), _isPipeCovered(std::move(isPipeCovered))
{}

// An empty predicate counts as not covered, so the applicator also works without a pipe test.
bool BoxStyleApplicator::IsPipeCovered(const AntBoxView* box) const
{
    return box != nullptr && _isPipeCovered && _isPipeCovered(box);
}

bool BoxStyleApplicator::Apply(AntBoxView* box, BoxStyle style) const
{
    if (box == nullptr) {
        return false;
    }
    // PipeFrozen is let through because a covered box could otherwise not receive it. The false
    // result tells the caller that nothing was changed.
    if (style != BoxStyle::PipeFrozen && IsPipeCovered(box)) {
        return false;
    }
    const BoxStyleSpec& spec = BoxStyleTable::SpecOf(style);
    SetBoxColliderEnabled(box, spec.ColliderOn);
    // An outline mode other than Off or On leaves the outline as it is, just as an unset
    // NumberAlpha leaves the number's alpha.
    if (spec.Outline == BoxOutlineMode::Off) {
        SetOutlineEnabled(box, false);
    } else if (spec.Outline == BoxOutlineMode::On) {
        SetOutlineEnabled(box, true);
    }
    if (spec.NumberAlpha) {
        box->SetNumberAlpha(*spec.NumberAlpha);
    }
    return true;
}

void BoxStyleApplicator::SetOutline(AntBoxView* box, bool enabled) const
{
    if (box == nullptr || IsPipeCovered(box)) {
        return;
    }
    SetOutlineEnabled(box, enabled);
}

void BoxStyleApplicator::SetBoxColliderEnabled(AntBoxView* box, bool enabled)
{
    if (box == nullptr) {
        return;
    }
    for (engine::Collider* collider : box->GetGameObject().GetComponentsInChildren<engine::Collider>(true)) {
        collider->SetEnabled(enabled);
    }
}

void BoxStyleApplicator::SetOutlineEnabled(AntBoxView* box, bool enabled) const
{
    if (box == nullptr || _outlineMat == nullptr) {
        return;
    }
    engine::MeshRenderer* renderer = BodyRenderer(box);
    if (renderer == nullptr) {
        return;
    }
    std::vector<std::shared_ptr<engine::Material>> list = renderer->GetSharedMaterials();
    // The material is matched by pointer, so an equal-looking copy does not count. The check keeps
    // a second enable from adding the pass twice and skips the write-back when nothing changes.
    const bool has = std::find(list.begin(), list.end(), _outlineMat) != list.end();
    if (enabled && !has) {
        list.push_back(_outlineMat);
        renderer->SetSharedMaterials(std::move(list));
    } else if (!enabled && has) {
        std::erase(list, _outlineMat);
        renderer->SetSharedMaterials(std::move(list));
    }
}

bool BoxStyleApplicator::HasOutline(const AntBoxView* box) const
{
    const engine::MeshRenderer* renderer = BodyRenderer(box);
    if (renderer == nullptr || _outlineMat == nullptr) {
        return false;
    }
    const auto& list = renderer->GetSharedMaterials();
    return std::find(list.begin(), list.end(), _outlineMat) != list.end();
}
