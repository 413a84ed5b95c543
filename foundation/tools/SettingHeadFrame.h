#pragma once
// SettingHeadFrame: holds the animated head frame of the settings screens, for the screens that find it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class SkeletonGraphic;
class TemplateReader;
} // namespace engine

/// The animated frame's holder; no behaviour.
class SettingHeadFrame : public engine::Component {
public:
    SettingHeadFrame() = default;
    SettingHeadFrame(const SettingHeadFrame& other) : engine::Component(other), m_Path(other.m_Path) {}

    engine::Ref<engine::SkeletonGraphic> sk;

    /// Template field: "sk", the path of the skeleton's object below this one ("." for this object).
    static void ReadTemplate(engine::TemplateReader& reader, SettingHeadFrame& holder);

protected:
    void Awake() override;

private:
    std::string m_Path;
};
