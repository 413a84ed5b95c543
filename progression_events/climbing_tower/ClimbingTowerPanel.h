#pragma once
// The climbing tower's stage-finish panel, as it stands until the tower is built (see
// StageFinishPanel).

#include "events/StageFinishPanel.h"

class ClimbingTowerPanel : public StageFinishPanel<ClimbingTowerPanel> {
public:
    static void ShowView() { Open("ClimbingTowerPanel"); }
};
