#pragma once
// UIBottomAdapter: the bottom counterpart of UITopAdapter, kept inactive: it changes nothing.

#include "engine/core/Component.h"

/// Does nothing, whatever the screen.
class UIBottomAdapter : public engine::Component {
public:
    void DoAdapterLogic() {}
};
