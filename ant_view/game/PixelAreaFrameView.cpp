/*
 * Measures a rectangle in world units and reads each frame marker's outline colour from its
 * template.
 */
#include "ant_view/game/PixelAreaFrameView.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

engine::Vector3 PixelAreaFrameView::RectTransformWorldSize(const engine::RectTransform& rect)
{
    const engine::Rect own = rect.GetRect();
    const engine::Vector3 scale = rect.LossyScale();
    // A rectangle 200 wide under a scale of 0.01 measures 2 world units; rotation does not enter
    // the result.
    return engine::Vector3(own.width * scale.x, own.height * scale.y, 0.0f);
}

void PixelAreaFrameView::ReadTemplate(engine::TemplateReader& reader, PixelAreaFrameView& view)
{
    reader("gizmoColor", view._gizmoColor);
}

void CorridorFrameView::ReadTemplate(engine::TemplateReader& reader, CorridorFrameView& view)
{
    reader("gizmoColor", view._gizmoColor);
}
