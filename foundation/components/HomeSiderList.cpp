/*
 * Turns scrolling and two arrows on or off by whether a list's content fits its frame. Awake
 * resolves the objects and starts with all of it off; Update then runs Check about every 0.2
 * seconds, which measures the children afresh, so items may come, go or resize without telling
 * this class.
 */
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

void HomeSiderList::Awake()
{
    m_Runtime.arrowTop = engine::ResolveObjectPath(*this, m_ArrowTopPath);
    m_Runtime.arrowBtm = engine::ResolveObjectPath(*this, m_ArrowBtmPath);
    m_Runtime.rectTran = engine::ResolveComponentPath<engine::RectTransform>(*this, m_RectTranPath, "list frame");
    m_Runtime.scrollRect = engine::ResolveComponentPath<engine::ScrollRect>(*this, m_ScrollRectPath, "scroll view");
    ShowArrows(false, false);
    if (m_Runtime.scrollRect) {
        m_Runtime.scrollRect->SetEnabled(false);
    }
}

void HomeSiderList::Update()
{
    m_Runtime.checkDelt += engine::Time::DeltaTime();
    if (m_Runtime.checkDelt >= kCheckInterval) {
        // Subtracting keeps the remainder, so 0.25 seconds leaves 0.05 towards the next check. A
        // long frame still runs one check, and the rest is worked off on later frames.
        m_Runtime.checkDelt -= kCheckInterval;
        Check();
    }
}

void HomeSiderList::Check()
{
    engine::ScrollRect* scroll = m_Runtime.scrollRect.Get();
    engine::RectTransform* frame = m_Runtime.rectTran.Get();
    engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
    if (content == nullptr || frame == nullptr) {
        return;
    }
    float needed = m_AliginTop;
    for (engine::GameObject* child : content->GetGameObject().Children()) {
        // Hidden items take no room, neither height nor spacing.
        if (!child->ActiveSelf()) {
            continue;
        }
        const engine::RectTransform* rect = engine::RectTransform::Of(*child);
        needed += (rect != nullptr ? rect->GetRect().height : 0.0f) + m_ItemSpace;
    }
    // The loop adds a space after the last item too, so one is taken off, then 10 is added as a
    // margin. Top 5, spacing 10 and three items of 100 give 5 + 330 - 10 + 10 = 335: a frame of
    // 340 fits, one of 300 scrolls.
    needed = needed - m_ItemSpace + 10.0f;

    if (needed <= frame->GetRect().height) {
        ShowArrows(false, false);
        scroll->SetEnabled(false);
        // Returns to the top, so a list that shrank while scrolled does not stay offset with
        // scrolling off.
        scroll->SetVerticalNormalizedPosition(1.0f);
        return;
    }
    scroll->SetEnabled(true);
    const float position = scroll->VerticalNormalizedPosition();
    // 1 is the top and 0 the bottom. The small tolerance hides an arrow when the list rests almost
    // at that end; at 0.5 both show.
    ShowArrows(position < 0.97f, position > 0.03f);
}

void HomeSiderList::ShowArrows(bool top, bool bottom)
{
    if (m_Runtime.arrowTop) {
        m_Runtime.arrowTop->SetActive(top);
    }
    if (m_Runtime.arrowBtm) {
        m_Runtime.arrowBtm->SetActive(bottom);
    }
}

void HomeSiderList::ReadTemplate(engine::TemplateReader& reader, HomeSiderList& list)
{
    reader("m_ArrowTop", list.m_ArrowTopPath)("m_ArrowBtm", list.m_ArrowBtmPath)("m_RectTran", list.m_RectTranPath);
    reader("m_ScrollRect", list.m_ScrollRectPath)("m_ItemSpace", list.m_ItemSpace)("m_AliginTop", list.m_AliginTop);
}
