/*
 * Builds an effect instance, starts it and schedules its destruction in the same call, so a caller
 * has nothing to clean up but must not keep the returned pointer beyond the effect's life. Tint
 * works on an instance that is already built.
 */
#include "ant_view/infrastructure/OneShotEffect.h"

#include "ant_logic/level/GlobalColorRegistry.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/resources/Templates.h"

namespace OneShotEffect {

engine::GameObject* Play(std::string_view templatePath, const engine::Vector3& position, engine::GameObject* parent)
{
    engine::GameObject* instance = engine::Instantiate(templatePath, position, engine::Quaternion::Identity(), parent);
    if (instance != nullptr) {
        PlayInstance(*instance);
    }
    return instance;
}

void PlayInstance(engine::GameObject& instance)
{
    if (auto* system = instance.GetComponent<engine::ParticleSystem>()) {
        system->Play(true);
        // The last particle may start at the end of the duration and live the longest lifetime: 1
        // s plus 0.8 s, with the 0.5 s margin, destroys the instance after 2.3 s.
        engine::Destroy(instance, system->Duration() + system->StartLifetimeMax() + 0.5f);
    } else {
        engine::Destroy(instance, 2.0f);
    }
}

void Tint(engine::GameObject& instance, int colorId)
{
    const ColorEntry* entry = GlobalColorRegistry::Get(colorId);
    if (entry == nullptr) {
        return;
    }
    engine::GameObject* child = instance.FindChild("1");
    auto* system = child != nullptr ? child->GetComponent<engine::ParticleSystem>() : nullptr;
    if (system != nullptr) {
        // Table channels run from 0 to 255 and the engine's colour from 0 to 1, so 51 becomes 0.2.
        system->SetStartColor(engine::Color(static_cast<float>(entry->R) / 255.0f,
                                            static_cast<float>(entry->G) / 255.0f,
                                            static_cast<float>(entry->B) / 255.0f, 1.0f));
    }
}

} // namespace OneShotEffect
