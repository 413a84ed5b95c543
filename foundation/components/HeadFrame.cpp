/*
 * Binds the avatar's graphics from template paths on waking and swaps the head sprite on request.
 * SetHeadFrame has no effect until Awake has bound img_head.
 */
#include "foundation/components/HeadFrame.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "foundation/tools/StringUtil.h"
#include "services/UserData.h"

namespace {

template <class T>
T* Below(engine::GameObject& object, const std::string& path)
{
    // An empty path means the part is not there and "." means the object itself; a missing object
    // also gives null, so callers must test the result.
    if (path.empty()) {
        return nullptr;
    }
    engine::GameObject* found = path == "." ? &object : object.Find(path);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}

} // namespace

void HeadFrame::ReadTemplate(engine::TemplateReader& reader, HeadFrame& headFrame)
{
    reader("img_head", headFrame.m_Fields.headPath)("img_frame", headFrame.m_Fields.framePath)(
        "Skeleton_frame", headFrame.m_Fields.skeletonPath);
}

void HeadFrame::Awake()
{
    engine::GameObject& self = GetGameObject();
    img_head = Below<engine::Image>(self, m_Fields.headPath);
    img_frame = Below<engine::Image>(self, m_Fields.framePath);
    Skeleton_frame = Below<engine::SkeletonGraphic>(self, m_Fields.skeletonPath);
}

void HeadFrame::SetHeadFrame(const std::string& HeadId, const std::string& /*FrameId*/)
{
    // Text that does not parse falls back to 0, so a sprite is still requested.
    const int id = StringUtil::ParseInt(HeadId, 0);
    if (img_head) {
        img_head->SetSprite(UserData::GetPlayerHeadSprite(id));
    }
}
