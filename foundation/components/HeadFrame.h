#pragma once
// HeadFrame: a player's avatar with its frame; the frame images keep what the template gives them.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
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
    HeadFrame(const HeadFrame& other) = default;

    /// Shows the head of HeadId (an integer text; one that does not parse is head 0, -1 the player's
    /// own). FrameId is accepted and not used.
    void SetHeadFrame(const std::string& HeadId, const std::string& FrameId);

    // Bound from the template's paths when it wakes; a copy binds its own.
    engine::RuntimeOnly<engine::Ref<engine::Image>> img_head;
    engine::RuntimeOnly<engine::Ref<engine::Image>> img_frame;
    engine::RuntimeOnly<engine::Ref<engine::SkeletonGraphic>> Skeleton_frame;

    /// Template fields: "img_head", "img_frame", "Skeleton_frame": paths of the objects below this one.
    static void ReadTemplate(engine::TemplateReader& reader, HeadFrame& headFrame);

protected:
    void Awake() override;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::string headPath;
        std::string framePath;
        std::string skeletonPath;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};
