#pragma once
// ParticleEffectMgr: answers EvtEffectParticle of one kind with a copy of its effect template taken
// from a pool, placed at the event's position.

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "shell/AppEvents.h"
#include "shell/ui/effects/ParticleEffect.h"
#include "shell/ui/effects/ParticleEffects.h"

#include <memory>
#include <string>

namespace engine {
class Architecture;
class TemplateReader;
} // namespace engine

/// One kind of pooled effect on a screen. Its user calls Init and Release.
class ParticleEffectMgr : public engine::Component {
public:
    ParticleEffectMgr() = default;
    /// A copy keeps the kind and template, not the pool or the listener.
    ParticleEffectMgr(const ParticleEffectMgr& other)
        : engine::Component(other), m_Prefab(other.m_Prefab), m_Type(other.m_Type)
    {}
    ~ParticleEffectMgr() override = default;

    virtual engine::Architecture& GetArchitecture();
    virtual void RegisterEvents();
    virtual void UnRegisterEvents();

    /// Makes the pool with one copy ready and starts listening.
    void Init();
    /// Stops listening and destroys the pooled copies.
    void Release();
    /// Recycles every effect playing among its active descendants.
    void Clear();

    /// The kind it answers and the template it copies.
    ParticleEffects Type() const { return m_Type; }
    void SetType(ParticleEffects type) { m_Type = type; }
    void SetPrefab(std::string path) { m_Prefab = std::move(path); }
    /// Pooled copies waiting (tests).
    int PooledCount() const { return mPool != nullptr ? mPool->Count() : 0; }

    /// Template fields: "m_Prefab" (template path), "m_Type" (kind number).
    static void ReadTemplate(engine::TemplateReader& reader, ParticleEffectMgr& manager);

protected:
    void OnDestroy() override;

private:
    void OnEffect(const EvtEffectParticle& event);

    std::string m_Prefab;
    ParticleEffects m_Type = ParticleEffects::MatchEffect;
    std::shared_ptr<ParticleEffect::Pool> mPool;
    engine::EventHandle m_Handler;
};
