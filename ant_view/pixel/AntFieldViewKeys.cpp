// The picture field's keys: spawned on their rectangles, flown to the head lock of their colour or to
// the HUD's row at a pickup, and flown from the row to a lock as it opens.

#include "ant_logic/pixel/CellRect.h"
#include "ant_view/box/LockItemView.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/infrastructure/AntAssets.h"
#include "ant_view/pixel/AntFieldView.h"
#include "ant_view/pixel/AntKeyClusterView.h"
#include "ant_view/pixel/AntKeySpriteCache.h"
#include "ant_view/pixel/KeyIconStagingArea.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr const char* KeyTemplatePath = "SpecialElements/AntKey";

} // namespace

// CleanupKeys runs first because it goes through the old _staging object, which the last line
// replaces; afterwards the old row could no longer be reset from here. An empty _keyTemplate marks
// a missing prefab, and both spawning methods test for it.
void AntFieldView::InitKeys(engine::Camera* camera, engine::Transform* uiHost)
{
    CleanupKeys();
    _keyTemplate = AntAssets::TemplateExists(KeyTemplatePath) ? KeyTemplatePath : "";
    _staging = std::make_unique<KeyIconStagingArea>(camera, uiHost);
}

// Needs InitKeys and a mapper beforehand; without keys or a mapper it returns silently, and
// without a template it warns once per call instead of once per key.
void AntFieldView::SpawnKeyClusters(const RecordList<KeyClusterConfig>& keys)
{
    if (!keys || keys->empty() || _mapper == nullptr) {
        return;
    }
    if (_keyTemplate.empty()) {
        engine::Log::Warning(
            "[AntFieldView] AntKey prefab 加载失败:Resources/SpecialElements/AntKey(钥匙簇不显示,Logic 拾取照常)");
        return;
    }
    for (const std::optional<KeyClusterConfig>& record : *keys) {
        if (!record || !record->cells || record->cells->empty()) {
            continue;
        }
        // The key sits midway between the world points of the rectangle's two corner cells. Cells
        // in columns 2 to 4 and rows 1 to 2 give the midpoint of (2, 1) and (4, 2), even if the
        // cells leave gaps.
        const CellRect rect = CellRect::FromPixels(record->cells);
        const engine::Vector3 low = _mapper->GridToWorld(GridPos(rect.MinC, rect.MinR));
        const engine::Vector3 high = _mapper->GridToWorld(GridPos(rect.MaxC, rect.MaxR));
        const engine::Vector3 centre = (low + high) * 0.5f;
        engine::GameObject* object =
            engine::Instantiate(_keyTemplate, centre, engine::Quaternion::Identity(), &GetGameObject());
        if (object == nullptr) {
            continue;
        }
        AntKeyClusterView& view = object->GetOrAddComponent<AntKeyClusterView>();
        view.Init(record->id, record->color, centre);
        // Warm the icon now, so that the first pickup does not draw.
        AntKeySpriteCache::Get(record->color);
        // _keyClusters holds only the keys still waiting for pickup, by id, while _allKeyViews
        // also keeps those in flight so that CleanupKeys can reach them.
        _keyClusters[record->id] = engine::Ref<AntKeyClusterView>(&view);
        _allKeyViews.emplace_back(&view);
    }
}

// Null for an id that was never spawned or has already been picked up.
AntKeyClusterView* AntFieldView::KeyCluster(std::int32_t keyId) const
{
    const auto found = _keyClusters.find(keyId);
    return found != _keyClusters.end() ? found->second.Get() : nullptr;
}

void AntFieldView::PickupKeyCluster(std::int32_t keyId, LockItemView* targetLock)
{
    const auto found = _keyClusters.find(keyId);
    if (found == _keyClusters.end()) {
        return;
    }
    AntKeyClusterView* key = found->second.Get();
    // The entry goes before the flight starts, so a second pickup of the same id finds nothing and
    // cannot launch the key twice.
    _keyClusters.erase(found);
    if (key == nullptr) {
        return;
    }
    if (targetLock != nullptr) {
        key->FlyToLock(targetLock, 0.0f);
        return;
    }
    // The icon is registered before the flight because its WorldPos is the flight's target; it is
    // revealed only on landing.
    const std::shared_ptr<KeyIconStagingArea::StagedIcon> icon =
        _staging != nullptr ? _staging->RegisterStaged(key->KeyId, key->ColorId) : nullptr;
    if (icon == nullptr) {
        key->Eliminate();
        return;
    }
    // InitKeys may replace the row while the key is in the air, so the callback compares this
    // address with the current row and dereferences it only on a match.
    KeyIconStagingArea* staging = _staging.get();
    const engine::Ref<AntFieldView> self(this);
    key->FlyToStaging(icon->WorldPos, [self, staging, icon] {
        if (self && self->_staging.get() == staging) {
            staging->Reveal(icon);
        }
    });
}

void AntFieldView::ReleaseStagedKeysForLock(std::int32_t color, LockItemView* lockView)
{
    if (lockView == nullptr || _staging == nullptr) {
        return;
    }
    // Only the lock's outstanding count is requested, so spare keys of the colour stay in the row
    // for a later lock.
    const std::int32_t n = lockView->KeysOutstanding();
    if (n <= 0) {
        return;
    }
    const std::vector<std::shared_ptr<KeyIconStagingArea::StagedIcon>> keys = _staging->TakeKeysOfColor(color, n);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (_keyTemplate.empty()) {
            break;
        }
        const KeyIconStagingArea::StagedIcon& staged = *keys[i];
        engine::GameObject* object =
            engine::Instantiate(_keyTemplate, staged.WorldPos, engine::Quaternion::Identity(), &GetGameObject());
        if (object == nullptr) {
            continue;
        }
        AntKeyClusterView& view = object->GetOrAddComponent<AntKeyClusterView>();
        view.Init(staged.KeyId, staged.ColorId, staged.WorldPos);
        _allKeyViews.emplace_back(&view);
        // Starts are staggered by index: the first key leaves at once, the third after 2 x
        // KeyReleaseStagger. FlyToLock still counts each of them on the lock immediately, not when
        // its delay ends.
        view.FlyToLock(lockView, static_cast<float>(i) * KeyReleaseStagger);
    }
}

// Keys already destroyed have empty references and are skipped. The row is reset but kept, so this
// may run repeatedly, and also before the first InitKeys, when there is no row yet.
void AntFieldView::CleanupKeys()
{
    for (const engine::Ref<AntKeyClusterView>& key : _allKeyViews) {
        if (key) {
            engine::Tweens::Kill(key->GetTransform());
            engine::Destroy(key->GetGameObject());
        }
    }
    _allKeyViews.clear();
    _keyClusters.clear();
    if (_staging != nullptr) {
        _staging->Reset();
    }
}
