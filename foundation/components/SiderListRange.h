#pragma once
// Stretches the home page's two side lists between pairs of anchor objects, after the frame's layout
// has placed the anchors; the right list's bottom anchor can drop to the left one's level.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <array>
#include <string>

namespace engine {
class RectTransform;
class TemplateReader;
} // namespace engine

/// Fits the heights of the left and right side lists.
class SiderListRange final : public engine::Component {
public:
    SiderListRange() = default;
    SiderListRange(const SiderListRange& other) = default;

    /// Moves the right list's bottom anchor to the left one's height (show) or back, then fits again.
    void SetRight(bool show);

    /// Template fields: m_RectLeftList, m_RectRightList, m_RectLT, m_RectLB, m_RectRT, m_RectRB (paths).
    static void ReadTemplate(engine::TemplateReader& reader, SiderListRange& range);

protected:
    void Awake() override;
    void Start() override;

private:
    /// Waits for the end of the frame, then sets both lists' heights from their anchors.
    engine::Routine Fit();

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::array<std::string, 6> paths;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        engine::Ref<engine::RectTransform> rectLeftList;
        engine::Ref<engine::RectTransform> rectRightList;
        engine::Ref<engine::RectTransform> rectLT;
        engine::Ref<engine::RectTransform> rectLB;
        engine::Ref<engine::RectTransform> rectRT;
        engine::Ref<engine::RectTransform> rectRB;
        float oldY = 0.0f;
    };
    engine::RuntimeOnly<Runtime> m_Runtime;
};
