#pragma once

#include "ant_logic/game/GridPos.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace MeshRemapMath {
struct DetectedAxes;
} // namespace MeshRemapMath

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class SceneTextLabel;
class TemplateReader;
class Transform;
} // namespace engine

// What a template sets on an AntBigBlockView (see ReadTemplate): the editing tools' size, borders and
// model turn.
struct AntBigBlockViewFields {
    std::int32_t _debugWidth = 1;
    std::int32_t _debugHeight = 1;
    float _debugBorderX = 0;
    float _debugBorderY = 0;
    bool _modelFlip180 = false;

    bool operator==(const AntBigBlockViewFields&) const = default;
};

// The block a view stands for, the parts it binds and what it shows; a copy starts without them.
struct AntBigBlockViewRuntime {
    engine::Ref<engine::Transform> _model;
    engine::Ref<engine::MeshFilter> _meshFilter;
    engine::Ref<engine::SceneTextLabel> _number;
    std::int32_t _blockId = 0;
    std::int32_t _colorId = 0;
    std::int32_t _displayedHp = 0;
    std::vector<GridPos> _cells;
    std::shared_ptr<engine::Mesh> _sourceMesh;
    engine::Quaternion _faceRotation = engine::Quaternion::Identity();
    std::shared_ptr<engine::Material> _originalMat;
    std::shared_ptr<engine::Material> _selectedMat;
    bool _highlighted = false;
    bool _coverHidden = false;
};

// A big block: one model stretched over its rectangle of cells by the nine-slice remap, in its colour,
// with its hit points written on it. The number only counts down, each step with a depth punch.
class AntBigBlockView : public engine::Component,
                        private AntBigBlockViewFields,
                        private engine::RuntimeOnly<AntBigBlockViewRuntime> {
public:
    using Fields = AntBigBlockViewFields;
    static constexpr float PunchAmplitude = -0.12f;
    static constexpr float PunchDuration = 0.15f;
    static constexpr int PunchVibrato = 10;
    static constexpr float PunchElasticity = 0.6f;
    static constexpr float ModelUnitScale = 0.52f;
    static constexpr float NumberOffsetZ = -0.31f;

    AntBigBlockView() = default;
    AntBigBlockView(const AntBigBlockView& other) = default;

    // The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void Init(std::int32_t blockId, std::int32_t hp, std::int32_t colorId, std::vector<GridPos> cells);
    void RebuildMesh();
    void FaceCamera(const MeshRemapMath::DetectedAxes& axes);
    void ApplyModelRotation();
    void SetHighlighted(bool on);
    void HideByCover();
    void RevealFromCover();
    void SyncHp(std::int32_t hp);
    void HideNumber();
    void KillTweens();
    // For the editing tools: remaps again from scratch.
    void ContextRebuildMesh();

    std::int32_t BlockId() const { return _blockId; }
    std::int32_t ColorId() const { return _colorId; }
    std::int32_t DisplayedHp() const { return _displayedHp; }
    const std::vector<GridPos>& Cells() const { return _cells; }
    std::int32_t RepR() const { return _cells.empty() ? -1 : _cells.front().Y; }
    std::int32_t RepC() const { return _cells.empty() ? -1 : _cells.front().X; }
    bool IsHighlighted() const { return _highlighted; }
    bool IsCoverHidden() const { return _coverHidden; }
    engine::Transform* Model() const { return _model.Get(); }
    engine::SceneTextLabel* Number() const { return _number.Get(); }

    static void ReadTemplate(engine::TemplateReader& reader, AntBigBlockView& view);

protected:
    void OnDestroy() override;
};
