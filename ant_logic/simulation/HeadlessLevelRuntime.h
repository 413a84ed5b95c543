#pragma once

#include "ant_logic/game/AntLevelAttempt.h"

// What one headless run plays with: the same level attempt the scene plays, built by
// HeadlessLevelBuilder over the fixed scene. A runtime serves exactly one run.
using HeadlessLevelRuntime = AntLevelAttempt;
