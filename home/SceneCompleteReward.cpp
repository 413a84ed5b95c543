#include "home/SceneCompleteReward.h"

SceneCompleteReward* SceneCompleteReward::ShowView(const std::string&) { return nullptr; }
