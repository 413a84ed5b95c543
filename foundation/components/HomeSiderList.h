#pragma once
// A vertical side list of feature buttons that scrolls, with arrows, only when its buttons no longer
// fit its frame; it checks five times a second.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class TemplateReader;
} // namespace engine

/// What a template sets on a HomeSiderList (a base, so that its settings stay public members).
struct HomeSiderListFields {
    /// Gap after each button, and space above the first.
    float m_ItemSpace = 0.0f;
    float m_AliginTop = 0.0f;
    std::string m_ArrowTopPath;
    std::string m_ArrowBtmPath;
    std::string m_RectTranPath;
    std::string m_ScrollRectPath;

    bool operator==(const HomeSiderListFields&) const = default;
};

/// The home screen's side list.
class HomeSiderList final : public engine::Component, public HomeSiderListFields {
public:
    using Fields = HomeSiderListFields;
    HomeSiderList() = default;
    HomeSiderList(const HomeSiderList& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Template fields: m_ArrowTop, m_ArrowBtm, m_RectTran, m_ScrollRect (paths), m_ItemSpace, m_AliginTop.
    static void ReadTemplate(engine::TemplateReader& reader, HomeSiderList& list);

protected:
    void Awake() override;
    void Update() override;

private:
    void Check();
    void ShowArrows(bool top, bool bottom);

    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        engine::Ref<engine::GameObject> arrowTop;
        engine::Ref<engine::GameObject> arrowBtm;
        engine::Ref<engine::RectTransform> rectTran;
        engine::Ref<engine::ScrollRect> scrollRect;
        float checkDelt = 0.0f;
    };
    engine::RuntimeOnly<Runtime> m_Runtime;
};
