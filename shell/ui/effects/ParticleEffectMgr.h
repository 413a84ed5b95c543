#pragma once
// ParticleEffectMgr: answers EvtEffectParticle of one kind with a copy of its effect template taken
// from a pool, placed at the event's position.

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "shell/AppEvents.h"
#include "shell/ui/effects/ParticleEffect.h"
#include "shell/ui/effects/ParticleEffects.h"

#include <memory>
#include <string>

namespace engine {
class Architecture;
class TemplateReader;
} // namespace engine

/// What a template sets on a ParticleEffectMgr (see ReadTemplate).
struct ParticleEffectMgrFields {
    std::string m_Prefab;
    ParticleEffects m_Type = ParticleEffects::MatchEffect;

    bool operator==(const ParticleEffectMgrFields&) const = default;
};

/// What a ParticleEffectMgr keeps for itself while it runs; a copy starts without it.
struct ParticleEffectMgrOwnRuntime {
    std::shared_ptr<ParticleEffect::Pool> mPool;
    engine::EventHandle m_Handler;
};

/// One kind of pooled effect on a screen. Its user calls Init and Release.
class ParticleEffectMgr : public engine::Component,
                          private ParticleEffectMgrFields,
                          private engine::RuntimeOnly<ParticleEffectMgrOwnRuntime> {
public:
    ParticleEffectMgr() = default;
    /// A copy keeps the kind and template, not the pool or the listener.
    using Fields = ParticleEffectMgrFields;
    ParticleEffectMgr(const ParticleEffectMgr& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }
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
};
