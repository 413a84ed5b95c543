#pragma once
// The airship race's stage-finish panel, as it stands until the race is built (see StageFinishPanel).

#include "events/StageFinishPanel.h"

class AirshipRacePanel : public StageFinishPanel<AirshipRacePanel> {
public:
    static void ShowView(bool /*autoClaim*/, bool /*sendReq*/, bool /*showNext*/) { Open("AirshipRacePanel"); }
};
