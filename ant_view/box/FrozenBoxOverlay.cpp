/*
 * Puts an ice shell on a box, forwards the remaining count to it and restores the box when the
 * shell reports the thaw. AttachShell hides the box's normal look through SetupFrozen and
 * subscribes OnUnfrozenTail, which later undoes it. Counts reach the shell by way of the registry
 * and a search among the box's children, so a box without a shell is passed over.
 */
#include "ant_view/box/FrozenBoxOverlay.h"

#include "ant_logic/box/AntBox.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_view/box/AntBoxIceView.h"
#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxOpenCloseView.h"
#include "ant_view/box/BoxViewRegistry.h"
#include "ant_view/infrastructure/AntAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"

FrozenBoxOverlay::FrozenBoxOverlay(const BoxViewRegistry& registry, std::function<bool(const AntBoxView*)> isQueueHead,
                                   std::function<void(AntBoxView*)> promoteToHead)
    : _registry(registry), _isQueueHead(std::move(isQueueHead)), _promoteToHead(std::move(promoteToHead))
{
    if (AntAssets::TemplateExists(IceTemplatePath)) {
        _boxIceTemplate = IceTemplatePath;
    } else {
        engine::Log::Warning(
            "[FrozenBoxOverlay] AntBoxIce prefab 加载失败:Resources/SpecialElements/AntBoxIce(冰壳视觉缺失)");
    }
    // A missing switch shell gives no warning, because AttachShell falls back to the ordinary one.
    if (AntAssets::TemplateExists(SwitchIceTemplatePath)) {
        _boxOpenCloseIceTemplate = SwitchIceTemplatePath;
    }
}

void FrozenBoxOverlay::AttachShell(AntBoxView* view, const AntBoxConfig& cfg) const
{
    // The ordinary template is required even for a switch box: without it no shell is attached at
    // all.
    if (view == nullptr || _boxIceTemplate.empty()) {
        return;
    }
    const std::string& path =
        cfg.IsSwitchBox() && !_boxOpenCloseIceTemplate.empty() ? _boxOpenCloseIceTemplate : _boxIceTemplate;
    engine::GameObject* shell = engine::Instantiate(path, &view->GetGameObject());
    if (shell == nullptr) {
        return;
    }
    shell->GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    AntBoxIceView* ice = shell->GetComponent<AntBoxIceView>();
    if (ice == nullptr) {
        return;
    }
    // Done only once the ice view is known to exist, since the thaw that reveals the box again
    // comes from that view.
    view->SetupFrozen();
    // A reference rather than a plain pointer: if the box is gone by the thaw it yields null, and
    // OnUnfrozenTail returns at once.
    const engine::Ref<AntBoxView> ref(view);
    // The thaw step holds its own copies of the callbacks: a shell may outlive this overlay by a frame.
    ice->SubscribeUnfrozen(
        [ref, isHead = _isQueueHead, promote = _promoteToHead] { OnUnfrozenTail(ref.Get(), isHead, promote); });
    // Setup follows the subscription, so the listener is in place before the count is set.
    ice->Setup(cfg.frozenCount);
}

void FrozenBoxOverlay::UpdateCount(const AntBox* box, std::int32_t remaining) const
{
    AntBoxView* view = nullptr;
    if (!_registry.TryGetView(box, view)) {
        return;
    }
    if (AntBoxIceView* ice = view->GetGameObject().GetComponentInChildren<AntBoxIceView>(true)) {
        ice->UpdateCount(remaining);
    }
}

bool FrozenBoxOverlay::IsFrozen(const AntBoxView* view) const
{
    const AntBox* box = nullptr;
    // Read from the model; a view the registry does not know counts as not frozen.
    return _registry.TryGetAnt(view, box) && box->IsFrozen();
}

// Static, so that it depends only on its arguments and not on the overlay. The box is revealed
// before it may be promoted, and the queue head is asked for at the thaw, because the box may have
// moved up since the shell was attached.
void FrozenBoxOverlay::OnUnfrozenTail(AntBoxView* view, const std::function<bool(const AntBoxView*)>& isQueueHead,
                                      const std::function<void(AntBoxView*)>& promoteToHead)
{
    if (view == nullptr) {
        return;
    }
    view->RevealFrozen();
    if (BoxOpenCloseView* doors = view->GetGameObject().GetComponentInChildren<BoxOpenCloseView>(true)) {
        doors->GetGameObject().SetActive(true);
    }
    if (isQueueHead && isQueueHead(view) && promoteToHead) {
        promoteToHead(view);
    }
}
