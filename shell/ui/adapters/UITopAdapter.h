#pragma once
// UITopAdapter: grows a top bar by half of the screen's top safe-area inset, once, at its first frame.

#include "engine/core/Component.h"

/// On a top bar's rectangle: adds half the band above the safe area (pixels, in the rectangle's own
/// units) to its height; the width stays.
class UITopAdapter : public engine::Component {
public:
    void DoAdapterLogic();

protected:
    void Start() override;
};
