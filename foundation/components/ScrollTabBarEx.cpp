/*
 * Shows a position in a list of pages with a limited row of dots. InitTabBar lights the first dot,
 * so the dots must be bound by then, through Awake or SetDots. Each scroll step moves currentIndex
 * and recomputes lightIndex. If the lit dot stays the same in a long list, the panel slides by
 * moveDelta instead and then returns to the rest position that Start recorded.
 */
#include "foundation/components/ScrollTabBarEx.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/TemplateFields.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Toggle.h"

namespace {

constexpr float kSlideSeconds = 0.3f;

} // namespace

void ScrollTabBarEx::Awake()
{
    m_Runtime.dots.clear();
    for (const std::string& path : m_DotPaths) {
        m_Runtime.dots.push_back(engine::ResolveComponentPath<engine::Toggle>(*this, path, "dot"));
    }
}

void ScrollTabBarEx::SetDots(const std::vector<engine::Toggle*>& toggles)
{
    m_Runtime.dots.assign(toggles.begin(), toggles.end());
}

void ScrollTabBarEx::Start()
{
    if (engine::GameObject* child = GetGameObject().FindChild("panel")) {
        m_Runtime.panel = child->GetTransform();
        m_Runtime.initPos = {child->GetTransform().LocalPosition().x, child->GetTransform().LocalPosition().y};
    }
    if (DebugModel) {
        InitTabBar(20, 0);
    }
}

void ScrollTabBarEx::InitTabBar(int count, int index)
{
    totalCount = count;
    currentIndex = index;
    // Up to 7 pages get one dot each; from 8 pages on, all the dots show and stand for a moving
    // window.
    m_Runtime.isNormal = count < 8;
    for (std::size_t i = 0; i < m_Runtime.dots.size(); ++i) {
        if (engine::Toggle* dot = m_Runtime.dots[i].Get()) {
            dot->GetGameObject().SetActive(count > 7 || static_cast<int>(i) < count);
        }
    }
    // The old dot must go off before ComputeLightIndex overwrites lightIndex.
    SetDot(lightIndex, false);
    ComputeLightIndex();
    SetDot(lightIndex, true);
}

void ScrollTabBarEx::ComputeLightIndex()
{
    if (m_Runtime.isNormal) {
        lightIndex = currentIndex;
    } else {
        // With 7 dots and 20 pages, half is 3: pages 0 and 1 light dots 1 and 2, pages 2 to 16
        // light dot 3, and pages 17 to 19 light dots 3 to 5. The outermost dots stay unlit, a hint
        // that the row goes on.
        const int half = static_cast<int>(m_Runtime.dots.size()) / 2;
        const int c = currentIndex;
        if (c + 1 <= half - 1) {
            lightIndex = c + 1;
        } else if (c >= totalCount - half) {
            lightIndex = c + 2 * half - totalCount;
        } else {
            lightIndex = half;
        }
    }
    engine::Log::Info("LightIndex: " + std::to_string(lightIndex));
}

void ScrollTabBarEx::SetDot(int index, bool on)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Runtime.dots.size()) {
        return;
    }
    if (engine::Toggle* dot = m_Runtime.dots[static_cast<std::size_t>(index)].Get()) {
        dot->SetIsOn(on);
    }
}

void ScrollTabBarEx::ScrollLeft()
{
    if (currentIndex <= 0) {
        return;
    }
    const int before = lightIndex;
    --currentIndex;
    ComputeLightIndex();
    // Ends a running slide before a new one is stored, since the kill callback puts the panel back
    // and resets m_Runtime.tween.
    StopSlide();
    if (m_Runtime.isNormal || lightIndex != before) {
        SetDot(lightIndex, true);
    } else {
        // The target is measured from the rest position, not the current one, so quick repeated
        // steps do not add up to a drift.
        Slide(m_Runtime.initPos.x + moveDelta);
    }
}

void ScrollTabBarEx::ScrollRight()
{
    if (currentIndex >= totalCount - 1) {
        return;
    }
    const int before = lightIndex;
    ++currentIndex;
    ComputeLightIndex();
    StopSlide();
    if (m_Runtime.isNormal || lightIndex != before) {
        SetDot(lightIndex, true);
    } else {
        // Stepping right slides the panel left, the opposite of ScrollLeft.
        Slide(m_Runtime.initPos.x - moveDelta);
    }
}

void ScrollTabBarEx::StopSlide() { m_Runtime.tween.Kill(); }

void ScrollTabBarEx::Slide(float toX)
{
    engine::Transform* moving = m_Runtime.panel.Get();
    if (moving == nullptr) {
        return;
    }
    // The tween may end after the bar is gone, so its callback holds a Ref and tests it.
    const engine::Ref<ScrollTabBarEx> self(this);
    // Whether the slide completes or is stopped, the panel goes back where it started.
    m_Runtime.tween = engine::Tweens::LocalMoveX(*moving, toX, kSlideSeconds).OnKill([self] {
        if (self) {
            self->PutPanelBack();
        }
    });
}

void ScrollTabBarEx::PutPanelBack()
{
    if (engine::Transform* moving = m_Runtime.panel.Get()) {
        moving->SetLocalPosition({m_Runtime.initPos.x, m_Runtime.initPos.y, 0.0f});
    }
    m_Runtime.tween.Reset();
}

void ScrollTabBarEx::ReadTemplate(engine::TemplateReader& reader, ScrollTabBarEx& bar)
{
    reader("dots", bar.m_DotPaths)("moveDelta", bar.moveDelta)("DebugModel", bar.DebugModel);
}
