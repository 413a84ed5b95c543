/*
 * Takes the layer transforms and the game node from its caller and reads two drawing switches from
 * a template; the layers are held through Ref, the node as a plain pointer that does not own it.
 */
#include "ant_view/debugging/AntDebugGizmos.h"

#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

void AntDebugGizmos::Init(engine::Transform* pixelLayer, engine::Transform* boxLayer, engine::Transform* antLayer,
                          AntGameNode* runtimeSource)
{
    _pixelLayer = engine::Ref<engine::Transform>(pixelLayer);
    _boxLayer = engine::Ref<engine::Transform>(boxLayer);
    _antLayer = engine::Ref<engine::Transform>(antLayer);
    _runtimeSource = runtimeSource;
}

void AntDebugGizmos::ReadTemplate(engine::TemplateReader& reader, AntDebugGizmos& gizmos)
{
    reader("drawGrid", gizmos._drawGrid);
    reader("drawPaths", gizmos._drawPaths);
}
