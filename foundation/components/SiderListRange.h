#pragma once
// Stretches the home page's two side lists between pairs of anchor objects, after the frame's layout
// has placed the anchors; the right list's bottom anchor can drop to the left one's level.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {
class RectTransform;
class TemplateReader;
} // namespace engine

/// Fits the heights of the left and right side lists.
class SiderListRange final : public engine::Component {
public:
    SiderListRange() = default;
    SiderListRange(const SiderListRange& other);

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

    std::string m_Paths[6];
    engine::Ref<engine::RectTransform> m_RectLeftList;
    engine::Ref<engine::RectTransform> m_RectRightList;
    engine::Ref<engine::RectTransform> m_RectLT;
    engine::Ref<engine::RectTransform> m_RectLB;
    engine::Ref<engine::RectTransform> m_RectRT;
    engine::Ref<engine::RectTransform> m_RectRB;
    float _oldY = 0.0f;
};
