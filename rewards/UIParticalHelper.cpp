/*
 * Creates particle effects by name and prepares them for display over the UI. ShowUIParticleEffect
 * passes its call to ShowUIParticleEffect1 with a fixed scale, which gets a pooled effect from
 * ShowParticleEffect and then lets SetUpParticle walk its object tree. ShowParticleEffect can also
 * be called alone and then leaves layers, sorting and scale as they are. The shared state here is
 * the last requested sort order.
 */
#include "rewards/UIParticalHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "foundation/pools/PoolManager.h"
#include "foundation/pools/TemplateLoadManager.h"
#include "foundation/tools/AudioManager.h"
#include "rewards/AutoRemoveOnFinish.h"
#include "services/ConfigConstants.h"
#include "shop/PurchaseShop.h"

namespace {

// Children get this order and scale whatever the root was given.
constexpr int kChildOrder = 5;
constexpr float kChildScale = 0.5f;
constexpr int kShopOrder = 21;

} // namespace

engine::Transform* UIParticalHelper::ShowParticleEffect(const std::string& effect, const engine::Vector3& vecPos,
                                                        const std::string& audio, engine::GameObject* parent,
                                                        bool bRecycle)
{
    const std::string path = kEffectFolder + effect;
    engine::GameObject* instance = bRecycle
                                       ? PoolManager::Instance().GetOneFromPool<engine::GameObject>(path, 1, 3)
                                       : TemplateLoadManager::CreateFromTemplate<engine::GameObject>(path, nullptr);
    if (instance == nullptr) {
        return nullptr;
    }
    instance->SetActive(true);
    engine::Transform& transform = instance->GetTransform();
    transform.SetPosition(vecPos);
    if (parent != nullptr) {
        instance->SetParent(parent, true);
    }
    // A pooled effect may already carry a remover from an earlier use, so it is reused rather than
    // added twice.
    AutoRemoveOnFinish& remover = instance->GetOrAddComponent<AutoRemoveOnFinish>();
    remover.Init(nullptr);
    // Must match how the instance was obtained above: pooled effects are recycled, fresh copies
    // are not.
    remover.AutoRecycle = bRecycle;
    if (!audio.empty()) {
        AudioManager::Instance().Play(audio, false);
    }
    return &transform;
}

engine::GameObject* UIParticalHelper::ShowUIParticleEffect(const std::string& effect, const engine::Vector3& position,
                                                           int order, const std::string& /*audio*/,
                                                           engine::GameObject* /*parent*/, bool /*recycle*/)
{
    return ShowUIParticleEffect1(effect, position, order, 0.5f);
}

engine::GameObject* UIParticalHelper::ShowUIParticleEffect1(const std::string& effect, const engine::Vector3& position,
                                                            int order, float scale)
{
    // Stored before the effect is created, so a request whose template is missing is recorded too.
    s_LastSortOrder = order;
    engine::Transform* transform = ShowParticleEffect(effect, position, "", nullptr, true);
    if (transform == nullptr) {
        return nullptr;
    }
    SetUpParticle(transform->GetGameObject(), order, scale);
    return &transform->GetGameObject();
}

void UIParticalHelper::SetUpParticle(engine::GameObject& obj, int order, float scale)
{
    obj.GetTransform().SetLocalScale(engine::Vector3(scale, scale, scale));
    // The name exempts this object from the renderer set-up only; its scale is set and its
    // children are still visited.
    if (obj.Name() != "Snow") {
        if (auto* renderer = obj.GetComponent<engine::ParticleSystemRenderer>()) {
            obj.SetLayer(LayerMaskConfig::UI());
            renderer->SetSortingLayerName("Default");
            // An open shop overrides the order at each level, so a child's 5 becomes 21 as well.
            renderer->SetSortingOrder(PurchaseShop::Instance() != nullptr ? kShopOrder : order);
        }
    }
    // Local scales multiply down the tree: under a root at 0.5, a child ends at 0.25 and a
    // grandchild at 0.125.
    for (engine::GameObject* child : obj.Children()) {
        SetUpParticle(*child, kChildOrder, kChildScale);
    }
}
