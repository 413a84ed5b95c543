/*
 * Ties a component's membership of the current animation clock to being enabled or disabled.
 */
#include "engine/anim/ClockedComponent.h"

#include "engine/anim/AnimationClock.h"

namespace engine {

void ClockedComponent::OnEnable() { AnimationClock::Current().Add(*this, *this); }

void ClockedComponent::OnDisable() { AnimationClock::Current().Remove(*this); }

} // namespace engine
