#pragma once

#include <string>
#include <vector>

class AntBox;
class AntBoxView;
class BoxViewRegistry;
class QueueItemView;
struct AntBoxConfig;

// Puts the doors on switch boxes and plays the model's toggles on them; holds every shell open while
// the pick prop aims and takes the doors off a box that enters a slot. It keeps no state per box: the
// shells are children of their boxes.
class SwitchBoxOverlay {
public:
    static constexpr const char* TemplatePath = "SpecialElements/BoxOpenClose";

    explicit SwitchBoxOverlay(const BoxViewRegistry& registry);

    void AttachShell(AntBoxView* view, const AntBoxConfig& cfg) const;
    void SetState(const AntBox* box, bool active) const;
    // On at the start of the pick-box aim, off at its end, for every item of the columns.
    void SetPropOverrideAll(bool on, const std::vector<QueueItemView*>* items) const;
    void OnEnteredSlot(AntBoxView* view) const;

private:
    const BoxViewRegistry& _registry;
    std::string _boxOpenCloseTemplate;
};
