#pragma once
// ConvertStoreBar: the exchange store's gain bar. A gain hides the bar, writes "+N" on it, slides it out
// half a second later and back in after a second; a screen that holds the bar plays it, and may copy the
// gain effect over the text's "centre".

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class GameObject;
class Label;
class RectTransform;
} // namespace engine

class ConvertStoreBar : public engine::Component {
public:
    ConvertStoreBar() = default;
    ConvertStoreBar(const ConvertStoreBar& other) : engine::Component(other) {}

    void PlayExpAni(std::int32_t exp);
    /// A copy of the effect over the text's "centre" that grows to full size in 2 s, then goes.
    void PlayAddEffect();

    engine::Ref<engine::RectTransform> barRt;
    engine::Ref<engine::Label> barText;
    engine::Ref<engine::GameObject> _addEffect;

protected:
    void Awake() override;
};
