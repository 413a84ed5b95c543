#include "home/NotchAdaptation.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

void NotchAdaptation::Start()
{
    const float inset = static_cast<float>(engine::Screen::Height()) - engine::Screen::SafeArea().height;
    if (inset >= 30.0f) {
        engine::Vector3 local = GetTransform().LocalPosition();
        local.y -= 50.0f;
        GetTransform().SetLocalPosition(local);
    }
}
