#pragma once
// A vertical side list of feature buttons that scrolls, with arrows, only when its buttons no longer
// fit its frame; it checks five times a second.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class TemplateReader;
} // namespace engine

/// The home screen's side list.
class HomeSiderList final : public engine::Component {
public:
    HomeSiderList() = default;
    HomeSiderList(const HomeSiderList& other);

    /// Gap after each button, and space above the first.
    float m_ItemSpace = 0.0f;
    float m_AliginTop = 0.0f;

    /// Template fields: m_ArrowTop, m_ArrowBtm, m_RectTran, m_ScrollRect (paths), m_ItemSpace, m_AliginTop.
    static void ReadTemplate(engine::TemplateReader& reader, HomeSiderList& list);

protected:
    void Awake() override;
    void Update() override;

private:
    void Check();
    void ShowArrows(bool top, bool bottom);

    std::string m_ArrowTopPath;
    std::string m_ArrowBtmPath;
    std::string m_RectTranPath;
    std::string m_ScrollRectPath;
    engine::Ref<engine::GameObject> m_ArrowTop;
    engine::Ref<engine::GameObject> m_ArrowBtm;
    engine::Ref<engine::RectTransform> m_RectTran;
    engine::Ref<engine::ScrollRect> m_ScrollRect;
    float mCheckDelt = 0.0f;
};
