#pragma once
// SceneCompleteReward ("UIManager/DecorationUI/SceneCompleteReward"): the completion dialog of an area.
// It lays the area's reward items out, credits them when it closes, starts their fly-in and tells its
// opener through CloseCallback.

#include "engine/arch/Event.h"
#include "foundation/ui_base/DialogBase.h"

#include <string>

/// The area completion dialog.
class SceneCompleteReward : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/DecorationUI/SceneCompleteReward";

    SceneCompleteReward() = default;
    SceneCompleteReward(const SceneCompleteReward& other) : DialogBase(other) {}

    /// Opens a new dialog on the reward text ("id|count#id|count"); null when it cannot be opened.
    static SceneCompleteReward* ShowView(const std::string& rewards);

    /// Runs once when the dialog has closed.
    engine::Event<> CloseCallback;
};
