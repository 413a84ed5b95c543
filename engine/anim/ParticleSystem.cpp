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

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ClockedComponent(other),
      m_Duration(other.m_Duration),
      m_Loop(other.m_Loop),
      m_StartDelay(other.m_StartDelay),
      m_LifetimeMin(other.m_LifetimeMin),
      m_LifetimeMax(other.m_LifetimeMax),
      m_StartColor(other.m_StartColor),
      m_PlayOnAwake(other.m_PlayOnAwake),
      m_Emission(other.m_Emission),
      m_Rate(other.m_Rate),
      m_MaxParticles(other.m_MaxParticles),
      m_StartSpeed(other.m_StartSpeed),
      m_StartSize(other.m_StartSize)
{}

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

void ParticleSystem::Clear(bool withChildren)
{
    if (!withChildren) {
        m_ClearedAt = m_Time;
        return;
    }
    for (ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        system->m_ClearedAt = system->m_Time;
    }
}

bool ParticleSystem::IsPlaying() const { return m_Playing; }

bool ParticleSystem::IsEmitting() const { return m_Playing && m_Emission && m_Rate > 0.f && m_Time < EmissionEnd(); }

bool ParticleSystem::IsAlive(bool withChildren) const
{
    if (!withChildren) {
        return m_Playing || ParticleCount() > 0;
    }
    for (const ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        if (system->m_Playing || system->ParticleCount() > 0) {
            return true;
        }
    }
    return false;
}

float ParticleSystem::Time() const { return static_cast<float>(m_Time); }

int ParticleSystem::ParticleCount() const
{
    if (m_Stopped && !m_Playing && m_Time == 0.0) {
        return 0;
    }
    const double now = m_Time;
    const double emitted = EmittedBy(std::min(now, EmissionEnd()));
    const double dead = EmittedBy(std::max(now - m_LifetimeMax, m_ClearedAt));
    const double cleared = EmittedBy(m_ClearedAt);
    const double alive = emitted - std::max(dead, cleared);
    return static_cast<int>(std::clamp(alive, 0.0, static_cast<double>(m_MaxParticles)));
}

std::vector<LiveParticle> ParticleSystem::LiveParticles() const
{
    std::vector<LiveParticle> live;
    const int count = ParticleCount();
    if (count <= 0 || m_Rate <= 0.f) {
        return live;
    }
    // Particle k leaves when the emitted count first reaches k + 1; the newest `count` are out.
    const auto last = static_cast<long long>(EmittedBy(std::min(m_Time, EmissionEnd())));
    for (long long k = last - count; k < last; ++k) {
        const double born = static_cast<double>(m_StartDelay) + static_cast<double>(k + 1) / m_Rate;
        live.push_back({static_cast<int>(k), static_cast<float>(std::max(0.0, m_Time - born))});
    }
    return live;
}

float ParticleSystem::Duration() const { return m_Duration; }
void ParticleSystem::SetDuration(float seconds) { m_Duration = std::max(0.f, seconds); }
bool ParticleSystem::Loop() const { return m_Loop; }
void ParticleSystem::SetLoop(bool loop) { m_Loop = loop; }
float ParticleSystem::StartDelay() const { return m_StartDelay; }
void ParticleSystem::SetStartDelay(float seconds) { m_StartDelay = std::max(0.f, seconds); }
float ParticleSystem::StartLifetimeMin() const { return m_LifetimeMin; }
float ParticleSystem::StartLifetimeMax() const { return m_LifetimeMax; }
void ParticleSystem::SetStartLifetime(float seconds) { SetStartLifetime(seconds, seconds); }
void ParticleSystem::SetStartLifetime(float minSeconds, float maxSeconds)
{
    m_LifetimeMin = std::max(0.f, std::min(minSeconds, maxSeconds));
    m_LifetimeMax = std::max(0.f, std::max(minSeconds, maxSeconds));
}
const Color& ParticleSystem::StartColor() const { return m_StartColor; }
void ParticleSystem::SetStartColor(const Color& color) { m_StartColor = color; }
bool ParticleSystem::PlayOnAwake() const { return m_PlayOnAwake; }
void ParticleSystem::SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
bool ParticleSystem::EmissionEnabled() const { return m_Emission; }
void ParticleSystem::SetEmissionEnabled(bool enabled) { m_Emission = enabled; }
float ParticleSystem::RateOverTime() const { return m_Rate; }
void ParticleSystem::SetRateOverTime(float perSecond) { m_Rate = std::max(0.f, perSecond); }
int ParticleSystem::MaxParticles() const { return m_MaxParticles; }
void ParticleSystem::SetMaxParticles(int count) { m_MaxParticles = std::max(0, count); }

void ParticleSystem::ReadTemplate(TemplateReader& reader, ParticleSystem& component)
{
    reader("duration", component.m_Duration)("loop", component.m_Loop)("startDelay", component.m_StartDelay)(
        "startColor", component.m_StartColor)("playOnAwake", component.m_PlayOnAwake)("emission", component.m_Emission)(
        "rateOverTime", component.m_Rate)("maxParticles", component.m_MaxParticles)("unscaledTime",
                                                                                    component.m_UnscaledTime);
    reader("startSpeed", component.m_StartSpeed)("startSize", component.m_StartSize);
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

void ParticleSystem::OnEnable()
{
    ClockedComponent::OnEnable();
    if (m_PlayOnAwake && !m_Playing) {
        PlaySelf();
    }
}

void ParticleSystem::AnimationTick(float dt)
{
    if (!m_Playing && ParticleCount() == 0) {
        return;
    }
    m_Time += std::max(0.f, dt);
    // A system that does not loop finishes once it has emitted everything and its last particle died.
    if (m_Playing && !m_Loop && m_Time >= m_StartDelay + m_Duration && ParticleCount() == 0) {
        m_Playing = false;
        m_Stopped = true;
        m_StopTime = m_Time;
    }
}

double ParticleSystem::EmittedBy(double t) const
{
    if (!m_Emission || m_Rate <= 0.f) {
        return 0.0;
    }
    return std::floor(std::max(0.0, t - m_StartDelay) * m_Rate);
}

double ParticleSystem::EmissionEnd() const
{
    double end = m_Loop ? kForever : static_cast<double>(m_StartDelay) + m_Duration;
    if (m_Stopped) {
        end = std::min(end, m_StopTime);
    }
    return end;
}

void ParticleSystem::PlaySelf()
{
    if (m_Playing) {
        return;
    }
    m_Playing = true;
    m_Stopped = false;
    m_Time = 0.0;
    m_StopTime = 0.0;
    m_ClearedAt = 0.0;
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior)
{
    if (m_Playing) {
        m_Playing = false;
        m_Stopped = true;
        m_StopTime = m_Time;
    }
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
        m_ClearedAt = m_Time;
    }
}

} // namespace engine
