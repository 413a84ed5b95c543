#pragma once
// The hundred-player race's stage-finish panel, as it stands until the race is built (see
// StageFinishPanel). The close callback is kept for the real panel; nothing closes the stand-in.

#include "events/StageFinishPanel.h"

#include <functional>

class HundredRacePanel : public StageFinishPanel<HundredRacePanel> {
public:
    static void ShowView(const std::function<void()>& /*closeCallback*/) { Open("HundredRacePanel"); }
};
