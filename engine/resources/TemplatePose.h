#pragma once
// The rotation and scale keys that a template's "transform" and "rect" blocks share.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string>

namespace engine {

class TemplateReader;
class Transform;

/// Reads "euler" or "rotation" (not both) and "scale" (a number for a uniform scale, or a vector),
/// each defaulting to the transform's current value.
class TemplatePose {
public:
    TemplatePose(TemplateReader& reader, const Transform& current);

    /// What is wrong with the keys that were read, or empty.
    std::string Problem() const;
    /// Sets the rotation, when one was given, and the scale.
    void ApplyTo(Transform& transform) const;

private:
    bool m_HasEuler = false;
    bool m_HasRotation = false;
    Vector3 m_Euler;
    Quaternion m_Rotation;
    Vector3 m_Scale;
};

} // namespace engine
