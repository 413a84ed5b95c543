#pragma once

#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class AntBox;
class AntBoxView;
class BoxCursedView;
class BoxViewRegistry;
class QueueItemView;

// Curse markers: a cursed box foreshows its curse from the build on; the model's curse changes set each
// marker's look and give or take a head's head look as its denial changes. A change that arrives while
// its box moves in a swap is held back until the move ends.
class CursedBoxOverlay {
public:
    using ItemList = std::vector<engine::Ref<QueueItemView>>;
    static constexpr const char* TemplatePath = "SpecialElements/BoxCursed";

    struct PendingCurseState {
        const AntBox* Box = nullptr;
        bool Denied = false;
        std::int32_t Sides = 0;
        bool IsHead = false;
    };

    CursedBoxOverlay(const BoxViewRegistry& registry, std::function<const ItemList*(std::int32_t)> tryGetColumn,
                     std::function<bool(const AntBoxView*)> isQueueHead,
                     std::function<bool(const AntBoxView*)> isSwapping, std::function<void(AntBoxView*)> promoteToHead,
                     std::function<void(AntBoxView*)> demoteFromHead);

    void AttachBuildTimeForeshow(AntBoxView* view, const AntBox* box);
    void SetCurseState(const AntBox* box, bool denied, std::int32_t sides, bool isHead);
    void FlushDeferred(AntBoxView* view);
    void SetAimState(AntBoxView* view, bool on);
    void ClearAimState(AntBoxView* view);
    bool IsDenied(const AntBoxView* view) const;
    void OnEnteredSlot(AntBoxView* view);
    void Clear() { _pendingWhileSwapping.clear(); }

    BoxCursedView* GetOrCreateCurseMarker(AntBoxView* view);
    static BoxCursedView* MarkerOf(const AntBoxView* view);
    std::size_t PendingCount() const { return _pendingWhileSwapping.size(); }

private:
    void ApplyCurseState(AntBoxView* view, BoxCursedView& marker, const AntBox* box, bool denied, std::int32_t sides,
                         bool isHead);

    const BoxViewRegistry& _registry;
    std::function<const ItemList*(std::int32_t)> _tryGetColumn;
    std::function<bool(const AntBoxView*)> _isQueueHead;
    std::function<bool(const AntBoxView*)> _isSwapping;
    std::function<void(AntBoxView*)> _promoteToHead;
    std::function<void(AntBoxView*)> _demoteFromHead;
    std::string _boxCursedTemplate;
    std::map<const AntBoxView*, PendingCurseState> _pendingWhileSwapping;
};
