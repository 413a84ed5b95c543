#pragma once
// LoadingRotate: a spinning loading indicator, turning about its own z axis.

#include "engine/core/Component.h"

namespace engine {
class TemplateReader;
}

/// What a template sets on a LoadingRotate (a base, so that the speed stays a public member).
struct LoadingRotateFields {
    /// Degrees per second.
    float speed = 200.0f;

    bool operator==(const LoadingRotateFields&) const = default;
};

/// Turns its object by speed degrees per second of game time.
class LoadingRotate : public engine::Component, public LoadingRotateFields {
public:
    using Fields = LoadingRotateFields;
    LoadingRotate() = default;
    LoadingRotate(const LoadingRotate& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Template field: "speed".
    static void ReadTemplate(engine::TemplateReader& reader, LoadingRotate& rotate);

protected:
    void Update() override;
};
