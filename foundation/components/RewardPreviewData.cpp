/*
 * Fills the preview's layout values from its template and does nothing more.
 */
#include "foundation/components/RewardPreviewData.h"

#include "engine/resources/ComponentRegistry.h"

void RewardPreviewData::ReadTemplate(engine::TemplateReader& reader, RewardPreviewData& data)
{
    reader("offsetY", data.offsetY)("direction", data.direction);
}
