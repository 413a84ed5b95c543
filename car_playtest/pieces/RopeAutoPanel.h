#pragma once
// RopeAutoPanel: a marker component with no behaviour.

#include "engine/core/Component.h"

class RopeAutoPanel : public engine::Component {};
