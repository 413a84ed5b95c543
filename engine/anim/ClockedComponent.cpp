#include "engine/anim/ClockedComponent.h"

#include "engine/anim/AnimationClock.h"

namespace engine {

bool ClockedComponent::UsesUnscaledTime() const {
    return m_UnscaledTime;
}

void ClockedComponent::SetUnscaledTime(bool unscaled) {
    m_UnscaledTime = unscaled;
}

void ClockedComponent::OnEnable() {
    AnimationClock::Current().Add(*this);
}

void ClockedComponent::OnDisable() {
    AnimationClock::Current().Remove(*this);
}

} // namespace engine
