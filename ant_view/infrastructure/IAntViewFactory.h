#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

// The one source of the ant scene's picture-cell, ant, box and hole objects. Created objects stand at
// the given world position with the identity rotation under the given parent; any call may give null.
class IAntViewFactory {
public:
    virtual ~IAntViewFactory() = default;

    virtual engine::GameObject* CreatePixel(const engine::Vector3& position, engine::GameObject* parent) = 0;
    virtual engine::GameObject* CreateAnt(const engine::Vector3& position, engine::GameObject* parent) = 0;
    virtual engine::GameObject* CreateBox(const engine::Vector3& position, engine::GameObject* parent) = 0;
    virtual engine::GameObject* CreateHole(const engine::Vector3& position, engine::GameObject* parent) = 0;
    virtual void ReleasePixel(engine::GameObject* object) = 0;
    virtual void ReleaseAnt(engine::GameObject* object) = 0;
    virtual void ReleaseBox(engine::GameObject* object) = 0;
};
