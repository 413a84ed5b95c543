#pragma once
// A particle system as a state holder: playing, emitting and a deterministic count of live particles,
// from the settings the game reads (duration, loop, start delay, start lifetime, emission rate, start
// colour). Nothing is drawn.

#include "engine/anim/ClockedComponent.h"
#include "engine/math/Color.h"

#include <vector>

namespace engine {

class TemplateReader;

/// A particle out now: the n-th emitted since Play, and how long it has lived.
struct LiveParticle {
    int index = 0;
    float age = 0.f;
};

/// How Stop treats particles already out.
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

/// A particle system. Particles leave at `rateOverTime` per second from the start delay until the
/// duration ends (forever when looping, until Stop) and each lives the start lifetime's maximum.
/// Template fields: "duration", "loop", "startDelay", "startLifetime" (a number or [min, max]),
/// "startColor", "playOnAwake", "emission", "rateOverTime", "maxParticles", "startSpeed", "startSize".
class ParticleSystem final : public ClockedComponent {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    /// Starts from the beginning (a running system keeps running), with the systems below it when asked.
    void Play(bool withChildren = true);
    /// Stops emitting (and with StopEmittingAndClear removes the particles), with the systems below it.
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    /// Removes the particles out now.
    void Clear(bool withChildren = true);
    /// True from Play until Stop, or until a system that does not loop has emitted all and its last
    /// particle died.
    bool IsPlaying() const;
    /// True while it may still emit.
    bool IsEmitting() const;
    /// True while it plays or has live particles (with the systems below it when asked).
    bool IsAlive(bool withChildren = true) const;
    /// Seconds since Play.
    float Time() const;
    /// Live particles now.
    int ParticleCount() const;
    /// The live particles, oldest first (as many as ParticleCount).
    std::vector<LiveParticle> LiveParticles() const;
    /// Speed particles leave at, units per second, and their size in units (drawing only).
    float StartSpeed() const { return m_StartSpeed; }
    void SetStartSpeed(float speed) { m_StartSpeed = speed; }
    float StartSize() const { return m_StartSize; }
    void SetStartSize(float size) { m_StartSize = size; }

    float Duration() const;
    void SetDuration(float seconds);
    bool Loop() const;
    void SetLoop(bool loop);
    float StartDelay() const;
    void SetStartDelay(float seconds);
    /// Shortest and longest life of a particle.
    float StartLifetimeMin() const;
    float StartLifetimeMax() const;
    void SetStartLifetime(float seconds);
    void SetStartLifetime(float minSeconds, float maxSeconds);
    const Color& StartColor() const;
    void SetStartColor(const Color& color);
    bool PlayOnAwake() const;
    void SetPlayOnAwake(bool play);
    bool EmissionEnabled() const;
    void SetEmissionEnabled(bool enabled);
    float RateOverTime() const;
    void SetRateOverTime(float perSecond);
    int MaxParticles() const;
    void SetMaxParticles(int count);

    static void ReadTemplate(TemplateReader& reader, ParticleSystem& component);

protected:
    void OnEnable() override;
    void AnimationTick(float dt) override;

private:
    /// Particles emitted from the start up to time t.
    double EmittedBy(double t) const;
    /// When emission ends (infinity while it goes on).
    double EmissionEnd() const;
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);

    float m_Duration = 5.f;
    bool m_Loop = true;
    float m_StartDelay = 0.f;
    float m_LifetimeMin = 5.f;
    float m_LifetimeMax = 5.f;
    Color m_StartColor = Color::White();
    bool m_PlayOnAwake = true;
    bool m_Emission = true;
    float m_Rate = 10.f;
    int m_MaxParticles = 1000;
    float m_StartSpeed = 5.f;
    float m_StartSize = 1.f;

    bool m_Playing = false;
    bool m_Stopped = true;
    double m_Time = 0.0;
    double m_StopTime = 0.0;
    double m_ClearedAt = 0.0;
};

} // namespace engine
