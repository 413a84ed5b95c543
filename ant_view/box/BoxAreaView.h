#pragma once

#include "ant_logic/box/BoxStyleTable.h"
#include "ant_logic/level/QueueItemSpec.h"
#include "ant_view/box/BoxTweenRegistry.h"
#include "ant_view/box/BoxViewRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AntBox;
class AntBoxView;
class AntGameConfig;
class BoxStyleApplicator;
class ConnectorRenderer;
class CursedBoxOverlay;
class FrozenBoxOverlay;
class ClampRopeOverlay;
class LockItemView;
class StrikeFxSequencer;
class IAntViewFactory;
class PipeView;
class SwapBoxOverlay;
class SwitchBoxOverlay;
class QueueItemView;
class QuestionBoxOverlay;
class SlotLayout;
struct AntBoxConfig;
struct PipeConfig;

namespace engine {
class GameObject;
class Material;
class TemplateReader;
class Transform;
} // namespace engine

// What a template sets on a BoxAreaView (see ReadTemplate): the scene's two layers as paths from the
// area, and the templates of its pieces.
struct BoxAreaViewFields {
    std::string _gridAntBoxPath;
    std::string _slotLayerPath;
    std::string _boxSlotTemplate;
    std::string _questionBoxTemplate;
    std::string _antLockTemplate;
    std::string _antLockNumberTemplate;
    std::string _connectLineTemplate;

    bool operator==(const BoxAreaViewFields&) const = default;
};

// What a BoxAreaView binds, builds and listens to for a level; a copy starts without it. Its parts are
// only declared here, so it is made and destroyed where they are complete.
struct BoxAreaViewRuntime {
    BoxAreaViewRuntime();
    ~BoxAreaViewRuntime();

    engine::Ref<engine::Transform> _gridAntBox;
    engine::Ref<engine::Transform> _slotLayer;
    std::string _antHammerTemplate;
    std::string _clampShearTemplate;
    std::vector<std::function<void(AntBoxView*)>> BecomeHead;
    std::vector<std::function<void(AntBoxView*)>> EnteredSlot;
    IAntViewFactory* _factory = nullptr;
    std::unique_ptr<AntGameConfig> _config;
    std::unique_ptr<SlotLayout> _slotLayout;
    std::unique_ptr<QuestionBoxOverlay> _questionOverlay;
    std::unique_ptr<BoxStyleApplicator> _styleApplicator;
    std::map<std::int32_t, std::vector<engine::Ref<QueueItemView>>> _columnQueues;
    std::function<bool(const AntBox*)> _isClickablePairMember;
    BoxViewRegistry _registry;
    std::map<std::int32_t, engine::Ref<AntBoxView>> _slotBoxes;
    std::string _pipeTemplate;
    float _boxBaseY = 0.0f;
    BoxTweenRegistry _tweenRegistry;
    std::vector<engine::Ref<engine::GameObject>> _destroyingBoxes;
    std::string _landingParticleTemplate;

    // Pipes, connected pairs and the box mechanics' overlays.
    std::unique_ptr<ConnectorRenderer> _connectorRenderer;
    std::map<std::int32_t, engine::Ref<PipeView>> _pipeViews;
    std::unique_ptr<FrozenBoxOverlay> _frozenOverlay;
    std::unique_ptr<SwitchBoxOverlay> _switchOverlay;
    std::unique_ptr<CursedBoxOverlay> _curseOverlay;
    std::unique_ptr<SwapBoxOverlay> _swapOverlay;
    std::unique_ptr<ClampRopeOverlay> _clampRopeOverlay;
    std::unique_ptr<StrikeFxSequencer> _strikeFx;
};

// What the scene node hands a BoxAreaView; a copy starts without it.
struct BoxAreaViewHooks {
    // The camera punch of a hammer strike.
    std::function<void()> PunchCamera;
};

// The lower half of the ant level: the box columns below the picture and the slot bar the tapped boxes
// fly into. It mirrors the model's queue and slots with views of its own, changed only by the model's
// commands, a level build, a refused tap and the props. The column items of the mechanics (locks,
// hammers, clamps, pipes) and the box overlays join as they are added; their steps skip until then.
class BoxAreaView : public engine::Component,
                    private BoxAreaViewFields,
                    public engine::RuntimeOnly<BoxAreaViewHooks>,
                    private engine::RuntimeOnly<BoxAreaViewRuntime> {
public:
    using Fields = BoxAreaViewFields;
    using ItemList = std::vector<engine::Ref<QueueItemView>>;
    using BoxViewEvent = std::function<void(AntBoxView*)>;

    struct BoxPair {
        std::int32_t Col = 0;
        const AntBox* Box = nullptr;
        const AntBoxConfig* Config = nullptr;
    };
    struct PipePair {
        std::int32_t Col = 0;
        const PipeConfig* Pipe = nullptr;
    };

    BoxAreaView();
    BoxAreaView(const BoxAreaView& other) = default;
    ~BoxAreaView() override;

    // The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    // ----- set-up, clean-up and queries -----
    void Init(IAntViewFactory* factory, const AntGameConfig* config, std::shared_ptr<engine::Material> outlineMat,
              std::function<bool(const AntBox*)> isClickablePairMember);
    void BuildColumnQueues(std::int32_t boxColumns, const std::vector<std::vector<QueueItemSpec>>& specs,
                           const std::vector<BoxPair>& pairs, const std::vector<PipePair>* pipePairs);
    std::vector<engine::Vector3> SlotWorldPositions() const;
    void UpdateAntCount(std::int32_t slotIdx, std::int32_t antCount);
    void Cleanup();
    void KillAllTweens();

    bool IsQueueHead(const AntBoxView* box) const;
    const ItemList* TryGetColumnList(std::int32_t col) const;
    bool TryGetColumnHeadBounds(std::int32_t col, engine::Bounds& bounds) const;
    std::optional<float> TryGetTopBoxWorldY() const;
    bool TryGetAntBox(const AntBoxView* view, const AntBox*& box) const;
    bool IsBoxSwapping(const AntBoxView* view) const;
    engine::Vector3 ChainSlotWorldPos() const;
    bool IsPipeCoveredView(const AntBoxView* view) const;
    std::vector<QueueItemView*> AllQueueItems() const;
    // The box view standing in a slot, or null; the view of a model box, or null.
    AntBoxView* SlotBox(std::int32_t slotIdx) const;
    AntBoxView* ViewOf(const AntBox* box) const;
    const BoxStyleApplicator* StyleApplicator() const { return _styleApplicator.get(); }
    const BoxTweenRegistry& TweenRegistry() const { return _tweenRegistry; }
    float BoxBaseY() const { return _boxBaseY; }

    // ----- overlays of the box mechanics -----
    void UpdateFrozenCount(const AntBox* box, std::int32_t remaining);
    void UpdateSwitchState(const AntBox* box, bool active);
    void UpdateCurseState(const AntBox* box, bool denied, std::int32_t sides, bool isHead);
    void BindSwapPair(const AntBox* boxA, const AntBox* boxB);
    void UnbindSwapPair(const AntBox* box);

    // ----- pipes and connected pairs -----
    void OnPipeSpit(std::int32_t col, const AntBox* released);
    void OnPipeAbsorb(std::int32_t col, const AntBox* released);
    void BreakPipe(std::int32_t col);
    void BindConnectPair(const AntBox* boxA, const AntBox* boxB);
    void UnbindConnectPair(const AntBox* box);
    // The column's standing pipe, or null.
    PipeView* PipeViewOf(std::int32_t col) const;
    ConnectorRenderer* Connectors() const { return _connectorRenderer.get(); }
    FrozenBoxOverlay* FrozenOverlay() const { return _frozenOverlay.get(); }
    // The pick-box aim holds every switch box open through it (EnterPickAim / ExitPickAim).
    SwitchBoxOverlay* SwitchOverlay() const { return _switchOverlay.get(); }
    CursedBoxOverlay* CurseOverlay() const { return _curseOverlay.get(); }
    SwapBoxOverlay* SwapOverlay() const { return _swapOverlay.get(); }

    // ----- motion -----
    void FlyToSlot(const AntBox* box, std::int32_t slotIdx);
    void RelocateBox(const AntBox* box, std::int32_t oldSlot, std::int32_t newSlot);
    void DestroyBox(std::int32_t slotIdx);
    void DestroyQueueBox(const AntBox* box);
    void OnColumnCollapsed(std::int32_t col);
    void SwapQueueBoxes(const AntBox* boxA, const AntBox* boxB);
    void ShakeBox(AntBoxView* view);
    void ExpandSlotLayout();
    void RemoveItemFromColumnStack(QueueItemView* item, std::int32_t col);

    // ----- queue heads, entry activation and pick aim -----
    void UpdateHeadColliders();
    BoxStyle ClassifyBoxStyle(const AntBoxView* view, bool isTop, bool isPairMember) const;
    void ScheduleEntryActivate();
    void ActivateInitialHeads();
    void LiftNewHead(AntBoxView* box);
    void LiftNewHeads();
    void LiftClickablePairMembers();
    void ScheduleOutlineWhenHead(AntBoxView* head, float delay);
    void PromoteBoxToHeadView(AntBoxView* view);
    void DemoteBoxFromHeadView(AntBoxView* view);
    void SetAllBoxesDisabled();
    void EnterPickAim();
    void ExitPickAim();
    bool IsHeadLookSuppressed(const AntBoxView* view) const;
    bool IsClickablePairMemberView(const AntBoxView* view) const;
    bool IsClickablePairMemberReady(const AntBoxView* view, const ItemList& list) const;
    bool IsHeadFrozen(const ItemList& list) const;
    engine::Tween& CreateLiftTween(engine::Transform& transform) const;

    // Raised when a box view becomes the head of its column / starts its flight into a slot.
    void SubscribeBecomeHead(BoxViewEvent handler) { BecomeHead.push_back(std::move(handler)); }
    void SubscribeEnteredSlot(BoxViewEvent handler) { EnteredSlot.push_back(std::move(handler)); }

    // ----- lock, hammer and clamp items -----
    // The head lock of that colour in the lowest column, or null (a leaving lock is passed over).
    LockItemView* GetHeadLockOfColor(std::int32_t color) const;
    // Marks the column's first standing lock as leaving and returns it; null when there is none or its
    // colour is not color (logged).
    LockItemView* BeginLockOpen(std::int32_t col, std::int32_t color);
    void BeginHammerTrigger(std::int32_t col, std::optional<engine::Vector3> targetPos,
                            std::function<void()> onImpactFrame);
    void BeginClampTrigger(std::int32_t col);
    ClampRopeOverlay* ClampRope() const { return _clampRopeOverlay.get(); }

    void SetSceneReferences(engine::Transform* gridAntBox, engine::Transform* slotLayer);
    void SetBoxSlotTemplate(std::string path) { _boxSlotTemplate = std::move(path); }

    static void ReadTemplate(engine::TemplateReader& reader, BoxAreaView& view);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Transform& Origin() const;
    float ColumnY(std::int32_t visualSlot) const;
    void ReflowAfterRemoval(ItemList* list, std::int32_t col, const QueueItemView* removed);
    // Moves every item not hidden in the pipe to its place (the pipe's slot rule with a pipe).
    void ShiftQueueForward(ItemList& list, const PipeView* pipe);
    // The visual slot of list index i: with a pipe, the items behind its hidden run close up behind it.
    static std::int32_t VisualSlot(const ItemList& list, std::size_t i, const PipeView* pipe);
    void CreateMechanicOverlays();
    void AttachBoxOverlays(AntBoxView& view, const BoxPair& pair);
    void BuildPipe(std::int32_t col, const PipeConfig& pipe, const engine::Vector3& slot0,
                   const std::map<std::int32_t, AntBoxView*>& byIndex);
    void DestroyPipeViews();
    // Kills the box's tweens and lifts it now; sinks it back to the column's depth.
    void RestartLift(engine::Transform& transform);
    void SinkBack(engine::Transform& transform);
    // A lift that waits for the column to close up (the head's, or a ready pair member's).
    void LiftAfterShift(engine::Transform& transform);
    void RearrangeAliveColumns();
    void SpawnLandingParticle(const engine::Vector3& position);
    void StartDestroy(AntBoxView& view);
    void Raise(const std::vector<BoxViewEvent>& handlers, AntBoxView* view);
    ItemList* ColumnOf(std::int32_t col);
    static AntBoxView* AsBox(const engine::Ref<QueueItemView>& item);

    // Places a lock, hammer or clamp item at p in column c; false (logged) when its template is missing.
    bool PlaceItem(ItemList& list, const QueueItemSpec& spec, std::int32_t c, std::int32_t j, const engine::Vector3& p);
    template <class T>
    T* FirstStanding(std::int32_t col) const;
};
