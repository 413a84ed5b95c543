/*
 * Holds a list of components with their tickers and passes the frame time on to each. Owners are
 * weakly referenced, so a destroyed one reads as null and is swept out after the tick.
 */
#include "engine/anim/AnimationClock.h"

#include "engine/anim/AnimationTicker.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace engine {
AnimationClock& AnimationClock::Current()
{
    if (Application* app = Application::Instance()) {
        return app->GetAnimationClock();
    }
    static AnimationClock detached;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("[Animation] no application is running; animations will not advance");
    }
    return detached;
}

void AnimationClock::Add(Component& owner, AnimationTicker& ticker)
{
    // Joining twice would advance the ticker twice a frame.
    if (!Contains(&owner)) {
        m_Members.push_back({Ref<Component>(owner), &ticker});
    }
}

void AnimationClock::Remove(Component& owner)
{
    std::erase_if(m_Members, [&](const Member& member) { return member.owner.Get() == &owner; });
}

void AnimationClock::Tick(float scaledDt, float unscaledDt)
{
    // A snapshot: a member's callbacks may enable, disable or destroy others.
    const std::vector<Member> members = m_Members;
    for (const Member& member : members) {
        Component* owner = member.owner.Get();
        // Contains is asked again because an earlier callback may have removed this owner since
        // the snapshot.
        if (owner == nullptr || !owner->IsActiveAndEnabled() || !Contains(owner)) {
            continue;
        }
        // The ticker chooses its time: unscaled time ignores the scaling of scaledDt.
        member.ticker->AnimationTick(member.ticker->m_Fields.unscaledTime ? unscaledDt : scaledDt);
    }
    // Done after the loop so that owners destroyed by callbacks go in the same tick.
    std::erase_if(m_Members, [](const Member& member) { return !member.owner; });
}

bool AnimationClock::Contains(const Component* owner) const
{
    return std::any_of(m_Members.begin(), m_Members.end(), [&](const Member& m) { return m.owner.Get() == owner; });
}

int AnimationClock::Count() const { return static_cast<int>(m_Members.size()); }

} // namespace engine
