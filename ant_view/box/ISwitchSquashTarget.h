#pragma once

namespace engine {
class Transform;
}

// Something on a switch box that flattens with the box body while the doors are shut (the question
// cover does, so that it is squashed together with the box it hides).
class ISwitchSquashTarget {
public:
    virtual ~ISwitchSquashTarget() = default;
    virtual engine::Transform* SquashRoot() = 0;
};
