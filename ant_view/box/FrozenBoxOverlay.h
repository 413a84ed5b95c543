#pragma once

#include <cstdint>
#include <functional>
#include <string>

class AntBox;
class AntBoxView;
class BoxViewRegistry;
struct AntBoxConfig;

// Encases frozen boxes in ice with the number of boxes still to be taken, plays the model's count-down
// on it and, at the thaw, shows the box again (with its switch doors, when it has them) and gives a
// head its head look. It keeps no state per box: the shells are children of their boxes.
class FrozenBoxOverlay {
public:
    static constexpr const char* IceTemplatePath = "SpecialElements/AntBoxIce";
    static constexpr const char* SwitchIceTemplatePath = "SpecialElements/BoxOpenCloseIce";

    FrozenBoxOverlay(const BoxViewRegistry& registry, std::function<bool(const AntBoxView*)> isQueueHead,
                     std::function<void(AntBoxView*)> promoteToHead);

    // Called before the switch shell is attached.
    void AttachShell(AntBoxView* view, const AntBoxConfig& cfg) const;
    void UpdateCount(const AntBox* box, std::int32_t remaining) const;
    bool IsFrozen(const AntBoxView* view) const;

private:
    static void OnUnfrozenTail(AntBoxView* view, const std::function<bool(const AntBoxView*)>& isQueueHead,
                               const std::function<void(AntBoxView*)>& promoteToHead);

    const BoxViewRegistry& _registry;
    std::function<bool(const AntBoxView*)> _isQueueHead;
    std::function<void(AntBoxView*)> _promoteToHead;
    std::string _boxIceTemplate;
    std::string _boxOpenCloseIceTemplate;
};
