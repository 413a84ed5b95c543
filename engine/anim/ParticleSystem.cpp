/*
 * Models particles by arithmetic on a clock; none is stored or moved. PlaySelf resets the clock,
 * AnimationTick advances it, and stopping or clearing just notes the time. From those times
 * EmittedBy and EmissionEnd give how many particles have left, and ParticleCount and LiveParticles
 * derive which are still out. The current settings are applied to the whole run, so a new rate or
 * switched-off emission also changes the count of particles already out.
 */
#include "engine/anim/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

} // namespace

void ParticleSystem::Play(bool withChildren)
{
    if (!withChildren) {
        PlaySelf();
        return;
    }
    for (ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>()) {
        system->PlaySelf();
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior)
{
    if (!withChildren) {
        StopSelf(behavior);
        return;
    }
    for (ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        system->StopSelf(behavior);
    }
}

// Everything emitted up to this moment counts as gone from now on, while a playing system keeps
// emitting and its clock runs on.
void ParticleSystem::Clear(bool withChildren)
{
    if (!withChildren) {
        m_Runtime.clearedAt = m_Runtime.time;
        return;
    }
    for (ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        system->m_Runtime.clearedAt = system->m_Runtime.time;
    }
}

bool ParticleSystem::IsPlaying() const { return m_Runtime.playing; }

// Already true during the start delay, before the first particle has left.
bool ParticleSystem::IsEmitting() const
{
    return m_Runtime.playing && m_Fields.emission && m_Fields.rate > 0.f && m_Runtime.time < EmissionEnd();
}

// A playing system counts as alive even with no particle out, as in its start delay.
bool ParticleSystem::IsAlive(bool withChildren) const
{
    if (!withChildren) {
        return m_Runtime.playing || ParticleCount() > 0;
    }
    for (const ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        if (system->m_Runtime.playing || system->ParticleCount() > 0) {
            return true;
        }
    }
    return false;
}

float ParticleSystem::Time() const { return static_cast<float>(m_Runtime.time); }

// Alive is what was emitted up to now less what had been emitted one lifetime ago or by the last
// clear, whichever is later. With rate 10, no delay, lifetime 2 and time 5 in a loop, that is 50 -
// 30 = 20; after a clear at 4.5 it is 50 - 45 = 5. Each particle is taken to live for the maximum
// lifetime.
int ParticleSystem::ParticleCount() const
{
    if (m_Runtime.stopped && !m_Runtime.playing && m_Runtime.time == 0.0) {
        return 0;
    }
    const double now = m_Runtime.time;
    const double emitted = EmittedBy(std::min(now, EmissionEnd()));
    const double dead = EmittedBy(std::max(now - m_Fields.lifetimeMax, m_Runtime.clearedAt));
    const double cleared = EmittedBy(m_Runtime.clearedAt);
    const double alive = emitted - std::max(dead, cleared);
    return static_cast<int>(std::clamp(alive, 0.0, static_cast<double>(m_Fields.maxParticles)));
}

std::vector<LiveParticle> ParticleSystem::LiveParticles() const
{
    std::vector<LiveParticle> live;
    const int count = ParticleCount();
    if (count <= 0 || m_Fields.rate <= 0.f) {
        return live;
    }
    // Particle k leaves when the emitted count first reaches k + 1; the newest `count` are out.
    const auto last = static_cast<long long>(EmittedBy(std::min(m_Runtime.time, EmissionEnd())));
    // With rate 10, no delay, time 5 and 20 alive, k runs from 30 to 49: particle 30 was born at
    // 3.1 and is 1.9 old, particle 49 is just born. The number k stays with a particle as time
    // passes, and the age is held at zero against rounding.
    for (long long k = last - count; k < last; ++k) {
        const double born = static_cast<double>(m_Fields.startDelay) + static_cast<double>(k + 1) / m_Fields.rate;
        live.push_back({static_cast<int>(k), static_cast<float>(std::max(0.0, m_Runtime.time - born))});
    }
    return live;
}

float ParticleSystem::Duration() const { return m_Fields.duration; }
void ParticleSystem::SetDuration(float seconds) { m_Fields.duration = std::max(0.f, seconds); }
bool ParticleSystem::Loop() const { return m_Fields.loop; }
void ParticleSystem::SetLoop(bool loop) { m_Fields.loop = loop; }
float ParticleSystem::StartDelay() const { return m_Fields.startDelay; }
void ParticleSystem::SetStartDelay(float seconds) { m_Fields.startDelay = std::max(0.f, seconds); }
float ParticleSystem::StartLifetimeMin() const { return m_Fields.lifetimeMin; }
float ParticleSystem::StartLifetimeMax() const { return m_Fields.lifetimeMax; }
void ParticleSystem::SetStartLifetime(float seconds) { SetStartLifetime(seconds, seconds); }
// The bounds may come in either order: 3 and 1 are stored as 1 and 3.
void ParticleSystem::SetStartLifetime(float minSeconds, float maxSeconds)
{
    m_Fields.lifetimeMin = std::max(0.f, std::min(minSeconds, maxSeconds));
    m_Fields.lifetimeMax = std::max(0.f, std::max(minSeconds, maxSeconds));
}
const Color& ParticleSystem::StartColor() const { return m_Fields.startColor; }
void ParticleSystem::SetStartColor(const Color& color) { m_Fields.startColor = color; }
bool ParticleSystem::PlayOnAwake() const { return m_Fields.playOnAwake; }
void ParticleSystem::SetPlayOnAwake(bool play) { m_Fields.playOnAwake = play; }
bool ParticleSystem::EmissionEnabled() const { return m_Fields.emission; }
void ParticleSystem::SetEmissionEnabled(bool enabled) { m_Fields.emission = enabled; }
float ParticleSystem::RateOverTime() const { return m_Fields.rate; }
void ParticleSystem::SetRateOverTime(float perSecond) { m_Fields.rate = std::max(0.f, perSecond); }
int ParticleSystem::MaxParticles() const { return m_Fields.maxParticles; }
void ParticleSystem::SetMaxParticles(int count) { m_Fields.maxParticles = std::max(0, count); }

void ParticleSystem::ReadTemplate(TemplateReader& reader, ParticleSystem& component)
{
    reader("duration", component.m_Fields.duration)("loop", component.m_Fields.loop)(
        "startDelay", component.m_Fields.startDelay)("startColor", component.m_Fields.startColor)(
        "playOnAwake", component.m_Fields.playOnAwake)("emission", component.m_Fields.emission)(
        "rateOverTime", component.m_Fields.rate)("maxParticles", component.m_Fields.maxParticles)(
        "unscaledTime", component.AnimationTicker::m_Fields.unscaledTime);
    reader("startSpeed", component.m_Fields.startSpeed)("startSize", component.m_Fields.startSize);
    // Goes through SetStartLifetime, so a reversed or negative pair is put right as it is for
    // callers; a single number sets both bounds.
    if (const Json* lifetime = reader.Take("startLifetime")) {
        if (lifetime->is_number()) {
            component.SetStartLifetime(lifetime->get<float>());
        } else if (lifetime->is_array() && lifetime->size() == 2 && (*lifetime)[0].is_number() &&
                   (*lifetime)[1].is_number()) {
            component.SetStartLifetime((*lifetime)[0].get<float>(), (*lifetime)[1].get<float>());
        } else {
            reader.Fail("startLifetime is neither a number nor [min, max]");
        }
    }
}

// The base call joins the clock, without which time would stand still. With playOnAwake set, each
// enabling starts a system that is not playing; one disabled while playing goes on from where its
// clock stood.
void ParticleSystem::OnEnable()
{
    ClockedComponent::OnEnable();
    if (m_Fields.playOnAwake && !m_Runtime.playing) {
        PlaySelf();
    }
}

void ParticleSystem::AnimationTick(float dt)
{
    // A stopped system keeps ticking while particles are out so that they can age and die; after
    // that its clock rests.
    if (!m_Runtime.playing && ParticleCount() == 0) {
        return;
    }
    m_Runtime.time += std::max(0.f, dt);
    // A system that does not loop finishes once it has emitted everything and its last particle died.
    if (m_Runtime.playing && !m_Fields.loop && m_Runtime.time >= m_Fields.startDelay + m_Fields.duration &&
        ParticleCount() == 0) {
        m_Runtime.playing = false;
        m_Runtime.stopped = true;
        m_Runtime.stopTime = m_Runtime.time;
    }
}

// Particles emitted by time t, in whole numbers: with delay 1 and rate 10, t = 1.25 gives 2. Times
// before the delay give 0, so a stop during the delay leaves nothing emitted.
double ParticleSystem::EmittedBy(double t) const
{
    if (!m_Fields.emission || m_Fields.rate <= 0.f) {
        return 0.0;
    }
    return std::floor(std::max(0.0, t - m_Fields.startDelay) * m_Fields.rate);
}

// Infinite for a loop that has not been stopped, so ParticleCount and LiveParticles take the
// smaller of this and the present time before counting.
double ParticleSystem::EmissionEnd() const
{
    double end = m_Fields.loop ? kForever : static_cast<double>(m_Fields.startDelay) + m_Fields.duration;
    if (m_Runtime.stopped) {
        end = std::min(end, m_Runtime.stopTime);
    }
    return end;
}

// Playing while already playing does not restart. After a stop the clock returns to zero, so
// particles left from the earlier run vanish at once.
void ParticleSystem::PlaySelf()
{
    if (m_Runtime.playing) {
        return;
    }
    m_Runtime.playing = true;
    m_Runtime.stopped = false;
    m_Runtime.time = 0.0;
    m_Runtime.stopTime = 0.0;
    m_Runtime.clearedAt = 0.0;
}

// A repeated stop keeps the first stop time, yet it can still clear what is left in the air.
void ParticleSystem::StopSelf(ParticleStopBehavior behavior)
{
    if (m_Runtime.playing) {
        m_Runtime.playing = false;
        m_Runtime.stopped = true;
        m_Runtime.stopTime = m_Runtime.time;
    }
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
        m_Runtime.clearedAt = m_Runtime.time;
    }
}

} // namespace engine
