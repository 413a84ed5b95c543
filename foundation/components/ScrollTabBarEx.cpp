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

ScrollTabBarEx::ScrollTabBarEx(const ScrollTabBarEx& other)
    : engine::Component(other),
      moveDelta(other.moveDelta),
      DebugModel(other.DebugModel),
      m_DotPaths(other.m_DotPaths),
      totalCount(other.totalCount),
      currentIndex(other.currentIndex),
      lightIndex(other.lightIndex),
      showCount(other.showCount)
{}

void ScrollTabBarEx::Awake()
{
    dots.clear();
    for (const std::string& path : m_DotPaths) {
        dots.push_back(engine::ResolveComponentPath<engine::Toggle>(*this, path, "dot"));
    }
}

void ScrollTabBarEx::SetDots(const std::vector<engine::Toggle*>& toggles)
{
    dots.assign(toggles.begin(), toggles.end());
}

void ScrollTabBarEx::Start()
{
    if (engine::GameObject* child = GetGameObject().FindChild("panel")) {
        panel = child->GetTransform();
        initPos = {child->GetTransform().LocalPosition().x, child->GetTransform().LocalPosition().y};
    }
    if (DebugModel) {
        InitTabBar(20, 0);
    }
}

void ScrollTabBarEx::InitTabBar(int count, int index)
{
    totalCount = count;
    currentIndex = index;
    isNormal = count < 8;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        if (engine::Toggle* dot = dots[i].Get()) {
            dot->GetGameObject().SetActive(count > 7 || static_cast<int>(i) < count);
        }
    }
    SetDot(lightIndex, false);
    ComputeLightIndex();
    SetDot(lightIndex, true);
}

void ScrollTabBarEx::ComputeLightIndex()
{
    if (isNormal) {
        lightIndex = currentIndex;
    } else {
        const int half = static_cast<int>(dots.size()) / 2;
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
    if (index < 0 || static_cast<std::size_t>(index) >= dots.size()) {
        return;
    }
    if (engine::Toggle* dot = dots[static_cast<std::size_t>(index)].Get()) {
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
    StopSlide();
    if (isNormal || lightIndex != before) {
        SetDot(lightIndex, true);
    } else {
        Slide(initPos.x + moveDelta);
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
    if (isNormal || lightIndex != before) {
        SetDot(lightIndex, true);
    } else {
        Slide(initPos.x - moveDelta);
    }
}

void ScrollTabBarEx::StopSlide() { tween.Kill(); }

void ScrollTabBarEx::Slide(float toX)
{
    engine::Transform* moving = panel.Get();
    if (moving == nullptr) {
        return;
    }
    const engine::Ref<ScrollTabBarEx> self(this);
    // Whether the slide completes or is stopped, the panel goes back where it started.
    tween = engine::Tweens::LocalMoveX(*moving, toX, kSlideSeconds).OnKill([self] {
        if (self) {
            self->PutPanelBack();
        }
    });
}

void ScrollTabBarEx::PutPanelBack()
{
    if (engine::Transform* moving = panel.Get()) {
        moving->SetLocalPosition({initPos.x, initPos.y, 0.0f});
    }
    tween.Reset();
}

void ScrollTabBarEx::ReadTemplate(engine::TemplateReader& reader, ScrollTabBarEx& bar)
{
    reader("dots", bar.m_DotPaths)("moveDelta", bar.moveDelta)("DebugModel", bar.DebugModel);
}
