#pragma once

#include "ant_view/box/ISwitchSquashTarget.h"
#include "ant_view/pixel/QuestionMarkView.h"

// The question mark of a question box; it flattens with a switch box's doors.
class ElementQuestionBoxView : public QuestionMarkView, public ISwitchSquashTarget {
public:
    engine::Transform* SquashRoot() override { return &GetTransform(); }

protected:
    void BeforeReveal() override;
    void OnDestroy() override;
};
