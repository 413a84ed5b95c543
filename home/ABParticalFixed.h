#pragma once
// ABParticalFixed: an empty marker component that effect templates carry.

#include "engine/core/Component.h"

/// A marker; no behaviour.
class ABParticalFixed : public engine::Component {};
