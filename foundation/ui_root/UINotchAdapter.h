#pragma once
// Pulls a panel's top edge down out of the screen's top band on its first frame.

#include "engine/core/Component.h"

/// On a panel of a template: sets its rectangle's top offset to minus half the band above the safe
/// area (in pixels, used as local units) and its bottom offset to 0; runs once.
class UINotchAdapter : public engine::Component {
protected:
    void Start() override;
};
