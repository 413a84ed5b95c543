#pragma once
// LoadingRotate: a spinning loading indicator, turning about its own z axis.

#include "engine/core/Component.h"

namespace engine {
class TemplateReader;
}

/// Turns its object by speed degrees per second of game time.
class LoadingRotate : public engine::Component {
public:
    LoadingRotate() = default;
    LoadingRotate(const LoadingRotate& other) = default;

    float speed = 200.0f;

    /// Template field: "speed".
    static void ReadTemplate(engine::TemplateReader& reader, LoadingRotate& rotate);

protected:
    void Update() override;
};
