#include "foundation/components/SiderListRange.h"

#include "engine/render/TemplateFields.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace {

constexpr const char* kFields[6] = {"m_RectLeftList", "m_RectRightList", "m_RectLT",
                                    "m_RectLB",       "m_RectRT",        "m_RectRB"};

void FitHeight(engine::RectTransform* list, const engine::RectTransform* top, const engine::RectTransform* bottom)
{
    if (list == nullptr || top == nullptr || bottom == nullptr) {
        return;
    }
    list->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                    std::fabs(top->LocalPosition().y - bottom->LocalPosition().y));
}

} // namespace

SiderListRange::SiderListRange(const SiderListRange& other) : engine::Component(other)
{
    for (int i = 0; i < 6; ++i) {
        m_Paths[i] = other.m_Paths[i];
    }
}

void SiderListRange::Awake()
{
    engine::Ref<engine::RectTransform>* targets[6] = {&m_RectLeftList, &m_RectRightList, &m_RectLT,
                                                      &m_RectLB,       &m_RectRT,        &m_RectRB};
    for (int i = 0; i < 6; ++i) {
        *targets[i] = engine::ResolveComponentPath<engine::RectTransform>(*this, m_Paths[i], kFields[i]);
    }
}

void SiderListRange::Start()
{
    if (m_RectRB) {
        _oldY = m_RectRB->Position().y;
    }
    StartRoutine(Fit());
}

engine::Routine SiderListRange::Fit()
{
    co_await engine::EndOfFrame();
    FitHeight(m_RectLeftList.Get(), m_RectLT.Get(), m_RectLB.Get());
    FitHeight(m_RectRightList.Get(), m_RectRT.Get(), m_RectRB.Get());
}

void SiderListRange::SetRight(bool show)
{
    if (m_RectRB) {
        engine::Vector3 position = m_RectRB->Position();
        position.y = show && m_RectLB ? m_RectLB->Position().y : _oldY;
        m_RectRB->SetPosition(position);
    }
    StartRoutine(Fit());
}

void SiderListRange::ReadTemplate(engine::TemplateReader& reader, SiderListRange& range)
{
    for (int i = 0; i < 6; ++i) {
        reader(kFields[i], range.m_Paths[i]);
    }
}
