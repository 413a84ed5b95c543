/*
 * Sizes two side lists, each to the vertical gap between its own top and bottom anchors. Awake
 * resolves the template paths, Start notes the right bottom anchor's height and starts the first
 * fit, and SetRight moves that anchor and starts another.
 */
#include "foundation/components/SiderListRange.h"

#include "engine/render/TemplateFields.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace {

// Index order ties these names to the stored paths and to the targets in Awake; reorder one and
// the others must follow.
constexpr const char* kFields[6] = {"m_RectLeftList", "m_RectRightList", "m_RectLT",
                                    "m_RectLB",       "m_RectRT",        "m_RectRB"};

void FitHeight(engine::RectTransform* list, const engine::RectTransform* top, const engine::RectTransform* bottom)
{
    if (list == nullptr || top == nullptr || bottom == nullptr) {
        return;
    }
    // Local heights of 300 and -200 give a size of 500; the absolute value makes the order of the
    // anchors irrelevant.
    list->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                    std::fabs(top->LocalPosition().y - bottom->LocalPosition().y));
}

} // namespace

void SiderListRange::Awake()
{
    engine::Ref<engine::RectTransform>* targets[6] = {&m_Runtime.rectLeftList, &m_Runtime.rectRightList,
                                                      &m_Runtime.rectLT,       &m_Runtime.rectLB,
                                                      &m_Runtime.rectRT,       &m_Runtime.rectRB};
    for (int i = 0; i < 6; ++i) {
        *targets[i] = engine::ResolveComponentPath<engine::RectTransform>(*this, m_Fields.paths[i], kFields[i]);
    }
}

void SiderListRange::Start()
{
    if (m_Runtime.rectRB) {
        m_Runtime.oldY = m_Runtime.rectRB->Position().y;
    }
    StartRoutine(Fit());
}

engine::Routine SiderListRange::Fit()
{
    co_await engine::EndOfFrame();
    FitHeight(m_Runtime.rectLeftList.Get(), m_Runtime.rectLT.Get(), m_Runtime.rectLB.Get());
    FitHeight(m_Runtime.rectRightList.Get(), m_Runtime.rectRT.Get(), m_Runtime.rectRB.Get());
}

void SiderListRange::SetRight(bool show)
{
    if (m_Runtime.rectRB) {
        engine::Vector3 position = m_Runtime.rectRB->Position();
        // oldY is read in Start, so moving back needs Start to have run; a missing left anchor
        // also selects oldY, even when show is true.
        position.y = show && m_Runtime.rectLB ? m_Runtime.rectLB->Position().y : m_Runtime.oldY;
        m_Runtime.rectRB->SetPosition(position);
    }
    StartRoutine(Fit());
}

void SiderListRange::ReadTemplate(engine::TemplateReader& reader, SiderListRange& range)
{
    for (int i = 0; i < 6; ++i) {
        reader(kFields[i], range.m_Fields.paths[i]);
    }
}
