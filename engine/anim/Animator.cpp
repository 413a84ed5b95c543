#include "engine/anim/Animator.h"

#include "engine/resources/ComponentRegistry.h"

namespace engine {

void Animator::Play(std::string_view state)
{
    m_State = std::string(state);
    ++m_PlayCount;
}

const std::string& Animator::CurrentState() const { return m_State; }

int Animator::PlayCount() const { return m_PlayCount; }

float Animator::Speed() const { return m_Speed; }

void Animator::SetSpeed(float speed) { m_Speed = speed; }

void Animator::ReadTemplate(TemplateReader& reader, Animator& component)
{
    reader("state", component.m_State)("speed", component.m_Speed);
}

} // namespace engine
