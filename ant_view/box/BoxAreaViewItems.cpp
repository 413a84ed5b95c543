// The box area's lock, hammer and clamp items: placing them in their columns and playing the model's
// LockOpen, HammerTrigger and ClampTrigger on them.

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_view/box/BoxAreaView.h"
#include "ant_view/box/ClampItemView.h"
#include "ant_view/box/ClampRopeOverlay.h"
#include "ant_view/box/HammerItemView.h"
#include "ant_view/box/LockItemView.h"
#include "ant_view/box/StrikeFxSequencer.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"

// Fills a column's stack with lock, hammer and clamp views, and takes them out again as the model
// triggers them. PlaceItem instantiates the object, sets up its view and appends it to the
// column's list. A trigger then finds the first item of its kind that is not already leaving,
// starts its animation and returns. The item stays in the list while it animates; the callback
// handed to the animation removes it through RemoveItemFromColumnStack, which closes the column
// up. Those callbacks hold an engine::Ref and test it first, because the view may be gone by then.
bool BoxAreaView::PlaceItem(ItemList& list, const QueueItemSpec& spec, std::int32_t c, std::int32_t j,
                            const engine::Vector3& p)
{
    // The item's object from its template at p under the origin, or null with the column's warning.
    const auto instantiate = [&](const std::string& path, const char* warning) -> engine::GameObject* {
        engine::GameObject* object =
            path.empty() ? nullptr
                         : engine::Instantiate(path, p, engine::Quaternion::Identity(), &Origin().GetGameObject());
        if (object == nullptr) {
            engine::Log::Warning(engine::Format(warning, c, j));
        }
        return object;
    };
    switch (spec.Kind) {
    case QueueItemSpec::ItemKind::Clamp: {
        engine::GameObject* object =
            instantiate(_clampShearTemplate, "[Ant] 夹子 prefab 未加载(Resources/SpecialElements/SlotShear),col{0} "
                                             "pos{1} 夹子视觉缺失,列栈与 Logic 队列将错位!");
        if (object == nullptr) {
            return false;
        }
        ClampItemView& clamp = object->GetOrAddComponent<ClampItemView>();
        clamp.Setup(c, p);
        list.emplace_back(&clamp);
        return true;
    }
    case QueueItemSpec::ItemKind::Hammer: {
        engine::GameObject* object =
            instantiate(_antHammerTemplate, "[Ant] 锤 prefab 未加载(Resources/SpecialElements/AntHammer),col{0} "
                                            "pos{1} 锤视觉缺失,列栈与 Logic 队列将错位!");
        if (object == nullptr) {
            return false;
        }
        HammerItemView& hammer = object->GetOrAddComponent<HammerItemView>();
        hammer.Setup(c, p);
        list.emplace_back(&hammer);
        return true;
    }
    case QueueItemSpec::ItemKind::Lock: {
        // A lock item without lock data is still placed, as color 0 with one key. A keyCount of 1
        // picks _antLockTemplate, a keyCount of 3 picks _antLockNumberTemplate.
        const std::int32_t keyCount = spec.Lock != nullptr ? spec.Lock->keyCount : 1;
        engine::GameObject* object =
            instantiate(keyCount > 1 ? _antLockNumberTemplate : _antLockTemplate,
                        "[Ant] 锁 prefab 未配置(BoxAreaView Inspector:AntLock/AntLockNumber),col{0} pos{1} "
                        "锁视觉缺失,列栈与 Logic 队列将错位!");
        if (object == nullptr) {
            return false;
        }
        LockItemView& lock = object->GetOrAddComponent<LockItemView>();
        lock.Setup(c, spec.Lock != nullptr ? spec.Lock->color : 0, keyCount, p);
        list.emplace_back(&lock);
        return true;
    }
    // Boxes are not placed here: this kind ends in the final false without a warning, so false
    // alone does not mean that a template failed to load.
    case QueueItemSpec::ItemKind::Box: break;
    }
    return false;
}

// Walks the column from the front and skips items already leaving, so two triggers in quick
// succession reach two different items even though the first is still in the list.
template <class T>
T* BoxAreaView::FirstStanding(std::int32_t col) const
{
    const ItemList* list = TryGetColumnList(col);
    if (list == nullptr) {
        return nullptr;
    }
    for (const engine::Ref<QueueItemView>& item : *list) {
        auto* found = dynamic_cast<T*>(item.Get());
        if (found != nullptr && !found->IsLeaving()) {
            return found;
        }
    }
    return nullptr;
}

// Looks only at the front item of a column, so a front lock that is already leaving hides the lock
// behind it until it is removed.
LockItemView* BoxAreaView::GetHeadLockOfColor(std::int32_t color) const
{
    for (const auto& [col, list] : _columnQueues) {
        if (list.empty()) {
            continue;
        }
        auto* lock = dynamic_cast<LockItemView*>(list.front().Get());
        if (lock != nullptr && !lock->IsLeaving() && lock->ColorId() == color) {
            return lock;
        }
    }
    return nullptr;
}

LockItemView* BoxAreaView::BeginLockOpen(std::int32_t col, std::int32_t color)
{
    const ItemList* list = TryGetColumnList(col);
    if (list == nullptr || list->empty()) {
        return nullptr;
    }
    LockItemView* lock = FirstStanding<LockItemView>(col);
    if (lock == nullptr) {
        return nullptr;
    }
    // Only the first standing lock is compared: a mismatch opens nothing, even if a lock of the
    // asked color stands further back.
    if (lock->ColorId() != color) {
        engine::Log::Warning(engine::Format("[Ant] LockOpen 色不符:col{0} 首个非 leaving 锁色 {1} vs 指令色 {2}", col,
                                            lock->ColorId(), color));
        return nullptr;
    }
    const engine::Ref<LockItemView> ref(lock);
    lock->BeginOpen([this, ref, col] {
        if (ref) {
            RemoveItemFromColumnStack(ref.Get(), col);
        }
    });
    return lock;
}

// When no hammer stands, or a target is given but _strikeFx is absent, onImpactFrame runs at once,
// so the caller's follow-up is not lost with the visual. With a target the hammer hides and
// _strikeFx plays the blow; without one the hammer smashes by itself.
void BoxAreaView::BeginHammerTrigger(std::int32_t col, std::optional<engine::Vector3> targetPos,
                                     std::function<void()> onImpactFrame)
{
    HammerItemView* hammer = FirstStanding<HammerItemView>(col);
    if (hammer == nullptr) {
        if (onImpactFrame) {
            onImpactFrame();
        }
        return;
    }
    const engine::Ref<HammerItemView> ref(hammer);
    auto onEliminated = [this, ref, col] {
        if (ref) {
            RemoveItemFromColumnStack(ref.Get(), col);
        }
    };
    if (targetPos) {
        // Read before the hide starts, so the effect launches from where the hammer stood.
        const engine::Vector3 launch = hammer->GetTransform().Position();
        hammer->BeginConsumeHide(onEliminated);
        if (_strikeFx != nullptr) {
            _strikeFx->Play(launch, *targetPos, std::move(onImpactFrame), PunchCamera);
        } else if (onImpactFrame) {
            onImpactFrame();
        }
        return;
    }
    hammer->BeginLegacySmash(std::move(onImpactFrame), onEliminated);
}

void BoxAreaView::BeginClampTrigger(std::int32_t col)
{
    ClampItemView* clamp = FirstStanding<ClampItemView>(col);
    if (clamp == nullptr) {
        if (_clampRopeOverlay != nullptr) {
            _clampRopeOverlay->Break();
        }
        return;
    }
    const engine::Ref<ClampItemView> ref(clamp);
    const engine::Vector3 anchor =
        _clampRopeOverlay != nullptr ? _clampRopeOverlay->CutAnchorPosition() : ChainSlotWorldPos();
    ClampRopeOverlay* rope = _clampRopeOverlay.get();
    clamp->BeginCut(
        anchor,
        [this, rope] {
            // The cut calls this later, so the captured raw pointer is compared with the current
            // overlay before use; if the overlay was reset meanwhile, nothing is broken.
            if (rope != nullptr && rope == _clampRopeOverlay.get()) {
                rope->Break();
            }
        },
        [this, ref, col] {
            if (ref) {
                RemoveItemFromColumnStack(ref.Get(), col);
            }
        });
}
