#include "engine/anim/AnimationClock.h"

#include "engine/anim/AnimationTicker.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <memory>

namespace engine {
namespace {

// Runs after the tween manager's hook in the same phase.
constexpr int kClockHookOrder = 10;

// The clock of the running application, owned by the application's frame hook (see Tweens::Manager).
struct Binding {
    Application* app = nullptr;
    std::weak_ptr<AnimationClock> clock;
};
Binding g_Binding;

} // namespace

AnimationClock& AnimationClock::Current()
{
    Application* app = Application::Instance();
    if (app == nullptr) {
        static AnimationClock detached;
        return detached;
    }
    if (g_Binding.app == app) {
        if (const std::shared_ptr<AnimationClock> clock = g_Binding.clock.lock()) {
            return *clock;
        }
    }
    auto clock = std::make_shared<AnimationClock>();
    app->AddFrameHook(
        FramePhase::Animation, [clock](float) { clock->Tick(Time::DeltaTime(), Time::UnscaledDeltaTime()); },
        kClockHookOrder);
    g_Binding = {app, clock};
    return *clock;
}

void AnimationClock::Add(Component& owner, AnimationTicker& ticker)
{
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
        if (owner == nullptr || !owner->IsActiveAndEnabled() || !Contains(owner)) {
            continue;
        }
        member.ticker->AnimationTick(member.ticker->m_UnscaledTime ? unscaledDt : scaledDt);
    }
    std::erase_if(m_Members, [](const Member& member) { return !member.owner; });
}

bool AnimationClock::Contains(const Component* owner) const
{
    return std::any_of(m_Members.begin(), m_Members.end(), [&](const Member& m) { return m.owner.Get() == owner; });
}

int AnimationClock::Count() const { return static_cast<int>(m_Members.size()); }

} // namespace engine
