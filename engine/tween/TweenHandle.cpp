/*
 * Turns a weak reference into a shared one for the length of each call, so a callback that drops
 * the tween cannot destroy it mid-call, and an expired reference reads as inactive or does
 * nothing.
 */
#include "engine/tween/TweenHandle.h"

namespace engine {

TweenHandle::TweenHandle(Tween& tween) : m_Tween(tween.weak_from_this()) {}

bool TweenHandle::IsActive() const
{
    const std::shared_ptr<Tween> tween = m_Tween.lock();
    return tween && tween->IsActive();
}

bool TweenHandle::IsPlaying() const
{
    const std::shared_ptr<Tween> tween = m_Tween.lock();
    return tween && tween->IsPlaying();
}

void TweenHandle::Kill(bool complete) const
{
    if (const std::shared_ptr<Tween> tween = m_Tween.lock()) {
        tween->Kill(complete);
    }
}

void TweenHandle::Complete() const
{
    if (const std::shared_ptr<Tween> tween = m_Tween.lock()) {
        tween->Complete();
    }
}

// The temporary shared pointer ends here, so the result does not keep the tween alive.
Tween* TweenHandle::Get() const { return m_Tween.lock().get(); }

void TweenHandle::Reset() { m_Tween.reset(); }

} // namespace engine
