#include "foundation/components/HomeSiderList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/TemplateFields.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {

constexpr float kCheckInterval = 0.2f;

} // namespace

HomeSiderList::HomeSiderList(const HomeSiderList& other)
    : engine::Component(other),
      m_ItemSpace(other.m_ItemSpace),
      m_AliginTop(other.m_AliginTop),
      m_ArrowTopPath(other.m_ArrowTopPath),
      m_ArrowBtmPath(other.m_ArrowBtmPath),
      m_RectTranPath(other.m_RectTranPath),
      m_ScrollRectPath(other.m_ScrollRectPath)
{}

void HomeSiderList::Awake()
{
    m_ArrowTop = engine::ResolveObjectPath(*this, m_ArrowTopPath);
    m_ArrowBtm = engine::ResolveObjectPath(*this, m_ArrowBtmPath);
    m_RectTran = engine::ResolveComponentPath<engine::RectTransform>(*this, m_RectTranPath, "list frame");
    m_ScrollRect = engine::ResolveComponentPath<engine::ScrollRect>(*this, m_ScrollRectPath, "scroll view");
    ShowArrows(false, false);
    if (m_ScrollRect) {
        m_ScrollRect->SetEnabled(false);
    }
}

void HomeSiderList::Update()
{
    mCheckDelt += engine::Time::DeltaTime();
    if (mCheckDelt >= kCheckInterval) {
        mCheckDelt -= kCheckInterval;
        Check();
    }
}

void HomeSiderList::Check()
{
    engine::ScrollRect* scroll = m_ScrollRect.Get();
    engine::RectTransform* frame = m_RectTran.Get();
    engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
    if (content == nullptr || frame == nullptr) {
        return;
    }
    float needed = m_AliginTop;
    for (engine::GameObject* child : content->GetGameObject().Children()) {
        if (!child->ActiveSelf()) {
            continue;
        }
        const engine::RectTransform* rect = engine::RectTransform::Of(*child);
        needed += (rect != nullptr ? rect->GetRect().height : 0.0f) + m_ItemSpace;
    }
    needed = needed - m_ItemSpace + 10.0f;

    if (needed <= frame->GetRect().height) {
        ShowArrows(false, false);
        scroll->SetEnabled(false);
        scroll->SetVerticalNormalizedPosition(1.0f);
        return;
    }
    scroll->SetEnabled(true);
    const float position = scroll->VerticalNormalizedPosition();
    ShowArrows(position<0.97f, position> 0.03f);
}

void HomeSiderList::ShowArrows(bool top, bool bottom)
{
    if (m_ArrowTop) {
        m_ArrowTop->SetActive(top);
    }
    if (m_ArrowBtm) {
        m_ArrowBtm->SetActive(bottom);
    }
}

void HomeSiderList::ReadTemplate(engine::TemplateReader& reader, HomeSiderList& list)
{
    reader("m_ArrowTop", list.m_ArrowTopPath)("m_ArrowBtm", list.m_ArrowBtmPath)("m_RectTran", list.m_RectTranPath);
    reader("m_ScrollRect", list.m_ScrollRectPath)("m_ItemSpace", list.m_ItemSpace)("m_AliginTop", list.m_AliginTop);
}
