#include "rewards/UIParticalHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/pools/PoolManager.h"

engine::GameObject* UIParticalHelper::ShowUIParticleEffect(const std::string& effect, const engine::Vector3& position,
                                                           int order, const std::string& /*audio*/,
                                                           engine::GameObject* /*parent*/, bool /*recycle*/)
{
    // Effects are pooled by their template path, one copy kept and three at most.
    engine::GameObject* instance = PoolManager::Instance().GetOneFromPool<engine::GameObject>("Effects/" + effect, 1, 3);
    if (instance == nullptr) {
        return nullptr;
    }
    instance->GetTransform().SetPosition(position);
    instance->GetTransform().SetLocalScale(engine::Vector3(0.5f, 0.5f, 0.5f));
    s_LastSortOrder = order;
    return instance;
}
