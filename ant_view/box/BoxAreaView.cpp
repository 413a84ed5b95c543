/*
 * Builds the view side of the box columns and the slot bar and answers lookups on it. Init copies
 * the config and makes the slot layout, overlays and style applicator. BuildColumnQueues then
 * empties the previous level's maps, fills one item list per column with the head at the front,
 * and registers each box view against its model box. The queries read those lists, the slot map
 * and the registry. A build ends with the boxes disabled and a delayed activation scheduled, and
 * Cleanup stops the tweens before it takes the level apart.
 */
#include "ant_view/box/BoxAreaView.h"

#include "ant_logic/box/AntBox.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxStyleApplicator.h"
#include "ant_view/box/ClampRopeOverlay.h"
#include "ant_view/box/ConnectorRenderer.h"
#include "ant_view/box/CursedBoxOverlay.h"
#include "ant_view/box/FrozenBoxOverlay.h"
#include "ant_view/box/PipeView.h"
#include "ant_view/box/QuestionBoxOverlay.h"
#include "ant_view/box/QueueItemView.h"
#include "ant_view/box/SlotLayout.h"
#include "ant_view/box/StrikeFxSequencer.h"
#include "ant_view/box/SwapBoxOverlay.h"
#include "ant_view/box/SwitchBoxOverlay.h"
#include "ant_view/infrastructure/AntAssets.h"
#include "ant_view/infrastructure/IAntViewFactory.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace {

// The resource templates the box area loads itself, with the warning each one's absence gives.
struct ResourceTemplate {
    const char* path;
    const char* warning;
};

constexpr ResourceTemplate LandingTemplate{
    "Ant/EffectsPrefab/ParticleAntBox",
    "[BoxAreaView] ParticleAntBox prefab 加载失败:Resources/Ant/EffectsPrefab/ParticleAntBox"};
// Without this template PlaceItem adds no view for a hammer, so the view list comes out shorter
// than the logic queue and later items no longer match by index. The clamp below has the same
// effect.
constexpr ResourceTemplate HammerTemplate{
    "SpecialElements/AntHammer",
    "[BoxAreaView] AntHammer prefab 加载失败:Resources/SpecialElements/AntHammer(锤视觉缺失,列栈将与 Logic 队列错位)"};
constexpr ResourceTemplate ClampTemplate{
    "SpecialElements/SlotShear", "[BoxAreaView] SlotShear prefab "
                                 "加载失败:Resources/SpecialElements/SlotShear(夹子视觉缺失,列栈将与 Logic 队列错位)"};
constexpr ResourceTemplate PipeTemplate{
    "SpecialElements/AntPipe",
    "[BoxAreaView] AntPipe prefab 加载失败:Resources/SpecialElements/AntPipe(管道视觉缺失,覆盖表现/储备数缺失)"};

// The path itself serves as the handle. A missing template gives a warning and an empty string, so
// the level still builds without that visual.
std::string LoadResourceTemplate(const ResourceTemplate& resource)
{
    if (AntAssets::TemplateExists(resource.path)) {
        return resource.path;
    }
    engine::Log::Warning(resource.warning);
    return {};
}

} // namespace

BoxAreaViewRuntime::BoxAreaViewRuntime() = default;
BoxAreaViewRuntime::~BoxAreaViewRuntime() = default;

BoxAreaView::BoxAreaView() = default;
BoxAreaView::~BoxAreaView() = default;

// Turns the layer paths from ReadTemplate into references. A reference already set by
// SetSceneReferences wins over its path, and a path that finds nothing leaves the reference empty.
void BoxAreaView::Awake()
{
    if (!_gridAntBox && !_gridAntBoxPath.empty()) {
        if (engine::GameObject* found = GetGameObject().Find(_gridAntBoxPath)) {
            _gridAntBox = engine::Ref<engine::Transform>(&found->GetTransform());
        }
    }
    if (!_slotLayer && !_slotLayerPath.empty()) {
        if (engine::GameObject* found = GetGameObject().Find(_slotLayerPath)) {
            _slotLayer = engine::Ref<engine::Transform>(&found->GetTransform());
        }
    }
}

void BoxAreaView::SetSceneReferences(engine::Transform* gridAntBox, engine::Transform* slotLayer)
{
    _gridAntBox = engine::Ref<engine::Transform>(gridAntBox);
    _slotLayer = engine::Ref<engine::Transform>(slotLayer);
}

void BoxAreaView::ReadTemplate(engine::TemplateReader& reader, BoxAreaView& view)
{
    reader("gridAntBox", view._gridAntBoxPath);
    reader("slotLayer", view._slotLayerPath);
    reader("boxSlotTemplate", view._boxSlotTemplate);
    reader("questionBoxTemplate", view._questionBoxTemplate);
    reader("antLockTemplate", view._antLockTemplate);
    reader("antLockNumberTemplate", view._antLockNumberTemplate);
    reader("connectLineTemplate", view._connectLineTemplate);
}

// Without a grid layer the columns are laid out around the area's own transform.
engine::Transform& BoxAreaView::Origin() const { return _gridAntBox ? *_gridAntBox : GetTransform(); }

// Slots run downwards from the base height that the last build stored. With a base of 2 and a
// spacing of 1.5, slot 0 is at 2 and slot 3 at 2 - 4.5 = -2.5.
float BoxAreaView::ColumnY(std::int32_t visualSlot) const
{
    return _boxBaseY - static_cast<float>(visualSlot) * _config->BoxVerticalSpacing;
}

// The slot layout and the clamp rope receive the slot layer as it stands now, so Awake or
// SetSceneReferences has to come first. Each call adds its handlers again; only Cleanup removes
// them, so a second Init without it would run each reveal twice.
void BoxAreaView::Init(IAntViewFactory* factory, const AntGameConfig* config,
                       std::shared_ptr<engine::Material> outlineMat,
                       std::function<bool(const AntBox*)> isClickablePairMember)
{
    _factory = factory;
    // A private copy: later changes to the caller's config do not arrive here, and a null one
    // gives default settings, so the code after Init can use _config unchecked.
    _config = std::make_unique<AntGameConfig>(config != nullptr ? *config : AntGameConfig());
    _isClickablePairMember = std::move(isClickablePairMember);
    _questionOverlay = std::make_unique<QuestionBoxOverlay>(_questionBoxTemplate);
    // Subscribed to both events, so a question box that flies to a slot without ever being head is
    // revealed as well.
    SubscribeBecomeHead(&QuestionBoxOverlay::RevealIfQuestion);
    SubscribeEnteredSlot(&QuestionBoxOverlay::RevealIfQuestion);
    _styleApplicator = std::make_unique<BoxStyleApplicator>(
        std::move(outlineMat), [this](const AntBoxView* view) { return IsPipeCoveredView(view); });
    _slotLayout = std::make_unique<SlotLayout>(_boxSlotTemplate, _slotLayer.Get(), &GetTransform());
    _slotLayout->Init();
    _landingParticleTemplate = LoadResourceTemplate(LandingTemplate);
    _antHammerTemplate = LoadResourceTemplate(HammerTemplate);
    _clampShearTemplate = LoadResourceTemplate(ClampTemplate);
    _pipeTemplate = LoadResourceTemplate(PipeTemplate);
    CreateMechanicOverlays();
    // These handlers read the overlay members when they run and do not check them, so both
    // overlays must exist before the first box enters a slot.
    SubscribeEnteredSlot([this](AntBoxView* view) { _switchOverlay->OnEnteredSlot(view); });
    SubscribeEnteredSlot([this](AntBoxView* view) { _curseOverlay->OnEnteredSlot(view); });
    _clampRopeOverlay =
        std::make_unique<ClampRopeOverlay>(_slotLayer.Get(), &GetTransform(), [this] { return ChainSlotWorldPos(); });
    _strikeFx = std::make_unique<StrikeFxSequencer>(_antHammerTemplate, &GetTransform());
}

// specs gives the kind and order of a column's items, and pairs supplies the model boxes. Each Box
// entry takes the next pair of its column, so the pairs of a column must be listed from front to
// back.
void BoxAreaView::BuildColumnQueues(std::int32_t boxColumns, const std::vector<std::vector<QueueItemSpec>>& specs,
                                    const std::vector<BoxPair>& pairs, const std::vector<PipePair>* pipePairs)
{
    _columnQueues.clear();
    _registry.Clear();
    if (_swapOverlay != nullptr) {
        _swapOverlay->Clear();
    }
    if (_curseOverlay != nullptr) {
        _curseOverlay->Clear();
    }
    DestroyPipeViews();
    if (_clampRopeOverlay != nullptr) {
        _clampRopeOverlay->DestroyRope();
    }
    bool hasClamp = false;
    // Lets a build run without Init, as the spacings and the entry delay are read from the config
    // below.
    if (_config == nullptr) {
        _config = std::make_unique<AntGameConfig>();
    }

    engine::Transform& origin = Origin();
    const engine::Vector3 o = origin.Position();
    _boxBaseY = o.y;
    // Centres the columns on the origin. With 4 columns half is 1.5, so they stand at -1.5, -0.5,
    // 0.5 and 1.5 spacings from it.
    const float half = static_cast<float>(boxColumns - 1) * 0.5f;
    for (std::int32_t c = 0; c < boxColumns; ++c) {
        std::vector<const BoxPair*> column;
        for (const BoxPair& pair : pairs) {
            if (pair.Col == c) {
                column.push_back(&pair);
            }
        }
        // Next unused pair of this column. Locks, hammers and clamps do not advance it.
        std::size_t k = 0;
        const PipeConfig* pipe = nullptr;
        if (pipePairs != nullptr) {
            for (const PipePair& pair : *pipePairs) {
                if (pair.Col == c) {
                    // No early exit: if several entries name the column, the last one counts.
                    pipe = pair.Pipe;
                }
            }
        }
        // A first index of -1 stands for no pipe and makes the slot rule below return the plain
        // list index.
        const std::int32_t first = pipe != nullptr ? pipe->startPosition : -1;
        const std::int32_t count = pipe != nullptr ? pipe->boxCount : 0;
        // A column without items gets neither a list nor a pipe, so lookups for it later return
        // null.
        if (static_cast<std::size_t>(c) >= specs.size() || specs[static_cast<std::size_t>(c)].empty()) {
            continue;
        }
        const auto& items = specs[static_cast<std::size_t>(c)];
        const float x = o.x + (static_cast<float>(c) - half) * _config->BoxColumnSpacing;
        ItemList list;
        std::map<std::int32_t, AntBoxView*> byIndex;
        for (std::size_t jj = 0; jj < items.size(); ++jj) {
            const auto j = static_cast<std::int32_t>(jj);
            // Items hidden in the pipe share its first slot, and those behind close up after it.
            // With first 2 and count 3, indices 0 and 1 keep their slots, 2 to 4 all get slot 2,
            // and index 5 gets 5 - 3 + 1 = 3.
            const std::int32_t v = pipe != nullptr && j >= first && j < first + count ? first
                                   : (first < 0 || j < first)                         ? j
                                                                                      : j - count + 1;
            const engine::Vector3 p(x, o.y - static_cast<float>(v) * _config->BoxVerticalSpacing, o.z);
            const QueueItemSpec& spec = items[jj];
            switch (spec.Kind) {
            case QueueItemSpec::ItemKind::Clamp:
            case QueueItemSpec::ItemKind::Hammer:
            case QueueItemSpec::ItemKind::Lock:
                // Only a clamp that was really placed asks for the rope; one without its template
                // does not.
                if (PlaceItem(list, spec, c, j, p) && spec.Kind == QueueItemSpec::ItemKind::Clamp) {
                    hasClamp = true;
                }
                break;
            case QueueItemSpec::ItemKind::Box: {
                if (k >= column.size()) {
                    break;
                }
                // The pair is used up even if no object can be created, so the boxes behind it
                // still get their own pairs.
                const BoxPair& pair = *column[k++];
                engine::GameObject* object =
                    _factory != nullptr ? _factory->CreateBox(p, &origin.GetGameObject()) : nullptr;
                if (object == nullptr) {
                    break;
                }
                AntBoxView& view = object->AddComponent<AntBoxView>();
                view.Setup(c, pair.Config != nullptr ? pair.Config->color : 0, p,
                           pair.Config != nullptr ? pair.Config->antCount : 0);
                if (pair.Config != nullptr && pair.Config->IsQuestionMark && _questionOverlay != nullptr) {
                    _questionOverlay->Attach(&view);
                }
                // Keyed by the index in specs and not by the place in list, so a skipped item does
                // not shift the boxes the pipe looks up.
                byIndex[j] = &view;
                AttachBoxOverlays(view, pair);
                // Puts the box at the resting depth, the same z that SinkBack returns it to; x and
                // y stay as they are.
                engine::Vector3 position = view.GetTransform().Position();
                position.z = 1.0f;
                view.GetTransform().SetPosition(position);
                list.emplace_back(&view);
                _registry.Register(pair.Box, &view);
                break;
            }
            }
        }
        _columnQueues[c] = std::move(list);
        if (pipe != nullptr) {
            BuildPipe(c, *pipe, engine::Vector3(x, o.y, o.z), byIndex);
        }
    }
    // One rope serves the whole area, however many clamps were placed.
    if (hasClamp && _clampRopeOverlay != nullptr) {
        _clampRopeOverlay->SpawnForClamp();
    }
    // Has to follow the loop, since it walks the finished column lists. The boxes keep the
    // disabled style until the scheduled activation restyles them.
    SetAllBoxesDisabled();
    ScheduleEntryActivate();
}

std::vector<engine::Vector3> BoxAreaView::SlotWorldPositions() const
{
    return _slotLayout != nullptr ? _slotLayout->WorldPositions() : std::vector<engine::Vector3>{};
}

// An empty slot is passed over silently.
void BoxAreaView::UpdateAntCount(std::int32_t slotIdx, std::int32_t antCount)
{
    if (AntBoxView* view = SlotBox(slotIdx)) {
        view->UpdateAntCount(antCount);
    }
}

void BoxAreaView::KillAllTweens() { _tweenRegistry.KillAll(); }

// Tweens go first, because their callbacks and targets refer to the views and parts that the
// following steps take down.
void BoxAreaView::Cleanup()
{
    _tweenRegistry.KillAll();
    if (_clampRopeOverlay != nullptr) {
        _clampRopeOverlay->DestroyRope();
    }
    if (_slotLayout != nullptr) {
        _slotLayout->Cleanup();
    }
    // Boxes on this list go back through the factory. An empty reference marks one that is already
    // gone and is skipped.
    for (const engine::Ref<engine::GameObject>& object : _destroyingBoxes) {
        if (object && _factory != nullptr) {
            _factory->ReleaseBox(object.Get());
        }
    }
    _destroyingBoxes.clear();
    if (_connectorRenderer != nullptr) {
        _connectorRenderer->Clear();
    }
    DestroyPipeViews();
    // This drops the handlers Init added as well, so reveals and overlay reactions need another
    // Init before the next level.
    BecomeHead.clear();
    EnteredSlot.clear();
    _slotBoxes.clear();
    for (auto& [col, list] : _columnQueues) {
        for (const engine::Ref<QueueItemView>& item : list) {
            // Locks, hammers and clamps were not made by the box factory, so they are destroyed
            // directly. This must happen before the lists are cleared, as they are what leads to
            // these items here.
            if (item && AsBox(item) == nullptr) {
                engine::Destroy(item->GetGameObject());
            }
        }
    }
    _columnQueues.clear();
    _registry.Clear();
    if (_curseOverlay != nullptr) {
        _curseOverlay->Clear();
    }
    if (_swapOverlay != nullptr) {
        _swapOverlay->Clear();
    }
}

// Null both for an empty reference and for an item that is not a box, which lets loops over mixed
// columns test one result.
AntBoxView* BoxAreaView::AsBox(const engine::Ref<QueueItemView>& item) { return dynamic_cast<AntBoxView*>(item.Get()); }

BoxAreaView::ItemList* BoxAreaView::ColumnOf(std::int32_t col)
{
    const auto found = _columnQueues.find(col);
    return found != _columnQueues.end() ? &found->second : nullptr;
}

// Looks in the column named by the box's Col, so Col must be kept current when a box changes
// column. A lock or hammer at the front means that the column has no head box.
bool BoxAreaView::IsQueueHead(const AntBoxView* box) const
{
    if (box == nullptr) {
        return false;
    }
    const ItemList* list = TryGetColumnList(box->Col);
    return list != nullptr && !list->empty() && list->front().Get() == box;
}

const BoxAreaView::ItemList* BoxAreaView::TryGetColumnList(std::int32_t col) const
{
    const auto found = _columnQueues.find(col);
    return found != _columnQueues.end() ? &found->second : nullptr;
}

// On failure bounds is left untouched. That happens for a missing or empty column, a head that is
// not a box, and a head without a collider.
bool BoxAreaView::TryGetColumnHeadBounds(std::int32_t col, engine::Bounds& bounds) const
{
    const ItemList* list = TryGetColumnList(col);
    if (list == nullptr || list->empty()) {
        return false;
    }
    const AntBoxView* head = AsBox(list->front());
    if (head == nullptr) {
        return false;
    }
    const engine::Collider* collider = head->GetGameObject().GetComponentInChildren<engine::Collider>(true);
    if (collider == nullptr) {
        return false;
    }
    bounds = collider->GetBounds();
    return true;
}

// Counts locks, hammers and clamps too, and reads live positions, so an item in mid-move gives its
// height of that moment. No items at all gives an empty optional.
std::optional<float> BoxAreaView::TryGetTopBoxWorldY() const
{
    std::optional<float> top;
    for (const auto& [col, list] : _columnQueues) {
        for (const engine::Ref<QueueItemView>& item : list) {
            if (!item) {
                continue;
            }
            const float y = item->GetTransform().Position().y;
            if (!top || y > *top) {
                top = y;
            }
        }
    }
    return top;
}

bool BoxAreaView::TryGetAntBox(const AntBoxView* view, const AntBox*& box) const
{
    return _registry.TryGetAnt(view, box);
}

// Picks the fifth slot, or the last one if there are fewer: 7 positions give index 4, and 3
// positions give min(2, 4) = 2. The empty case must return first, because size() - 1 would wrap
// round and index 4 would be read from an empty vector.
engine::Vector3 BoxAreaView::ChainSlotWorldPos() const
{
    const std::vector<engine::Vector3> positions = SlotWorldPositions();
    if (positions.empty()) {
        return {};
    }
    return positions[std::min<std::size_t>(positions.size() - 1, 4)];
}

// The pointers are a snapshot and own nothing, so use them at once and do not keep them across a
// change to the columns.
std::vector<QueueItemView*> BoxAreaView::AllQueueItems() const
{
    std::vector<QueueItemView*> items;
    for (const auto& [col, list] : _columnQueues) {
        for (const engine::Ref<QueueItemView>& item : list) {
            if (item) {
                items.push_back(item.Get());
            }
        }
    }
    return items;
}

AntBoxView* BoxAreaView::SlotBox(std::int32_t slotIdx) const
{
    const auto found = _slotBoxes.find(slotIdx);
    return found != _slotBoxes.end() ? found->second.Get() : nullptr;
}

AntBoxView* BoxAreaView::ViewOf(const AntBox* box) const
{
    AntBoxView* view = nullptr;
    _registry.TryGetView(box, view);
    return view;
}

// Runs on a copy, so a handler may subscribe another or clear the list without breaking the loop.
// A handler added meanwhile is first called at the next raise.
void BoxAreaView::Raise(const std::vector<BoxViewEvent>& handlers, AntBoxView* view)
{
    const std::vector<BoxViewEvent> snapshot = handlers;
    for (const BoxViewEvent& handler : snapshot) {
        handler(view);
    }
}
