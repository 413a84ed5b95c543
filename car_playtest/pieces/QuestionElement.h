#pragma once
// QuestionElement: a box that hides a car's look. It opens on the first parking after which the
// board's live path test lets its car leave.

#include "car_playtest/pieces/ElementItemBase.h"
#include "engine/core/ComponentFields.h"

#include <string>

namespace engine {
class ParticleSystem;
class TemplateReader;
} // namespace engine

/// What a template sets on a QuestionElement (see ReadTemplate).
struct QuestionElementFields {
    std::string m_WoodBoxPath;
    std::string m_ParticlePath;

    bool operator==(const QuestionElementFields&) const = default;
};

/// What a QuestionElement binds and tracks while it runs; a copy starts without it.
struct QuestionElementRuntime {
    engine::Ref<engine::GameObject> woodBox;
    /// Kept from the template; nothing plays it.
    engine::Ref<engine::ParticleSystem> particle;
};

class QuestionElement : public ElementItemBase,
                        private QuestionElementFields,
                        public engine::RuntimeOnly<QuestionElementRuntime> {
public:
    QuestionElement() = default;
    using Fields = QuestionElementFields;
    QuestionElement(const QuestionElement& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void UpdateItemWhenBlockOnSlot(BlockItemBase& removedBlock) override;

    /// Template fields: woodBox and particle (paths below the element).
    static void ReadTemplate(engine::TemplateReader& reader, QuestionElement& element);

protected:
    void Awake() override;
};
