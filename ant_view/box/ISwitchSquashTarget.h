#pragma once

namespace engine {
class Transform;
} // namespace engine

// Something standing on a switch box that flattens with it when the switch doors close over the box.
class ISwitchSquashTarget {
public:
    virtual ~ISwitchSquashTarget() = default;
    virtual engine::Transform* SquashRoot() = 0;
};
