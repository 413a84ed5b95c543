#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class TemplateReader;
} // namespace engine

// A question mark standing over a hidden cell or box: it bursts once, vanishes and tells its host to show
// its colour again. It is never shown a second time.
class QuestionMarkView : public engine::Component {
public:
    QuestionMarkView() = default;
    QuestionMarkView(const QuestionMarkView& other)
        : engine::Component(other), _particleTemplate(other._particleTemplate)
    {}

    bool IsRevealed() const { return _isRevealed; }
    // Called once, when the mark is revealed.
    void SubscribeRevealed(std::function<void()> handler) { _onRevealed.push_back(std::move(handler)); }
    void SwitchToRevealed();

    const std::string& ParticleTemplate() const { return _particleTemplate; }
    static void ReadTemplate(engine::TemplateReader& reader, QuestionMarkView& view);

protected:
    // A step of the reveal before the burst (the box's mark stops its tweens).
    virtual void BeforeReveal() {}

private:
    std::string _particleTemplate;
    bool _isRevealed = false;
    std::vector<std::function<void()>> _onRevealed;
};

// The question mark of a hidden picture cell.
class ElementQuestionPixelView : public QuestionMarkView {};
