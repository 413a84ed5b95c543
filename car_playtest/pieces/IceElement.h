#pragma once
// IceElement: four layers of ice over a car that cannot be tapped until they have melted, one layer per
// parking of another car while the car is free. The ice over a free car ("IceCar") and over a blocked
// one ("IcePlombyBase") each lose one of their first four parts per melt.

#include "car_playtest/pieces/ElementItemBase.h"
#include "engine/core/ComponentFields.h"

#include <string>
#include <vector>

namespace engine {
class ParticleSystem;
class SceneTextLabel;
class TemplateReader;
} // namespace engine

/// What a template sets on an IceElement (see ReadTemplate).
struct IceElementFields {
    std::string m_CountTextPath;
    std::string m_ParticlePath;

    bool operator==(const IceElementFields&) const = default;
};

/// What an IceElement binds and tracks while it runs; a copy starts without it.
struct IceElementRuntime {
    engine::Ref<engine::SceneTextLabel> iceCountText;
    engine::Ref<engine::ParticleSystem> particle;
    engine::Ref<engine::GameObject> iceCar;
    std::vector<engine::Ref<engine::GameObject>> iceParts;
    engine::Ref<engine::GameObject> iceBase;
    std::vector<engine::Ref<engine::GameObject>> iceBaseParts;
};

class IceElement : public ElementItemBase, private IceElementFields, public engine::RuntimeOnly<IceElementRuntime> {
public:
    IceElement() = default;
    using Fields = IceElementFields;
    IceElement(const IceElement& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void InitItem(BlockElementInfo* elementInfo, BlockItemBase& block) override;
    void UpdateItemWhenBlockOnSlot(BlockItemBase& removedBlock) override;
    void UpdateItemWhenBlockStateChanged() override;
    bool Clickable() const override { return CarRules::ElementClickable(*this); }

    /// Template fields: iceCountText and particle (paths below the element).
    static void ReadTemplate(engine::TemplateReader& reader, IceElement& element);

protected:
    void Awake() override;

private:
    void ShowCover();
};
