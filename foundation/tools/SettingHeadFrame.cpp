/*
 * Turns the object path read from the template into a skeleton component when the holder awakes.
 */
#include "foundation/tools/SettingHeadFrame.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"

void SettingHeadFrame::ReadTemplate(engine::TemplateReader& reader, SettingHeadFrame& holder)
{
    reader("sk", holder.m_Path);
}

void SettingHeadFrame::Awake()
{
    // An empty path means this object, like "."; an object not found leaves sk null, so its users
    // must check.
    engine::GameObject* object = m_Path.empty() || m_Path == "." ? &GetGameObject() : GetGameObject().Find(m_Path);
    sk = object != nullptr ? object->GetComponent<engine::SkeletonGraphic>() : nullptr;
}
