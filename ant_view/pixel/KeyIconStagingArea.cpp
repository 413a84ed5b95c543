/*
 * Keeps a row of key icons under a HUD container and hands them out by colour. RegisterStaged adds
 * a record with an icon at scale zero, and Reveal then grows that icon into view. TakeKeysOfColor
 * removes matching records in the order they were staged, destroys their icons and slides the
 * others along to close the gaps. Records are shared with the callers: after a take the icon
 * reference is empty, but the world position remains, so a caller can still read where the key
 * was.
 */
#include "ant_view/pixel/KeyIconStagingArea.h"

#include "ant_view/pixel/AntKeySpriteCache.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui_base/Bind.h"

#include <algorithm>

namespace {

// Reveal and slide tweens run on this rect, so they are killed before the object they move goes
// away.
void DestroyIconNode(engine::RectTransform& rect)
{
    engine::Tweens::Kill(rect);
    engine::Destroy(rect.GetGameObject());
}

} // namespace

KeyIconStagingArea::KeyIconStagingArea(engine::Camera* camera, engine::Transform* uiHost)
    : _camera(camera), _uiHost(uiHost)
{}

// Icons and a self-made container are not destroyed here; Reset does that.
KeyIconStagingArea::~KeyIconStagingArea() = default;

// Index 0 lies at x = 25 and index 3 at x = 100. The spacing is half of IconSize, so neighbouring
// icons overlap by half.
engine::Vector2 KeyIconStagingArea::SlotAnchoredPos(std::int32_t index)
{
    return {static_cast<float>(index + 1) * IconSpacing, -50.0f};
}

// Tries the cached container, then a node of that name under the host, then makes one.
// _ownsContainer records which of the last two happened, because Reset destroys only a container
// made here.
engine::RectTransform* KeyIconStagingArea::EnsureContainer()
{
    if (_container) {
        return _container.Get();
    }
    // Without a host there is nowhere to put the row, and RegisterStaged passes the null on to its
    // caller.
    if (!_uiHost) {
        return nullptr;
    }
    engine::GameObject& host = _uiHost->GetGameObject();
    // A row destroyed this frame (a Reset just before) is not the row any more.
    engine::RectTransform* found =
        Lookup<engine::RectTransform>(host, ContainerName, EngineExtension::ChildSearch{.skipDestroying = true});
    if (found != nullptr) {
        _container = engine::Ref<engine::RectTransform>(found);
        _ownsContainer = false;
        // An inactive node is still used; the warning is the only difference.
        if (!found->GetGameObject().ActiveInHierarchy()) {
            engine::Log::Warning("[Ant] key-staging-area 容器当前未激活,待机 icon 将不可见(检查 GameUIPanel 层级显隐)");
        }
        return found;
    }
    engine::Log::Warning(
        "[Ant] GameUIPanel 预制体未预摆 key-staging-area 节点,已运行时兜底创建(建议在预制体中预摆以便编辑器摆位)");
    engine::RectTransform& made = engine::RectTransform::CreateObject(ContainerName, &host);
    // Anchors and pivot all sit at the top left corner, so the offset below means 20 right of it
    // and 20 down.
    made.SetAnchorMin(engine::Vector2(0.0f, 1.0f));
    made.SetAnchorMax(engine::Vector2(0.0f, 1.0f));
    made.SetPivot(engine::Vector2(0.0f, 1.0f));
    made.SetAnchoredPosition(engine::Vector2(20.0f, -20.0f));
    made.SetSizeDelta(engine::Vector2(500.0f, 100.0f));
    _container = engine::Ref<engine::RectTransform>(&made);
    _ownsContainer = true;
    return &made;
}

std::shared_ptr<KeyIconStagingArea::StagedIcon> KeyIconStagingArea::RegisterStaged(std::int32_t keyId,
                                                                                   std::int32_t colorId)
{
    engine::RectTransform* container = EnsureContainer();
    if (container == nullptr) {
        return nullptr;
    }
    auto record = std::make_shared<StagedIcon>();
    record->KeyId = keyId;
    record->ColorId = colorId;
    engine::RectTransform& icon = engine::RectTransform::CreateObject("key-staged-icon", &container->GetGameObject());
    icon.SetAnchorMin(engine::Vector2(0.0f, 1.0f));
    icon.SetAnchorMax(engine::Vector2(0.0f, 1.0f));
    icon.SetPivot(engine::Vector2(0.5f, 0.5f));
    icon.SetSizeDelta(engine::Vector2(IconSize, IconSize));
    // The record is not in the list yet, so the current size is the index it is about to get.
    icon.SetAnchoredPosition(SlotAnchoredPos(static_cast<std::int32_t>(_staged.size())));
    icon.SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    engine::Image& image = icon.GetGameObject().AddComponent<engine::Image>();
    const std::shared_ptr<const engine::Sprite> sprite = AntKeySpriteCache::Get(colorId);
    image.SetSprite(sprite);
    image.SetPreserveAspect(true);
    if (sprite == nullptr) {
        // The record stays in the row with an empty Rect, which is why the other methods test Rect
        // before they touch an icon.
        DestroyIconNode(icon);
        engine::Log::Error(engine::Format("[Ant] 待机区 icon sprite 为 null(Key_{0} 烘焙失败?),本枚不显示", colorId));
    } else {
        record->Rect = engine::Ref<engine::RectTransform>(&icon);
    }
    record->WorldPos = IconWorldPosition(record->Rect.Get());
    _staged.push_back(record);
    return record;
}

// Carries the icon from the UI into the game world by way of the screen: its UI position becomes a
// screen point, and that point is projected back through the game camera. The z is then replaced
// by StagedKeyZ.
engine::Vector3 KeyIconStagingArea::IconWorldPosition(const engine::RectTransform* iconRect) const
{
    if (!_camera) {
        return {-2.0f, 3.0f, StagedKeyZ};
    }
    engine::Camera& camera = *_camera;
    // Used when there is no icon or no canvas above it: a point 7% in from the left edge and 92%
    // of the way up.
    engine::Vector3 screen = camera.ViewportToScreenPoint(engine::Vector3(0.07f, 0.92f, 0.0f));
    engine::Canvas* canvas =
        iconRect != nullptr ? iconRect->GetGameObject().GetComponentInParent<engine::Canvas>() : nullptr;
    if (canvas != nullptr) {
        engine::Canvas* root = canvas->RootCanvas();
        engine::Camera* uiCamera = root != nullptr && root->GetRenderMode() != engine::RenderMode::ScreenSpaceOverlay
                                       ? root->WorldCamera()
                                       : nullptr;
        // An overlay canvas's world positions are screen positions.
        const engine::Vector3 world = iconRect->Position();
        screen = uiCamera != nullptr ? uiCamera->WorldToScreenPoint(world) : world;
    }
    // For a camera looking along +z this is the distance to the plane z = 0: a camera at z = -10
    // gives 10.
    const float depth = -camera.GetTransform().Position().z;
    const engine::Vector3 world = camera.ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, depth));
    return {world.x, world.y, StagedKeyZ};
}

void KeyIconStagingArea::Reveal(const std::shared_ptr<StagedIcon>& icon)
{
    if (icon == nullptr || !icon->Rect) {
        return;
    }
    engine::RectTransform& rect = *icon->Rect;
    engine::Tweens::Kill(rect);
    // Starting from zero makes a second call replay the whole growth. OutBack goes slightly past
    // full size before it settles at 1.
    rect.SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    engine::Tweens::Scale(rect, 1.0f, RevealDuration).SetEase(engine::Ease::OutBack);
}

// Takes at most maxCount records, and none when maxCount is zero or less. From colours 1, 2, 1, 2,
// asking for one key of colour 1 takes the first and leaves 2, 1, 2.
std::vector<std::shared_ptr<KeyIconStagingArea::StagedIcon>> KeyIconStagingArea::TakeKeysOfColor(std::int32_t color,
                                                                                                 std::int32_t maxCount)
{
    std::vector<std::shared_ptr<StagedIcon>> taken;
    for (auto it = _staged.begin(); it != _staged.end() && static_cast<std::int32_t>(taken.size()) < maxCount;) {
        const std::shared_ptr<StagedIcon>& record = *it;
        if (record != nullptr && record->Rect && record->ColorId == color) {
            // Measured again because the icon may have slid since it was registered, and done now
            // because it is destroyed below.
            record->WorldPos = IconWorldPosition(record->Rect.Get());
            // The pointer is copied before the erase, since record refers to the very element that
            // erase removes.
            taken.push_back(record);
            it = _staged.erase(it);
        } else {
            ++it;
        }
    }
    for (const std::shared_ptr<StagedIcon>& record : taken) {
        if (record->Rect) {
            DestroyIconNode(*record->Rect);
        }
        record->Rect = nullptr;
    }
    // An icon whose index drops from 3 to 2 slides from x = 100 to x = 75.
    for (std::size_t i = 0; i < _staged.size(); ++i) {
        const std::shared_ptr<StagedIcon>& record = _staged[i];
        if (record == nullptr || !record->Rect) {
            continue;
        }
        engine::RectTransform& rect = *record->Rect;
        engine::Tweens::AnchorPos(rect, SlotAnchoredPos(static_cast<std::int32_t>(i)), SlideDuration)
            .SetEase(engine::Ease::OutQuad);
    }
    return taken;
}

void KeyIconStagingArea::Reset()
{
    for (const std::shared_ptr<StagedIcon>& record : _staged) {
        if (record != nullptr && record->Rect) {
            DestroyIconNode(*record->Rect);
            // Callers may still hold this record, and the empty Rect tells them that its icon is
            // gone.
            record->Rect = nullptr;
        }
    }
    _staged.clear();
    if (_ownsContainer && _container) {
        engine::Destroy(_container->GetGameObject());
    }
    // Forgotten even when the node belongs to the HUD, so that the next EnsureContainer searches
    // afresh.
    _container = nullptr;
    _ownsContainer = false;
}
