#pragma once
// The tracking-transparency example scene script: this platform asks nothing at creation or start.

#include "engine/core/Component.h"

/// Does nothing.
class AppTrackingTransparencyExample : public engine::Component {};
