#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class TemplateReader;
} // namespace engine

// What a template sets on a QuestionMarkView (see ReadTemplate).
struct QuestionMarkViewFields {
    std::string _particleTemplate;

    bool operator==(const QuestionMarkViewFields&) const = default;
};

// The reveal and who hears of it; a copy starts unrevealed, without listeners.
struct QuestionMarkViewRuntime {
    bool _isRevealed = false;
    std::vector<std::function<void()>> _onRevealed;
};

// A question mark standing over a hidden cell or box: it bursts once, vanishes and tells its host to show
// its colour again. It is never shown a second time.
class QuestionMarkView : public engine::Component,
                         private QuestionMarkViewFields,
                         private engine::RuntimeOnly<QuestionMarkViewRuntime> {
public:
    using Fields = QuestionMarkViewFields;
    QuestionMarkView() = default;
    QuestionMarkView(const QuestionMarkView& other) = default;

    // The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    bool IsRevealed() const { return _isRevealed; }
    // Called once, when the mark is revealed.
    void SubscribeRevealed(std::function<void()> handler) { _onRevealed.push_back(std::move(handler)); }
    void SwitchToRevealed();

    const std::string& ParticleTemplate() const { return _particleTemplate; }
    static void ReadTemplate(engine::TemplateReader& reader, QuestionMarkView& view);

protected:
    // A step of the reveal before the burst (the box's mark stops its tweens).
    virtual void BeforeReveal() {}
};

// The question mark of a hidden picture cell.
class ElementQuestionPixelView : public QuestionMarkView {};
