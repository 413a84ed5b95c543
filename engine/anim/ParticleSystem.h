#pragma once
// A particle system as a state holder: playing, emitting and a deterministic count of live particles,
// from the settings the game reads (duration, loop, start delay, start lifetime, emission rate, start
// colour). Nothing is drawn.

#include "engine/anim/ClockedComponent.h"
#include "engine/core/ComponentFields.h"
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
    ParticleSystem(const ParticleSystem& other) = default;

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
    float StartSpeed() const { return m_Fields.startSpeed; }
    void SetStartSpeed(float speed) { m_Fields.startSpeed = speed; }
    float StartSize() const { return m_Fields.startSize; }
    void SetStartSize(float size) { m_Fields.startSize = size; }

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

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        float duration = 5.f;
        bool loop = true;
        float startDelay = 0.f;
        float lifetimeMin = 5.f;
        float lifetimeMax = 5.f;
        Color startColor = Color::White();
        bool playOnAwake = true;
        bool emission = true;
        float rate = 10.f;
        int maxParticles = 1000;
        float startSpeed = 5.f;
        float startSize = 1.f;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        bool playing = false;
        bool stopped = true;
        double time = 0.0;
        double stopTime = 0.0;
        double clearedAt = 0.0;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine
