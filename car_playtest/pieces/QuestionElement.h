#pragma once
// QuestionElement: a box that hides a car's look. It opens on the first parking after which the
// board's live path test lets its car leave.

#include "car_playtest/pieces/ElementItemBase.h"

#include <string>

namespace engine {
class ParticleSystem;
class TemplateReader;
} // namespace engine

class QuestionElement : public ElementItemBase {
public:
    QuestionElement() = default;
    QuestionElement(const QuestionElement& other)
        : ElementItemBase(other), m_WoodBoxPath(other.m_WoodBoxPath), m_ParticlePath(other.m_ParticlePath)
    {}

    engine::Ref<engine::GameObject> woodBox;
    /// Kept from the template; nothing plays it.
    engine::Ref<engine::ParticleSystem> particle;

    void UpdateItemWhenBlockOnSlot(BlockItemBase& removedBlock) override;

    /// Template fields: woodBox and particle (paths below the element).
    static void ReadTemplate(engine::TemplateReader& reader, QuestionElement& element);

protected:
    void Awake() override;

private:
    std::string m_WoodBoxPath;
    std::string m_ParticlePath;
};
