/*
 * Pairs an object's identity with a test of whether it still exists; a target lacking a key or a
 * test counts as alive.
 */
#include "engine/tween/TweenTarget.h"

#include <utility>

namespace engine {

TweenTarget::TweenTarget(const void* key, std::function<bool()> isAlive) : m_Key(key), m_IsAlive(std::move(isAlive)) {}

bool TweenTarget::IsSet() const { return m_Key != nullptr; }

bool TweenTarget::IsAlive() const { return m_Key == nullptr || !m_IsAlive || m_IsAlive(); }

const void* TweenTarget::Key() const { return m_Key; }

} // namespace engine
