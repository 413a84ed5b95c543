/*
 * Compares screen and safe-area heights once at start and lowers the object if they differ enough.
 */
#include "home/NotchAdaptation.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/resources/ComponentRegistry.h"

void NotchAdaptation::ReadTemplate(engine::TemplateReader& reader, NotchAdaptation& notch)
{
    reader("downMoveDistance", notch.downMoveDistance);
}

void NotchAdaptation::Start()
{
    // Top and bottom insets count together: 2400 minus 2340 gives 60, which moves the object.
    const float inset = static_cast<float>(engine::Screen::Height()) - engine::Screen::SafeArea().height;
    if (inset >= kMinNotch) {
        engine::Vector3 local = GetTransform().LocalPosition();
        local.y -= downMoveDistance;
        GetTransform().SetLocalPosition(local);
    }
}
