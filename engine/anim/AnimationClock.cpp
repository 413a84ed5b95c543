#include "engine/anim/AnimationClock.h"

#include "engine/anim/ClockedComponent.h"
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

AnimationClock& AnimationClock::Current() {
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

void AnimationClock::Add(ClockedComponent& component) {
    const bool present = std::any_of(m_Members.begin(), m_Members.end(),
                                     [&](const Ref<ClockedComponent>& member) { return member.Get() == &component; });
    if (!present) {
        m_Members.emplace_back(component);
    }
}

void AnimationClock::Remove(ClockedComponent& component) {
    std::erase_if(m_Members, [&](const Ref<ClockedComponent>& member) { return member.Get() == &component; });
}

void AnimationClock::Tick(float scaledDt, float unscaledDt) {
    // A snapshot: a member's callbacks may enable, disable or destroy others.
    const std::vector<Ref<ClockedComponent>> members = m_Members;
    for (const Ref<ClockedComponent>& member : members) {
        ClockedComponent* component = member.Get();
        if (component == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        const bool stillMember = std::any_of(m_Members.begin(), m_Members.end(),
                                             [&](const Ref<ClockedComponent>& m) { return m.Get() == component; });
        if (stillMember) {
            component->AnimationTick(component->m_UnscaledTime ? unscaledDt : scaledDt);
        }
    }
    std::erase_if(m_Members, [](const Ref<ClockedComponent>& member) { return !member; });
}

int AnimationClock::Count() const {
    return static_cast<int>(m_Members.size());
}

} // namespace engine
