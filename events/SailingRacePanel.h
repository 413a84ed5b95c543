#pragma once
// The sailing race's stage-finish panel, as it stands until the race is built (see StageFinishPanel).

#include "events/StageFinishPanel.h"

class SailingRacePanel : public StageFinishPanel<SailingRacePanel> {
public:
    static void ShowView(bool /*autoClaim*/, bool /*sendReq*/, bool /*showNext*/) { Open("SailingRacePanel"); }
};
