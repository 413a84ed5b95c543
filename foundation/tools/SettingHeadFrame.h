#pragma once
// SettingHeadFrame: holds the animated head frame of the settings screens, for the screens that find it.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class SkeletonGraphic;
class TemplateReader;
} // namespace engine

/// What a template sets on a SettingHeadFrame (see ReadTemplate).
struct SettingHeadFrameFields {
    std::string m_Path;

    bool operator==(const SettingHeadFrameFields&) const = default;
};

/// The animated frame's holder; no behaviour.
class SettingHeadFrame : public engine::Component, private SettingHeadFrameFields {
public:
    using Fields = SettingHeadFrameFields;
    SettingHeadFrame() = default;
    SettingHeadFrame(const SettingHeadFrame& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Bound in Awake; a copy starts without it.
    engine::RuntimeOnly<engine::Ref<engine::SkeletonGraphic>> sk;

    /// Template field: "sk", the path of the skeleton's object below this one ("." for this object).
    static void ReadTemplate(engine::TemplateReader& reader, SettingHeadFrame& holder);

protected:
    void Awake() override;
};
