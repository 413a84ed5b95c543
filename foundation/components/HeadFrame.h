#pragma once
// HeadFrame: a player's avatar with its frame; the frame images keep what the template gives them.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Image;
class SkeletonGraphic;
class TemplateReader;
} // namespace engine

/// Avatar with frame.
class HeadFrame : public engine::Component {
public:
    HeadFrame() = default;
    HeadFrame(const HeadFrame& other);

    /// Shows the head of HeadId (an integer text; one that does not parse is head 0, -1 the player's
    /// own). FrameId is accepted and not used.
    void SetHeadFrame(const std::string& HeadId, const std::string& FrameId);

    engine::Ref<engine::Image> img_head;
    engine::Ref<engine::Image> img_frame;
    engine::Ref<engine::SkeletonGraphic> Skeleton_frame;

    /// Template fields: "img_head", "img_frame", "Skeleton_frame": paths of the objects below this one.
    static void ReadTemplate(engine::TemplateReader& reader, HeadFrame& headFrame);

protected:
    void Awake() override;

private:
    std::string m_HeadPath;
    std::string m_FramePath;
    std::string m_SkeletonPath;
};
