/*
 * Reads the pose keys in the constructor, lets the caller ask Problem about them, and writes to
 * the transform only in ApplyTo, so a rejected block leaves the transform as it was.
 */
#include "engine/resources/TemplatePose.h"

#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

TemplatePose::TemplatePose(TemplateReader& reader, const Transform& current)
    : m_HasEuler(reader.Has("euler")),
      m_HasRotation(reader.Has("rotation")),
      m_Euler(current.LocalEulerAngles()),
      m_Rotation(current.LocalRotation()),
      m_Scale(current.LocalScale())
{
    reader("euler", m_Euler)("rotation", m_Rotation);
    // A single number is spread over the three axes, so 2 gives {2, 2, 2}; other forms go through
    // the reader.
    if (const Json* s = reader.Take("scale"); s != nullptr && s->is_number()) {
        const float uniform = static_cast<float>(s->get<double>());
        m_Scale = {uniform, uniform, uniform};
    } else {
        reader("scale", m_Scale);
    }
}

std::string TemplatePose::Problem() const
{
    return m_HasEuler && m_HasRotation ? "\"euler\" or \"rotation\", not both" : "";
}

void TemplatePose::ApplyTo(Transform& transform) const
{
    // With neither key the rotation is not written at all.
    if (m_HasEuler) {
        transform.SetLocalEulerAngles(m_Euler);
    } else if (m_HasRotation) {
        transform.SetLocalRotation(m_Rotation);
    }
    transform.SetLocalScale(m_Scale);
}

} // namespace engine
