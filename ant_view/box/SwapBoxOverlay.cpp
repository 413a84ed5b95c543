/*
 * Links pairs of boxes in one column with a direction indicator and animates their swaps. BindPair
 * creates an entry, TickFollow keeps its object midway between the two boxes, and UnbindPair or
 * Clear removes it. AnimateSwap moves both boxes and marks them in _swappingBoxes until their
 * tweens are killed. Tween callbacks may outlive this object, so they share the _alive flag with
 * it.
 */
#include "ant_view/box/SwapBoxOverlay.h"

#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxTweenRegistry.h"
#include "ant_view/box/BoxViewRegistry.h"
#include "ant_view/box/QueueItemView.h"
#include "ant_view/infrastructure/AntAssets.h"
#include "ant_view/infrastructure/AntColors.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace {

// Gives -1 for a view that is not in the column, hence the signed type.
std::ptrdiff_t IndexIn(const SwapBoxOverlay::ItemList& list, const AntBoxView* view)
{
    const auto at = std::find_if(list.begin(), list.end(),
                                 [view](const engine::Ref<QueueItemView>& item) { return item.Get() == view; });
    return at == list.end() ? -1 : at - list.begin();
}

} // namespace

SwapBoxOverlay::SwapBoxOverlay(const BoxViewRegistry& registry, BoxTweenRegistry& tweenRegistry,
                               engine::Transform* indicatorParent,
                               std::function<const ItemList*(std::int32_t)> tryGetColumn, float headLiftZ)
    : _registry(registry),
      _tweenRegistry(tweenRegistry),
      _indicatorParent(indicatorParent),
      _tryGetColumn(std::move(tryGetColumn)),
      _headLiftZ(headLiftZ),
      _alive(std::make_shared<bool>(true))
{
    // If the template is missing, the path stays empty and BindPair makes no entries; swaps still
    // animate.
    if (AntAssets::TemplateExists(TemplatePath)) {
        _boxDirectionTemplate = TemplatePath;
    } else {
        engine::Log::Warning("[SwapBoxOverlay] BoxDirection prefab "
                             "加载失败:Resources/SpecialElements/BoxDirection(交换盒方向指示缺失)");
    }
}

// Tells kill callbacks that fire later not to touch this object.
SwapBoxOverlay::~SwapBoxOverlay() { *_alive = false; }

SwapBoxOverlay::SwapIndicatorEntry* SwapBoxOverlay::FindEntry(const AntBoxView* view)
{
    // Matches either box of a pair. A null view finds nothing, though an entry whose box is gone
    // holds an empty reference that would equal it.
    for (SwapIndicatorEntry& entry : _swapIndicators) {
        if (view != nullptr && (entry.Upper.Get() == view || entry.Lower.Get() == view)) {
            return &entry;
        }
    }
    return nullptr;
}

const SwapBoxOverlay::SwapIndicatorEntry* SwapBoxOverlay::FindSwapIndicator(const AntBoxView* view) const
{
    // The cast only reuses the search, which changes nothing, and the result is const again.
    return const_cast<SwapBoxOverlay*>(this)->FindEntry(view);
}

void SwapBoxOverlay::BindPair(const AntBox* boxA, const AntBox* boxB)
{
    AntBoxView* viewA = nullptr;
    AntBoxView* viewB = nullptr;
    // Both boxes need a view and must stand in the same column; otherwise no pair is made.
    if (!_registry.TryGetView(boxA, viewA) || !_registry.TryGetView(boxB, viewB) || viewA->Col != viewB->Col) {
        return;
    }
    const ItemList* list = _tryGetColumn ? _tryGetColumn(viewA->Col) : nullptr;
    // A box belongs to at most one pair, so a second binding of either box is ignored.
    if (list == nullptr || _boxDirectionTemplate.empty() || FindEntry(viewA) != nullptr ||
        FindEntry(viewB) != nullptr) {
        return;
    }
    SwapIndicatorEntry entry;
    entry.Upper = engine::Ref<AntBoxView>(viewA);
    entry.Lower = engine::Ref<AntBoxView>(viewB);
    engine::GameObject* parent = _indicatorParent ? &_indicatorParent->GetGameObject() : nullptr;
    if (engine::GameObject* go = engine::Instantiate(_boxDirectionTemplate, parent)) {
        go->SetName("BoxDirection");
        entry.Go = engine::Ref<engine::GameObject>(go);
    }
    // Stored before the refresh, which then works on the entry in the list and not on the local
    // copy.
    _swapIndicators.push_back(entry);
    RefreshSwapIndicator(_swapIndicators.back(), viewA, viewB, *list);
}

void SwapBoxOverlay::RefreshSwapIndicator(SwapIndicatorEntry& entry, AntBoxView* viewA, AntBoxView* viewB,
                                          const ItemList& list)
{
    const std::ptrdiff_t a = IndexIn(list, viewA);
    const std::ptrdiff_t b = IndexIn(list, viewB);
    // If either box is missing from the column, the entry keeps its former order, position and
    // colours.
    if (a < 0 || b < 0) {
        return;
    }
    // The smaller index is the upper box: with viewA at 3 and viewB at 1, viewB becomes Upper.
    entry.Upper = engine::Ref<AntBoxView>(a < b ? viewA : viewB);
    entry.Lower = engine::Ref<AntBoxView>(a < b ? viewB : viewA);
    if (!entry.Go) {
        return;
    }
    entry.Go->GetTransform().SetPosition(IndicatorPos(entry));
    // The left mesh shows the lower box's colour and the right mesh the upper's. Colours are set
    // only here; TickFollow updates the position alone.
    ApplyIndicatorMeshColor(*entry.Go, "MeshLeft", entry.Lower->ColorId());
    ApplyIndicatorMeshColor(*entry.Go, "MeshRight", entry.Upper->ColorId());
}

void SwapBoxOverlay::ApplyIndicatorMeshColor(engine::GameObject& go, const char* meshName, std::int32_t colorId)
{
    engine::GameObject* child = go.FindChild(meshName);
    engine::MeshRenderer* renderer = child != nullptr ? child->GetComponent<engine::MeshRenderer>() : nullptr;
    if (renderer == nullptr) {
        return;
    }
    if (std::shared_ptr<engine::Material> material =
            AntAssets::LoadMaterial(AntColors::BoxDirectionMaterialPath(colorId))) {
        renderer->SetSharedMaterials({material});
    }
}

engine::Vector3 SwapBoxOverlay::IndicatorPos(const SwapIndicatorEntry& entry) const
{
    const engine::Vector3 upper = entry.Upper->GetTransform().Position();
    const engine::Vector3 lower = entry.Lower->GetTransform().Position();
    engine::Vector3 mid = (upper + lower) * 0.5f;
    const ItemList* list = _tryGetColumn ? _tryGetColumn(entry.Upper->Col) : nullptr;
    // When the upper box heads its column, the midpoint's z gives way to the head lift. For boxes
    // at y 2 and y 0 the indicator sits at y 1 either way.
    if (list != nullptr && !list->empty() && list->front().Get() == entry.Upper.Get()) {
        mid.z = _headLiftZ;
    }
    return mid;
}

void SwapBoxOverlay::UnbindPair(const AntBox* box)
{
    AntBoxView* view = nullptr;
    if (_registry.TryGetView(box, view)) {
        RemoveSwapIndicator(view);
    }
}

void SwapBoxOverlay::RemoveSwapIndicator(const AntBoxView* view)
{
    const auto at = std::find_if(_swapIndicators.begin(), _swapIndicators.end(), [view](const SwapIndicatorEntry& e) {
        return view != nullptr && (e.Upper.Get() == view || e.Lower.Get() == view);
    });
    if (at == _swapIndicators.end()) {
        return;
    }
    // The object may already be gone; the entry is erased all the same.
    if (at->Go) {
        engine::Destroy(*at->Go);
    }
    _swapIndicators.erase(at);
}

void SwapBoxOverlay::AnimateSwap(AntBoxView* viewA, AntBoxView* viewB, const engine::Vector3& targetA,
                                 const engine::Vector3& targetB, const ItemList& list, std::function<void()> onSettled,
                                 std::function<void(AntBoxView*)> onKilled)
{
    if (viewA == nullptr || viewB == nullptr) {
        return;
    }
    // Sorted again by the list passed in, so the indicator follows the order that list holds when
    // the swap starts.
    if (SwapIndicatorEntry* entry = FindEntry(viewA)) {
        RefreshSwapIndicator(*entry, viewA, viewB, list);
    }
    for (AntBoxView* view : {viewA, viewB}) {
        engine::Transform& transform = view->GetTransform();
        // The kill must come before the insert below: the callback of an earlier swap erases the
        // same key, and in the reverse order the box would lose its mark while moving.
        engine::Tweens::Kill(transform);
        _tweenRegistry.ClearRefsOf(&transform, TweenKind::Swap);
        _swappingBoxes.insert(view);
    }
    const std::shared_ptr<bool> alive = _alive;
    const auto move = [&](AntBoxView* view, const engine::Vector3& target) {
        engine::Tween& tween =
            engine::Tweens::Move(view->GetTransform(), target, BoxSwapDuration).SetEase(engine::Ease::OutQuad);
        // Both moves carry the callback, so onSettled can run twice in one swap, once for each box
        // that arrives.
        tween.OnComplete([onSettled] {
            if (onSettled) {
                onSettled();
            }
        });
        const engine::Ref<AntBoxView> ref(view);
        // The plain pointer serves only as the key to erase, which works even after the box is
        // gone; the reference decides whether onKilled may be given the view.
        const AntBoxView* key = view;
        tween.OnKill([this, alive, ref, key, onKilled] {
            // Must be tested before any member is used, because `this` may no longer exist.
            if (!*alive) {
                return;
            }
            _swappingBoxes.erase(key);
            if (onKilled && ref) {
                onKilled(ref.Get());
            }
        });
        _tweenRegistry.Track(tween, TweenKind::Swap);
    };
    move(viewA, targetA);
    move(viewB, targetB);
}

bool SwapBoxOverlay::IsSwapping(const AntBoxView* view) const { return _swappingBoxes.contains(view); }

void SwapBoxOverlay::TickFollow()
{
    // Runs backwards so that erasing skips nothing: removing entry 1 of 3 moves entry 2 into its
    // place, and that one has already been handled.
    for (std::size_t i = _swapIndicators.size(); i-- > 0;) {
        SwapIndicatorEntry& entry = _swapIndicators[i];
        // A pair ends as soon as either box or the indicator is gone. This check also keeps
        // IndicatorPos from reading a missing box.
        if (!entry.Upper || !entry.Lower || !entry.Go) {
            if (entry.Go) {
                engine::Destroy(*entry.Go);
            }
            _swapIndicators.erase(_swapIndicators.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        entry.Go->GetTransform().SetPosition(IndicatorPos(entry));
    }
}

void SwapBoxOverlay::Clear()
{
    for (const SwapIndicatorEntry& entry : _swapIndicators) {
        if (entry.Go) {
            engine::Destroy(*entry.Go);
        }
    }
    _swapIndicators.clear();
    // Running swap moves are not stopped here. Their kill callbacks later erase keys that are no
    // longer present, which does nothing.
    _swappingBoxes.clear();
}
