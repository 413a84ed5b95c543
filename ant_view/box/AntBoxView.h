#pragma once

#include "ant_view/box/QueueItemView.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class TextGraphic;
} // namespace engine

// A box of a column or the slot bar: its body in the colour's material, the number of ants still inside,
// and a body hidden while covers sit over it.
class AntBoxView : public QueueItemView {
public:
    AntBoxView() = default;
    AntBoxView(const AntBoxView& other) : QueueItemView(other) {}

    void Setup(std::int32_t col, std::int32_t colorId, const engine::Vector3& worldPos, std::int32_t antCount);
    // The renderer's shared materials with entry 0 replaced by baseMat (an outline entry stays).
    static void SetBaseMaterial(engine::MeshRenderer& renderer, std::shared_ptr<engine::Material> baseMat);

    void UpdateAntCount(std::int32_t n);
    void SetNumberAlpha(float a);
    void MarkInSlot(std::int32_t slotIndex) { SlotIndex = slotIndex; }
    std::int32_t ColorId() const { return _colorId; }

    void SetupQuestionMark() { AddCover(); }
    void AddCoverOverlay() { AddCover(); }
    void SetupFrozen() { AddCover(); }
    void RevealColor() { RemoveCover(); }
    void RemoveCoverOverlay() { RemoveCover(); }
    void RevealFrozen() { RemoveCover(); }
    std::int32_t CoverOverlayCount() const { return _coverOverlayCount; }
    bool IsQuestionMarkObscured() const;

    engine::TextGraphic* NumberText() const { return _numberText.Get(); }

    std::int32_t SlotIndex = -1;

private:
    void AddCover();
    void RemoveCover();
    void ApplyHostVisual();

    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<engine::TextGraphic> _numberText;
    std::int32_t _colorId = -1;
    engine::Ref<engine::GameObject> _modelChild;
    engine::Ref<engine::GameObject> _numberChild;
    std::int32_t _coverOverlayCount = 0;
};
