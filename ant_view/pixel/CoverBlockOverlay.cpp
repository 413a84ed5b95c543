/*
 * Puts a cover object over the rectangle of each usable block record and keeps it in a map by
 * block id, which the other methods look up. SpawnRecords places the covers and hides the cubes
 * beneath; Break removes one, shows its cubes again and then any big block that no cover still
 * touches. What lies at a cell, and what the model says about it, comes in through callbacks that
 * are tested before each use, so an owner may leave some empty. SyncHp passes over suppressed ids,
 * and UnsuppressHp brings a number up to date when its id is released.
 */
#include "ant_view/pixel/CoverBlockOverlay.h"

#include "ant_logic/pixel/CellRect.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/infrastructure/OneShotEffect.h"
#include "ant_view/pixel/AntBigBlockView.h"
#include "ant_view/pixel/AntPixelCoverView.h"
#include "ant_view/pixel/PixelPointView.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/resources/Templates.h"

namespace {

// What a cover needs to know of its block: the cells, the world centre and the size in cells. It
// is filled only when TryBuildGeometry returns true.
struct CoverGeometry {
    std::vector<GridPos> covered;
    engine::Vector3 centre;
    std::int32_t cols = 0;
    std::int32_t rows = 0;
};

bool TryBuildGeometry(const CoordMapper& mapper, const PixelRefList& pixels, CoverGeometry& geometry)
{
    const CellRect rect = CellRect::FromPixels(pixels);
    if (rect.Rows() <= 0 || rect.Cols() <= 0) {
        return false;
    }
    geometry.covered = rect.ToGridPosArray();
    // GridPos takes the column first and the row second. The centre is the mean of the two corner
    // cells, so with evenly spaced cells columns 2 to 5 are centred halfway between columns 3 and
    // 4.
    const engine::Vector3 low = mapper.GridToWorld(GridPos(rect.MinC, rect.MinR));
    const engine::Vector3 high = mapper.GridToWorld(GridPos(rect.MaxC, rect.MaxR));
    geometry.centre = (low + high) * 0.5f;
    geometry.cols = rect.Cols();
    geometry.rows = rect.Rows();
    return true;
}

engine::GameObject* ParentObject(engine::Transform* parent)
{
    return parent != nullptr ? &parent->GetGameObject() : nullptr;
}

} // namespace

CoverBlockOverlay::CoverBlockOverlay(const CoordMapper* mapper, engine::Transform* parent, std::string blockTemplate,
                                     std::string breakParticleTemplate, std::string hammerEffectTemplate,
                                     std::function<PixelPointView*(GridPos)> pixelAt,
                                     std::function<void(PixelPointView&)> hideUnder,
                                     std::function<void(PixelPointView&)> revealFrom,
                                     std::function<AntBigBlockView*(GridPos)> bigBlockAt)
    : _mapper(mapper),
      _parent(parent),
      _blockTemplate(std::move(blockTemplate)),
      _breakParticleTemplate(std::move(breakParticleTemplate)),
      _hammerEffectTemplate(std::move(hammerEffectTemplate)),
      _pixelAt(std::move(pixelAt)),
      _hideUnder(std::move(hideUnder)),
      _revealFrom(std::move(revealFrom)),
      _bigBlockAt(std::move(bigBlockAt))
{}

// Until this is called AnyCellCovered answers false, SyncHp does nothing and UnsuppressHp only
// drops its mark.
void CoverBlockOverlay::SetQueries(std::function<bool(int, int)> isCoveredAt, std::function<int(int)> hpAt)
{
    _isCoveredAt = std::move(isCoveredAt);
    _hpAt = std::move(hpAt);
}

void CoverBlockOverlay::Spawn(const RecordList<IceBlockConfig>& blocks) { SpawnRecords<AntPixelIceView>(blocks); }

void CoverBlockOverlay::Spawn(const RecordList<WoodenBlockConfig>& blocks) { SpawnRecords<AntPixelWoodenView>(blocks); }

// Ice and wood share this body: the record gives the id, the hit points and the pixels, and View
// is the component put on the spawned object. A record that is empty, has no area or fails to
// spawn is skipped without stopping the rest.
template <typename View, typename Record>
void CoverBlockOverlay::SpawnRecords(const RecordList<Record>& blocks)
{
    if (!blocks || blocks->empty() || _mapper == nullptr || _blockTemplate.empty()) {
        return;
    }
    // Twice the cell size, the same factor PixelPointView::Init gives its cubes, so a CellSize of
    // 0.25 gives 0.5.
    const float cellScale = 2.0f * _mapper->CellSize;
    for (const std::optional<Record>& record : *blocks) {
        if (!record) {
            continue;
        }
        CoverGeometry geometry;
        if (!TryBuildGeometry(*_mapper, record->coveredPixels, geometry)) {
            continue;
        }
        engine::GameObject* object =
            engine::Instantiate(_blockTemplate, geometry.centre, engine::Quaternion::Identity(), ParentObject(_parent));
        if (object == nullptr) {
            continue;
        }
        View& view = object->GetOrAddComponent<View>();
        view.Init(record->id, record->hp, geometry.covered, geometry.centre, geometry.cols, geometry.rows, cellScale);
        _blocks[record->id] = engine::Ref<AntPixelCoverView>(&view);
        for (const GridPos& cell : geometry.covered) {
            // A cell without a cube is passed over.
            if (PixelPointView* cube = _pixelAt ? _pixelAt(cell) : nullptr; cube != nullptr && _hideUnder) {
                _hideUnder(*cube);
            }
        }
    }
}

// Null for an unknown id and also for an entry whose Ref has gone empty.
AntPixelCoverView* CoverBlockOverlay::CoverOf(std::int32_t blockId) const
{
    const auto found = _blocks.find(blockId);
    return found != _blocks.end() ? found->second.Get() : nullptr;
}

void CoverBlockOverlay::Break(std::int32_t blockId)
{
    AntPixelCoverView* view = CoverOf(blockId);
    if (view == nullptr) {
        return;
    }
    view->HideNumber();
    const engine::Vector3 at = view->GetTransform().Position();
    // Copied out of the view, because the loop below still needs the cells after the cover has
    // been destroyed.
    const std::vector<GridPos> covered = view->CoveredCells();
    if (!_breakParticleTemplate.empty()) {
        // The burst hangs under the overlay's parent and not under the cover, so it outlives the
        // cover.
        OneShotEffect::Play(_breakParticleTemplate, at, ParentObject(_parent));
    }
    // Erased before the destroy, so that CoverOf and SyncHp stop finding this cover at once.
    _blocks.erase(blockId);
    _hpSuppressed.erase(blockId);
    engine::Destroy(view->GetGameObject());
    for (const GridPos& cell : covered) {
        if (PixelPointView* cube = _pixelAt ? _pixelAt(cell) : nullptr; cube != nullptr && _revealFrom) {
            _revealFrom(*cube);
        }
        // The model has already removed this cover: a block shows again once no other cover lies on it.
        AntBigBlockView* block = _bigBlockAt ? _bigBlockAt(cell) : nullptr;
        // For a big block that lies under two covers, breaking the first leaves it hidden and
        // breaking the second shows it.
        if (block != nullptr && block->IsCoverHidden() && !AnyCellCovered(block->Cells())) {
            block->RevealFromCover();
        }
    }
}

bool CoverBlockOverlay::AnyCellCovered(const std::vector<GridPos>& cells) const
{
    if (!_isCoveredAt) {
        return false;
    }
    for (const GridPos& cell : cells) {
        // The query takes the row first: a cell with X 3 and Y 1 is asked for as (1, 3).
        if (_isCoveredAt(cell.Y, cell.X)) {
            return true;
        }
    }
    return false;
}

// Negative ids count as no block and play nothing.
void CoverBlockOverlay::PlayHitEffect(std::int32_t blockId)
{
    AntPixelCoverView* view = blockId >= 0 ? CoverOf(blockId) : nullptr;
    if (view == nullptr || _hammerEffectTemplate.empty()) {
        return;
    }
    engine::GameObject* effect = engine::Instantiate(_hammerEffectTemplate, view->GetTransform().Position(),
                                                     engine::Quaternion::Identity(), ParentObject(_parent));
    if (effect == nullptr) {
        return;
    }
    if (auto* system = effect->GetComponentInChildren<engine::ParticleSystem>()) {
        system->Play(true);
        // Lasts as long as the system emits, plus the longest particle life, plus half a second:
        // 1.0 and 0.8 give 2.3 seconds. An effect without a particle system gets a flat 2 seconds.
        engine::Destroy(*effect, system->Duration() + system->StartLifetimeMax() + 0.5f);
    } else {
        engine::Destroy(*effect, 2.0f);
    }
}

// On failure centre is overwritten with zero, so the return value has to be checked before using
// it.
bool CoverBlockOverlay::TryGetCenter(std::int32_t blockId, engine::Vector3& centre) const
{
    if (const AntPixelCoverView* view = CoverOf(blockId)) {
        centre = view->GetTransform().Position();
        return true;
    }
    centre = engine::Vector3(0, 0, 0);
    return false;
}

// Ids without a live cover are not recorded, so the set gains no marks for blocks that are already
// gone.
void CoverBlockOverlay::SuppressHp(std::int32_t blockId)
{
    if (CoverOf(blockId) != nullptr) {
        _hpSuppressed.insert(blockId);
    }
}

void CoverBlockOverlay::UnsuppressHp(std::int32_t blockId)
{
    // Erase returns how many ids it removed; zero means the block was not suppressed and its
    // number needs no catching up.
    if (_hpSuppressed.erase(blockId) == 0) {
        return;
    }
    if (AntPixelCoverView* view = CoverOf(blockId); view != nullptr && _hpAt) {
        view->SyncHp(_hpAt(blockId));
    }
}

void CoverBlockOverlay::SyncHp()
{
    if (!_hpAt || _blocks.empty()) {
        return;
    }
    for (const auto& [id, view] : _blocks) {
        if (view && !_hpSuppressed.contains(id)) {
            view->SyncHp(_hpAt(id));
        }
    }
}

// Unlike Break, this plays no burst and reveals nothing underneath.
void CoverBlockOverlay::Cleanup()
{
    for (const auto& [id, view] : _blocks) {
        if (view) {
            engine::Destroy(view->GetGameObject());
        }
    }
    _blocks.clear();
    _hpSuppressed.clear();
}
