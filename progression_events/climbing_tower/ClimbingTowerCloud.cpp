/*
 * Moves a cloud left by moveSpeed units per second and, once it is 100 units past the left edge,
 * puts it 100 units past the right one. Awake stores the starting position before Update needs its
 * height for a re-entry.
 */
#include "progression_events/climbing_tower/ClimbingTowerCloud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui_root/ScreenAdapter.h"

void ClimbingTowerCloud::ReadTemplate(engine::TemplateReader& reader, ClimbingTowerCloud& cloud)
{
    reader("moveSpeed", cloud.moveSpeed)("cloudSprites", cloud.cloudSprites);
}

void ClimbingTowerCloud::Awake()
{
    image = GetGameObject().GetComponent<engine::Image>();
    if (const auto* rect = engine::RectTransform::Of(GetGameObject())) {
        imgWidth = rect->GetRect().width;
    }
    const engine::Vector3& local = GetTransform().LocalPosition();
    initialPosition = {local.x, local.y};
    endPosX = local.x - ScreenAdapter::DesignWidth - 100.0f;
}

void ClimbingTowerCloud::Update()
{
    constexpr float W = ScreenAdapter::DesignWidth;
    const engine::Vector3& local = GetTransform().LocalPosition();
    float x = local.x - moveSpeed * engine::Time::DeltaTime();
    float y = local.y;
    // x is measured from the middle of the design width: for a width of 1000 the cloud leaves at
    // -600 and returns at 600.
    if (x <= -W * 0.5f - 100.0f) {
        x = W * 0.5f + 100.0f;
        // The offset is taken from the starting height, not the current one, so repeated passes
        // cannot add up and carry the cloud away.
        y = initialPosition.y + engine::Random::Range(-30.0f, 30.0f);
        if (image && cloudSprites.size() >= 2) {
            const std::string& name = cloudSprites[static_cast<std::size_t>(engine::Random::Range(0, 2))];
            if (auto sprite = engine::Sprites::Named(name)) {
                image->SetSprite(sprite);
                image->SetNativeSize();
            }
        }
        endPosX = -W * 0.5f - 100.0f;
    }
    GetTransform().SetLocalPosition({x, y, 0.0f});
}
