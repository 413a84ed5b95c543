/*
 * Shows a block that spans several picture cells as one stretched mesh with a hit-point number on
 * it. Init has to come first: it derives the size from the cells, binds the mesh and number parts,
 * and remaps the mesh to that size; the remapping also yields the axes that turn the model to the
 * camera. Later calls change the bound parts only: material for highlighting, active state for
 * covers, text and a punch for damage. A missing part is reported in Init and skipped afterwards.
 */
#include "ant_view/pixel/AntBigBlockView.h"

#include "ant_view/infrastructure/AntAssets.h"
#include "ant_view/infrastructure/AntColors.h"
#include "ant_view/pixel/BigBlockMeshRemapper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SceneTextLabel.h"

#include <algorithm>

// The sizes read here hold for a block initialised without cells; otherwise Init replaces them,
// while borders and flip stay as the template set them.
void AntBigBlockView::ReadTemplate(engine::TemplateReader& reader, AntBigBlockView& view)
{
    reader("debugWidth", view._debugWidth);
    reader("debugHeight", view._debugHeight);
    reader("debugBorderX", view._debugBorderX);
    reader("debugBorderY", view._debugBorderY);
    reader("modelFlip180", view._modelFlip180);
}

void AntBigBlockView::Init(std::int32_t blockId, std::int32_t hp, std::int32_t colorId, std::vector<GridPos> cells)
{
    _cells = std::move(cells);
    _blockId = blockId;
    _colorId = colorId;
    _displayedHp = hp;
    // The size is that of the cells' bounding rectangle with both ends counted: columns 3 to 5
    // give 5 - 3 + 1 = 3. Gaps inside the rectangle do not show in it.
    if (!_cells.empty()) {
        const auto [minC, maxC] = std::minmax_element(_cells.begin(), _cells.end(),
                                                      [](const GridPos& a, const GridPos& b) { return a.X < b.X; });
        const auto [minR, maxR] = std::minmax_element(_cells.begin(), _cells.end(),
                                                      [](const GridPos& a, const GridPos& b) { return a.Y < b.Y; });
        _debugWidth = maxC->X - minC->X + 1;
        _debugHeight = maxR->Y - minR->Y + 1;
    }

    engine::MeshFilter* filter = GetGameObject().GetComponentInChildren<engine::MeshFilter>(true);
    _meshFilter = engine::Ref<engine::MeshFilter>(filter);
    if (filter != nullptr) {
        _model = engine::Ref<engine::Transform>(&filter->GetTransform());
        // The template's mesh is kept before RebuildMesh replaces it on the filter, so each
        // rebuild starts from the original and not from a stretched result. A second Init on the
        // same object would take the remapped mesh as its source.
        _sourceMesh = filter->GetSharedMesh();
        _model->SetLocalPosition(engine::Vector3(0, 0, 0));
        _model->SetLocalScale(engine::Vector3(ModelUnitScale, ModelUnitScale, ModelUnitScale));
        RebuildMesh();
        if (auto* renderer = filter->GetGameObject().GetComponent<engine::MeshRenderer>()) {
            const std::string path = AntColors::PixelMaterialPath(colorId);
            _originalMat = AntAssets::LoadMaterial(path);
            if (_originalMat) {
                renderer->SetSharedMaterial(_originalMat);
            } else {
                engine::Log::Error(
                    engine::Format("[AntBigBlockView] 大块材质加载失败:Resources/{0}(colorId={1})", path, colorId));
            }
        }
    } else {
        engine::Log::Warning(
            engine::Format("[AntBigBlockView] prefab 缺 Model 子对象(MeshFilter)——blockId={0} 无 mesh 视觉", blockId));
    }

    _number = engine::Ref<engine::SceneTextLabel>(GetGameObject().GetComponentInChildren<engine::SceneTextLabel>(true));
    if (_number) {
        _number->SetText(std::to_string(hp));
        engine::Transform& transform = _number->GetTransform();
        transform.SetLocalScale(engine::Vector3(1, 1, 1));
        // The text area is half the block in each direction, so a 3 x 2 block gets 1.5 x 1.
        _number->SetSize(
            engine::Vector2(static_cast<float>(_debugWidth) * 0.5f, static_cast<float>(_debugHeight) * 0.5f));
        transform.SetLocalPosition(engine::Vector3(0, 0, NumberOffsetZ));
    } else {
        engine::Log::Warning(
            engine::Format("[AntBigBlockView] prefab 缺 Number 子节点(TMP_Text)——blockId={0} 无 hp 数字", blockId));
    }
}

// Remaps the kept source mesh to the current size and borders, then brings the collider and the
// rotation in line with it. The remapper fills in the axes, so FaceCamera has to come after it.
void AntBigBlockView::RebuildMesh()
{
    if (!_meshFilter || _sourceMesh == nullptr) {
        return;
    }
    MeshRemapMath::DetectedAxes axes;
    std::shared_ptr<engine::Mesh> mesh =
        BigBlockMeshRemapper::GetRemapped(_sourceMesh, _debugWidth, _debugHeight, axes, _debugBorderX, _debugBorderY);
    _meshFilter->SetSharedMesh(mesh);
    // The vacuum's hold-to-pick ray finds the block's colour through this collider.
    engine::GameObject& model = _meshFilter->GetGameObject();
    engine::BoxCollider& collider = model.GetOrAddComponent<engine::BoxCollider>();
    if (mesh != nullptr) {
        // The bounds are in the model's local space, as are the collider's centre and size, so the
        // collider follows the model's scale and rotation without conversion.
        collider.SetCenter(mesh->GetBounds().center);
        collider.SetSize(mesh->GetBounds().Size());
    }
    FaceCamera(axes);
}

void AntBigBlockView::FaceCamera(const MeshRemapMath::DetectedAxes& axes)
{
    // Equal width and height axes span no plane to turn towards the camera, so the model keeps the
    // rotation it has.
    if (!_model || axes.WidthAxis == axes.HeightAxis) {
        return;
    }
    _faceRotation = BigBlockMeshRemapper::FaceCameraRotation(axes);
    ApplyModelRotation();
}

void AntBigBlockView::ApplyModelRotation()
{
    if (!_model) {
        return;
    }
    // The flip stands on the left and so acts after the facing rotation, turning the already
    // facing model half round about its parent's up axis.
    _model->SetLocalRotation(
        _modelFlip180 ? engine::Quaternion::AngleAxis(180.0f, engine::Vector3::Up()) * _faceRotation : _faceRotation);
}

void AntBigBlockView::ContextRebuildMesh()
{
    // Cleared first, so that the rebuild is not answered with a mesh the remapper made earlier.
    BigBlockMeshRemapper::ClearCache();
    RebuildMesh();
}

void AntBigBlockView::SetHighlighted(bool on)
{
    if (on == _highlighted || !_model) {
        return;
    }
    auto* renderer = _model->GetGameObject().GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) {
        return;
    }
    if (on) {
        // The selected material is loaded at the first highlight and kept. When it is missing, the
        // flag stays false and the block keeps its normal look, and a later call looks for it
        // again.
        if (_selectedMat == nullptr) {
            const std::string path = AntColors::PixelMaterialPath(_colorId) + "_Selected";
            _selectedMat = AntAssets::LoadMaterial(path);
            if (_selectedMat == nullptr) {
                engine::Log::Error(engine::Format("[AntBigBlockView] 选中材质加载失败:Resources/{0}(colorId={1})——"
                                                  "大块高亮缺席,请检查 PixelPoint_{2}_Selected 是否存在",
                                                  path, _colorId, _colorId));
                return;
            }
        }
        _highlighted = true;
        renderer->SetSharedMaterial(_selectedMat);
    } else {
        _highlighted = false;
        if (_originalMat) {
            renderer->SetSharedMaterial(_originalMat);
        }
    }
}

// Switches off the model and number nodes rather than the block itself, so the block's own object
// stays active under the cover. The flag makes repeated calls harmless.
void AntBigBlockView::HideByCover()
{
    if (_coverHidden) {
        return;
    }
    _coverHidden = true;
    if (_model) {
        _model->GetGameObject().SetActive(false);
    }
    if (_number) {
        _number->GetGameObject().SetActive(false);
    }
}

void AntBigBlockView::RevealFromCover()
{
    // Without this check, a reveal on a block that was not covered would bring back a number
    // HideNumber had switched off.
    if (!_coverHidden) {
        return;
    }
    _coverHidden = false;
    if (_model) {
        _model->GetGameObject().SetActive(true);
    }
    if (_number) {
        _number->GetGameObject().SetActive(true);
    }
}

void AntBigBlockView::SyncHp(std::int32_t hp)
{
    // Only a falling value is shown, so repeated or late commands neither raise the number nor
    // punch again: with 10 displayed, 10, 12 and -1 are ignored, while 7 and 0 are taken.
    if (hp < 0 || hp >= _displayedHp) {
        return;
    }
    _displayedHp = hp;
    if (_number) {
        _number->SetText(std::to_string(hp));
    }
    const engine::Vector3 punch(0, 0, PunchAmplitude);
    // Model and number are separate transforms and get the same punch, so the number moves with
    // the block's surface. Either may be missing.
    for (engine::Transform* part : {_model.Get(), _number ? &_number->GetTransform() : nullptr}) {
        if (part == nullptr) {
            continue;
        }
        // The running punch is stopped first, so quick hits do not stack several tweens on one
        // position.
        engine::Tweens::Kill(*part);
        engine::Tweens::PunchPosition(*part, punch, PunchDuration, PunchVibrato, PunchElasticity);
    }
}

void AntBigBlockView::HideNumber()
{
    if (_number) {
        _number->GetGameObject().SetActive(false);
    }
}

void AntBigBlockView::KillTweens()
{
    if (_model) {
        engine::Tweens::Kill(*_model);
    }
    if (_number) {
        engine::Tweens::Kill(_number->GetTransform());
    }
}

// The tweens act on the transforms of the model and number, so they are stopped before those go
// away with the block.
void AntBigBlockView::OnDestroy() { KillTweens(); }
