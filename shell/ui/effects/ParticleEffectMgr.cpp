/*
 * Answers effect events of its own kind with pooled copies of a template. Init builds the pool and
 * subscribes; OnEffect takes a copy and places it. The copies find their own way back through the
 * pool they are bound to, until Release unsubscribes and drops it.
 */
#include "shell/ui/effects/ParticleEffectMgr.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "shell/AppArchitecture.h"

engine::Architecture& ParticleEffectMgr::GetArchitecture() { return AppArchitecture::Interface(); }

void ParticleEffectMgr::RegisterEvents()
{
    // Drops an earlier subscription first, so that calling this again does not leave two
    // listeners.
    m_Handler.Unsubscribe();
    m_Handler = GetArchitecture().RegisterEvent<EvtEffectParticle>([this](const EvtEffectParticle& e) { OnEffect(e); });
}

void ParticleEffectMgr::UnRegisterEvents() { m_Handler.Unsubscribe(); }

void ParticleEffectMgr::Init()
{
    mPool = std::make_shared<ParticleEffect::Pool>(0, [this]() -> ParticleEffect* {
        engine::GameObject* copy = engine::Instantiate(m_Prefab, &GetGameObject());
        if (copy == nullptr) {
            engine::Log::Warning("[ParticleEffectMgr] cannot copy the effect template " + m_Prefab);
            return nullptr;
        }
        ParticleEffect& effect = copy->GetOrAddComponent<ParticleEffect>();
        // The factory reads the member when it runs, so mPool must be assigned before PreInit
        // calls it; otherwise the first copy would be bound to no pool.
        effect.Bind(mPool);
        return &effect;
    });
    mPool->PreInit(1);
    RegisterEvents();
}

void ParticleEffectMgr::Release()
{
    UnRegisterEvents();
    if (mPool != nullptr) {
        // This reaches the waiting copies. Those still playing are not in the pool's list; their
        // weak pointers expire with the reset, and they destroy themselves when they finish.
        mPool->Clear();
        mPool.reset();
    }
}

void ParticleEffectMgr::Clear()
{
    for (ParticleEffect* effect : GetGameObject().GetComponentsInChildren<ParticleEffect>()) {
        effect->Recycle();
    }
}

void ParticleEffectMgr::OnEffect(const EvtEffectParticle& event)
{
    // Events may arrive for other kinds, and there is no pool before Init or after Release.
    if (event.Type != m_Type || mPool == nullptr) {
        return;
    }
    if (ParticleEffect* effect = mPool->Get()) {
        effect->GetTransform().SetPosition(event.Pos);
    }
}

void ParticleEffectMgr::OnDestroy() { UnRegisterEvents(); }

void ParticleEffectMgr::ReadTemplate(engine::TemplateReader& reader, ParticleEffectMgr& manager)
{
    int type = static_cast<int>(manager.m_Type);
    reader("m_Prefab", manager.m_Prefab)("m_Type", type);
    manager.m_Type = static_cast<ParticleEffects>(type);
}
