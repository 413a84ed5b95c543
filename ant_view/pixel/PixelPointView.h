#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

// One cube of the picture: drawn in its colour's shared material, or its highlight material while the
// vacuum aims at that colour; its body hides under a question mark and the whole cube under a cover.
class PixelPointView : public engine::Component {
public:
    PixelPointView() = default;
    PixelPointView(const PixelPointView& other) : engine::Component(other) {}

    std::int32_t ColorId() const { return _colorId; }
    void SetColorId(std::int32_t colorId) { _colorId = colorId; }

    // material, when given, is the colour's material already looked up (a picture's cubes share it).
    void Init(std::int32_t colorId, const engine::Vector3& worldPos, float cellSize,
              std::shared_ptr<engine::Material> material = nullptr);
    // The colour's material, or null when it does not load.
    static std::shared_ptr<engine::Material> ColorMaterial(std::int32_t colorId);
    void SetHighlighted(bool on);
    bool IsHighlighted() const { return _highlighted; }
    void Hide();
    void SetupQuestionMark();
    void RevealColor();
    // Before the cube goes back to the pool: a question mark a hidden cell put on it goes and its body
    // shows again, so that the cube's next cell does not inherit them.
    void ClearQuestionMark();
    void HideByIce() { HideCovered(); }
    void HideByWooden() { HideCovered(); }
    void RevealFromIce() { RevealCovered(); }
    void RevealFromWooden() { RevealCovered(); }

    engine::MeshRenderer* Renderer() const { return _renderer.Get(); }

private:
    void HideCovered();
    void RevealCovered();

    engine::Ref<engine::MeshRenderer> _renderer;
    std::shared_ptr<engine::Material> _originalMat;
    std::shared_ptr<engine::Material> _selectedMat;
    bool _highlighted = false;
    float _normalScale = 1.0f;
    std::int32_t _colorId = 0;
};
