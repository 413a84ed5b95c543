#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace engine {
class Mesh;
class MeshFilter;
class MeshRenderer;
class SceneTextLabel;
class TemplateReader;
class Transform;
} // namespace engine

// What a template sets on a CaveView (see ReadTemplate): the editing tools' nine-slice borders.
struct CaveViewFields {
    float _debugBorderX = 0;
    float _debugBorderY = 0;

    bool operator==(const CaveViewFields&) const = default;
};

// The cave a view stands for and the parts it binds and remaps; a copy starts without them.
struct CaveViewRuntime {
    static constexpr float ModelUnitScale = 0.52f;

    std::int32_t _caveId = 0;
    std::int32_t _colorId = 0;
    engine::Ref<engine::MeshRenderer> _bodyRenderer;
    engine::Ref<engine::SceneTextLabel> _countText;
    engine::Ref<engine::Transform> _model;
    engine::Vector3 _modelBaseScale{ModelUnitScale, ModelUnitScale, ModelUnitScale};
    engine::Ref<engine::Transform> _pixelOut;
    engine::Vector3 _pixelOutBaseScale{1, 1, 1};
    engine::Ref<engine::MeshRenderer> _pixelOutRenderer;
    engine::Ref<engine::MeshFilter> _meshFilter;
    std::shared_ptr<engine::Mesh> _sourceMesh;
    std::int32_t _wCells = 1;
    std::int32_t _hCells = 1;
    engine::Ref<engine::Transform> _outPos;
};

// A cave: a body stretched over its rectangle by the nine-slice remap and tinted in the colour it pushes
// out next, an outlet on its upper half that cells leave from, and the stock left on its lower half.
class CaveView : public engine::Component, private CaveViewFields, private engine::RuntimeOnly<CaveViewRuntime> {
public:
    using Fields = CaveViewFields;
    static constexpr float ModelUnitScale = CaveViewRuntime::ModelUnitScale;
    static constexpr float ThicknessFactor = 2.0f;
    static constexpr float NumberOffsetZ = -0.57f;

    CaveView() = default;
    CaveView(const CaveView& other) = default;

    // The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    std::int32_t CaveId() const { return _caveId; }
    std::int32_t ColorId() const { return _colorId; }

    void Init(std::int32_t caveId, std::int32_t colorId, std::int32_t count, const engine::Vector3& centre,
              std::int32_t wCells, std::int32_t hCells);
    void RebuildMesh();
    void PlayPushPulse();
    void SetCount(std::int32_t count);
    void SetSkin(std::int32_t colorId);
    void PlayDisappear();
    // For the editing tools: remaps again from scratch.
    void ContextRebuildMesh();

    // Where pushed cells start: the outlet's anchor, else the cave itself.
    engine::Vector3 OutPos() const;
    static float HalfRegionCenterY(std::int32_t hCells) { return static_cast<float>(hCells) * 0.52f * 0.25f; }
    static float OutScaleFactor(std::int32_t wCells, std::int32_t hCells);

    engine::Transform* Model() const { return _model.Get(); }
    engine::Transform* PixelOut() const { return _pixelOut.Get(); }
    const engine::Vector3& ModelBaseScale() const { return _modelBaseScale; }
    const engine::Vector3& PixelOutBaseScale() const { return _pixelOutBaseScale; }
    engine::SceneTextLabel* CountText() const { return _countText.Get(); }

    static void ReadTemplate(engine::TemplateReader& reader, CaveView& view);

protected:
    void OnDestroy() override;

private:
    static void PunchPart(engine::Transform* part, const engine::Vector3& baseScale);
};
