#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
class SceneTextLabel;
class TemplateReader;
} // namespace engine

// What a template sets on an AntBoxIceView (see ReadTemplate): paths from the shell.
struct AntBoxIceViewFields {
    std::string _breakEffectPath;
    std::string _boxVisualPath;

    bool operator==(const AntBoxIceViewFields&) const = default;
};

// The thaw and who hears of it; a copy starts frozen, without listeners.
struct AntBoxIceViewRuntime {
    bool _isUnfrozen = false;
    std::vector<std::function<void()>> _onUnfrozen;
    engine::Ref<engine::SceneTextLabel> _countText;
};

// The ice shell of a frozen box: its body, the number of boxes still to be taken before the thaw, and
// the burst at the thaw, after which the shell hides itself.
class AntBoxIceView : public engine::Component,
                      private AntBoxIceViewFields,
                      private engine::RuntimeOnly<AntBoxIceViewRuntime> {
public:
    using Fields = AntBoxIceViewFields;
    AntBoxIceView() = default;
    AntBoxIceView(const AntBoxIceView& other) = default;

    // The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void Setup(std::int32_t frozenRemaining);
    void UpdateCount(std::int32_t remaining);
    void SetCountText(std::int32_t remaining);
    void EnsureCountText();

    bool IsUnfrozen() const { return _isUnfrozen; }
    // Raised once, at the thaw (not when the burst has run out).
    void SubscribeUnfrozen(std::function<void()> handler) { _onUnfrozen.push_back(std::move(handler)); }
    engine::SceneTextLabel* CountText() const { return _countText.Get(); }
    engine::GameObject* BoxVisual() const;

    static void ReadTemplate(engine::TemplateReader& reader, AntBoxIceView& view);

private:
    engine::ParticleSystem* BreakEffect() const;
    void HideRootWhenEffectDone(float delay);
};
