#pragma once

#include "engine/core/Component.h"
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

// The ice shell of a frozen box: its body, the number of boxes still to be taken before the thaw, and
// the burst at the thaw, after which the shell hides itself.
class AntBoxIceView : public engine::Component {
public:
    AntBoxIceView() = default;
    AntBoxIceView(const AntBoxIceView& other)
        : engine::Component(other), _breakEffectPath(other._breakEffectPath), _boxVisualPath(other._boxVisualPath)
    {}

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

    std::string _breakEffectPath;
    std::string _boxVisualPath;
    bool _isUnfrozen = false;
    std::vector<std::function<void()>> _onUnfrozen;
    engine::Ref<engine::SceneTextLabel> _countText;
};
