#pragma once
// GlobalClickHandler: announces a tap anywhere on the screen, once per press, as GlobalClick on the
// messenger.

#include "engine/core/Component.h"

/// Scene-wide tap detector.
class GlobalClickHandler : public engine::Component {
public:
    GlobalClickHandler() = default;
    GlobalClickHandler(const GlobalClickHandler& other) = default;

protected:
    void Update() override;

private:
    /// Set while the current press has been announced.
    bool mMsgFlag = false;
};
