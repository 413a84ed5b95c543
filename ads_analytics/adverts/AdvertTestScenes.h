#pragma once
// The advert layer's test scenes "Demo" and "ThirdPartDemo", reached only when a developer opens them,
// and the button binding their controllers share.

#include "engine/arch/Event.h"

#include <functional>
#include <vector>

namespace engine {
class Application;
class GameObject;
} // namespace engine

/// Registers the scene builders "Demo" and "ThirdPartDemo".
void RegisterAdvertTestScenes(engine::Application& app);

/// Subscribes onClick to the button of root's child (a warning when there is none).
void BindTestButton(engine::GameObject& root, const char* child, std::function<void()> onClick,
                    std::vector<engine::ScopedSubscription>& clicks);
