/*
 * Hangs a door shell from a template under a box view and later finds it again by searching the
 * view's children. If the template is missing at construction, the path stays empty and
 * AttachShell does nothing. The later calls pass over a box on which no shell is found.
 */
#include "ant_view/box/SwitchBoxOverlay.h"

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxOpenCloseView.h"
#include "ant_view/box/BoxViewRegistry.h"
#include "ant_view/infrastructure/AntAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"

namespace {

// The search takes in inactive children, so a shell that AttachShell switched off under ice can
// still be found and given a new state.
BoxOpenCloseView* ShellOf(const QueueItemView* item)
{
    return item != nullptr ? item->GetGameObject().GetComponentInChildren<BoxOpenCloseView>(true) : nullptr;
}

} // namespace

SwitchBoxOverlay::SwitchBoxOverlay(const BoxViewRegistry& registry) : _registry(registry)
{
    if (AntAssets::TemplateExists(TemplatePath)) {
        _boxOpenCloseTemplate = TemplatePath;
    } else {
        engine::Log::Warning(
            "[SwitchBoxOverlay] BoxOpenClose prefab 加载失败:Resources/SpecialElements/BoxOpenClose(开关壳视觉缺失)");
    }
}

void SwitchBoxOverlay::AttachShell(AntBoxView* view, const AntBoxConfig& cfg) const
{
    if (view == nullptr || _boxOpenCloseTemplate.empty()) {
        return;
    }
    engine::GameObject* shell = engine::Instantiate(_boxOpenCloseTemplate, &view->GetGameObject());
    if (shell == nullptr) {
        return;
    }
    // The shell sits on the box's own origin, whatever offset its template holds.
    shell->GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    BoxOpenCloseView* doors = shell->GetComponent<BoxOpenCloseView>();
    if (doors == nullptr) {
        return;
    }
    // Setup runs before the shell may be switched off, so a frozen box already has its starting
    // door state when the shell comes back.
    doors->Setup(cfg.initSwitch);
    // Under the ice the doors wait for the thaw, which brings them back.
    if (cfg.IsFrozen()) {
        shell->SetActive(false);
    }
}

void SwitchBoxOverlay::SetState(const AntBox* box, bool active) const
{
    AntBoxView* view = nullptr;
    if (!_registry.TryGetView(box, view)) {
        return;
    }
    if (BoxOpenCloseView* doors = ShellOf(view)) {
        doors->SetState(active);
    }
}

void SwitchBoxOverlay::SetPropOverrideAll(bool on, const std::vector<QueueItemView*>* items) const
{
    if (items == nullptr) {
        return;
    }
    for (const QueueItemView* item : *items) {
        if (BoxOpenCloseView* doors = ShellOf(item)) {
            doors->SetPropOverrideOpen(on);
        }
    }
}

void SwitchBoxOverlay::OnEnteredSlot(AntBoxView* view) const
{
    if (BoxOpenCloseView* doors = ShellOf(view)) {
        doors->HideShell();
    }
}
