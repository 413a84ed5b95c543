#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class AntBox;
class AntBoxView;
class BoxTweenRegistry;
class BoxViewRegistry;
class QueueItemView;

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// Swap pairs: a two-coloured indicator between the two boxes of a pair that follows them every frame,
// its right half in the colour of the box nearer the head, and the animated exchange of the two boxes.
class SwapBoxOverlay {
public:
    using ItemList = std::vector<engine::Ref<QueueItemView>>;
    static constexpr const char* TemplatePath = "SpecialElements/BoxDirection";
    static constexpr float BoxSwapDuration = 0.25f;

    struct SwapIndicatorEntry {
        engine::Ref<AntBoxView> Upper;
        engine::Ref<AntBoxView> Lower;
        engine::Ref<engine::GameObject> Go;
    };

    SwapBoxOverlay(const BoxViewRegistry& registry, BoxTweenRegistry& tweenRegistry, engine::Transform* indicatorParent,
                   std::function<const ItemList*(std::int32_t)> tryGetColumn, float headLiftZ);
    ~SwapBoxOverlay();
    SwapBoxOverlay(const SwapBoxOverlay&) = delete;
    SwapBoxOverlay& operator=(const SwapBoxOverlay&) = delete;

    void BindPair(const AntBox* boxA, const AntBox* boxB);
    void UnbindPair(const AntBox* box);
    // The two views were already exchanged in the list; onSettled runs when each move completes,
    // onKilled(view) at the end of each move's life (completed or killed).
    void AnimateSwap(AntBoxView* viewA, AntBoxView* viewB, const engine::Vector3& targetA,
                     const engine::Vector3& targetB, const ItemList& list, std::function<void()> onSettled,
                     std::function<void(AntBoxView*)> onKilled);
    bool IsSwapping(const AntBoxView* view) const;
    void TickFollow();
    void Clear();

    const SwapIndicatorEntry* FindSwapIndicator(const AntBoxView* view) const;
    std::size_t IndicatorCount() const { return _swapIndicators.size(); }

private:
    void RefreshSwapIndicator(SwapIndicatorEntry& entry, AntBoxView* viewA, AntBoxView* viewB, const ItemList& list);
    void RemoveSwapIndicator(const AntBoxView* view);
    engine::Vector3 IndicatorPos(const SwapIndicatorEntry& entry) const;
    static void ApplyIndicatorMeshColor(engine::GameObject& go, const char* meshName, std::int32_t colorId);
    SwapIndicatorEntry* FindEntry(const AntBoxView* view);

    const BoxViewRegistry& _registry;
    BoxTweenRegistry& _tweenRegistry;
    engine::Ref<engine::Transform> _indicatorParent;
    std::function<const ItemList*(std::int32_t)> _tryGetColumn;
    std::string _boxDirectionTemplate;
    float _headLiftZ = 0.5f;
    std::vector<SwapIndicatorEntry> _swapIndicators;
    std::set<const AntBoxView*> _swappingBoxes;
    // Cleared when this overlay goes, so that a move ending later does not reach it.
    std::shared_ptr<bool> _alive;
};
