/*
 * Keeps the last state asked for, its speed and a count of Play calls; ReadTemplate sets a
 * starting state without raising the count, and replaying the same state changes only the count.
 */
#include "engine/anim/Animator.h"

#include "engine/resources/ComponentRegistry.h"

namespace engine {

void Animator::Play(std::string_view state)
{
    m_Fields.state = std::string(state);
    ++m_PlayCount;
}

const std::string& Animator::CurrentState() const { return m_Fields.state; }

int Animator::PlayCount() const { return m_PlayCount; }

float Animator::Speed() const { return m_Fields.speed; }

void Animator::SetSpeed(float speed) { m_Fields.speed = speed; }

void Animator::ReadTemplate(TemplateReader& reader, Animator& component)
{
    reader("state", component.m_Fields.state)("speed", component.m_Fields.speed);
}

} // namespace engine
