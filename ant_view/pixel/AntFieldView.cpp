/*
 * Draws the picture of a level: a cube from the factory for each solid cell, with ice and wooden
 * covers, big blocks and caves on top. Init comes first, since it stores the mapper and factory
 * that the spawn calls need and builds the two cover overlays. Cubes are indexed twice, by cell
 * and by colour, and big blocks by id and by cell, so spawning and removing must keep both indexes
 * in step. Hit points are pulled, not pushed: Update asks the stored query functions and hands the
 * answers to the blocks and overlays. Cleanup takes the picture down and gives the cubes back to
 * the factory.
 */
#include "ant_view/pixel/AntFieldView.h"

#include "ant_logic/pixel/CellRect.h"
#include "ant_logic/pixel/PixelGrid.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/infrastructure/AntAssets.h"
#include "ant_view/infrastructure/IAntViewFactory.h"
#include "ant_view/infrastructure/OneShotEffect.h"
#include "ant_view/pixel/AntBigBlockView.h"
#include "ant_view/pixel/AntKeyClusterView.h"
#include "ant_view/pixel/CaveView.h"
#include "ant_view/pixel/CoverBlockOverlay.h"
#include "ant_view/pixel/KeyIconStagingArea.h"
#include "ant_view/pixel/PixelPointView.h"
#include "ant_view/pixel/QuestionMarkView.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <map>

namespace {

// Each path is checked with TemplateExists before it is used, so an absent resource costs its own
// visual and does not stop the rest of the picture.
constexpr const char* PickupParticlePath = "Ant/EffectsPrefab/ParticlePixel";
constexpr const char* IceTemplatePath = "SpecialElements/AntPixelIce";
constexpr const char* WoodenTemplatePath = "SpecialElements/AntPixelWooden";
constexpr const char* IceBreakPath = "Ant/EffectsPrefab/ParticleIcePixel";
constexpr const char* WoodenBreakPath = "Ant/EffectsPrefab/ParticleBoard";
constexpr const char* HammerEffectPath = "Ant/EffectsPrefab/Ef_Huammer";
constexpr const char* BigBlockTemplatePath = "SpecialElements/AntBigBox";
constexpr const char* CaveTemplatePath = "SpecialElements/AntCave";

// A template path when the template is there, else empty (the visual it draws is then left out).
std::string IfExists(const char* path) { return AntAssets::TemplateExists(path) ? std::string(path) : std::string(); }

} // namespace

AntFieldViewRuntime::AntFieldViewRuntime() = default;
AntFieldViewRuntime::~AntFieldViewRuntime() = default;

AntFieldView::AntFieldView() = default;
AntFieldView::~AntFieldView() = default;

// Keeps mapper and factory as plain pointers without owning them, so both must outlive their use
// here. Calling it again is allowed: old overlays are cleaned up before new ones take their place,
// and the pickup particle path is worked out afresh.
void AntFieldView::Init(const CoordMapper* mapper, IAntViewFactory* factory, engine::Camera* camera,
                        engine::Transform* uiHost)
{
    _mapper = mapper;
    _factory = factory;
    _camera = engine::Ref<engine::Camera>(camera);
    _pickupParticleTemplate.clear();
    if (AntAssets::TemplateExists(PickupParticlePath)) {
        _pickupParticleTemplate = PickupParticlePath;
    } else {
        engine::Log::Warning("[AntFieldView] ParticlePixel prefab 加载失败:Resources/Ant/EffectsPrefab/ParticlePixel");
    }

    // Replacing the unique_ptr below destroys the old overlay object, so what it spawned is
    // cleaned up first, while it can still be reached.
    if (_iceOverlay) {
        _iceOverlay->Cleanup();
    }
    if (_woodenOverlay) {
        _woodenOverlay->Cleanup();
    }
    // These look the cell up when they are called, not now, so the overlays find cubes and big
    // blocks that are spawned after Init. They capture this, which is sound as long as the
    // overlays stay owned by this component.
    const auto pixelAt = [this](GridPos cell) { return PixelAt(cell); };
    const auto bigBlockAt = [this](GridPos cell) { return BigBlockAt(cell); };
    _iceOverlay = std::make_unique<CoverBlockOverlay>(
        mapper, &GetTransform(), IfExists(IceTemplatePath), IfExists(IceBreakPath), std::string(), pixelAt,
        [](PixelPointView& cube) { cube.HideByIce(); }, [](PixelPointView& cube) { cube.RevealFromIce(); }, bigBlockAt);
    _woodenOverlay = std::make_unique<CoverBlockOverlay>(
        mapper, &GetTransform(), IfExists(WoodenTemplatePath), IfExists(WoodenBreakPath), IfExists(HammerEffectPath),
        pixelAt, [](PixelPointView& cube) { cube.HideByWooden(); },
        [](PixelPointView& cube) { cube.RevealFromWooden(); }, bigBlockAt);
    // Queries may have been handed over before the overlays existed. SetCoverBlockQueries stored
    // them, and passing them on here is what makes either call order work.
    _iceOverlay->SetQueries(_isCoveredAt, _iceHpAt);
    _woodenOverlay->SetQueries(_isCoveredAt, _woodenHpAt);
    InitKeys(camera, uiHost);
    // A big block template set through ReadTemplate wins; the built-in path is a fallback for an
    // empty setting.
    if (_bigBlockTemplate.empty() && AntAssets::TemplateExists(BigBlockTemplatePath)) {
        _bigBlockTemplate = BigBlockTemplatePath;
    }
}

// Stores the queries for overlays that a later Init makes and passes them to those already there.
// isCoveredAt takes row then column, the reverse of GridPos order; AllCellsCovered uses it as
// well, so it should be set before SpawnBigBlocks.
void AntFieldView::SetCoverBlockQueries(std::function<bool(int, int)> isCoveredAt, std::function<int(int)> iceHpAt,
                                        std::function<int(int)> woodenHpAt)
{
    _isCoveredAt = std::move(isCoveredAt);
    _iceHpAt = std::move(iceHpAt);
    _woodenHpAt = std::move(woodenHpAt);
    if (_iceOverlay) {
        _iceOverlay->SetQueries(_isCoveredAt, _iceHpAt);
    }
    if (_woodenOverlay) {
        _woodenOverlay->SetQueries(_isCoveredAt, _woodenHpAt);
    }
}

void AntFieldView::SpawnIceBlocks(const RecordList<IceBlockConfig>& iceBlocks)
{
    if (_iceOverlay) {
        _iceOverlay->Spawn(iceBlocks);
    }
}

void AntFieldView::SpawnWoodenBlocks(const RecordList<WoodenBlockConfig>& woodenBlocks)
{
    if (_woodenOverlay) {
        _woodenOverlay->Spawn(woodenBlocks);
    }
}

void AntFieldView::BreakIceBlock(std::int32_t blockId)
{
    if (_iceOverlay) {
        _iceOverlay->Break(blockId);
    }
}

void AntFieldView::BreakWoodenBlock(std::int32_t blockId)
{
    if (_woodenOverlay) {
        _woodenOverlay->Break(blockId);
    }
}

// Without an overlay the position is still written, as the zero vector, so a caller must go by the
// returned flag and not by the position.
bool AntFieldView::TryGetWoodenBlockCenter(std::int32_t blockId, engine::Vector3& position) const
{
    if (_woodenOverlay) {
        return _woodenOverlay->TryGetCenter(blockId, position);
    }
    position = engine::Vector3(0, 0, 0);
    return false;
}

// Holds back the block's hit point display until OnHammerLand lifts the hold for the same id. A
// caller that suppresses must therefore see to it that the landing is reported.
void AntFieldView::SuppressWoodenHp(std::int32_t blockId)
{
    if (_woodenOverlay) {
        _woodenOverlay->SuppressHp(blockId);
    }
}

// The landing lifts the hold set by SuppressWoodenHp and then plays the hit effect. OnHammerHit
// plays the same effect but leaves a hold in place.
void AntFieldView::OnHammerLand(std::int32_t blockId)
{
    if (!_woodenOverlay) {
        return;
    }
    _woodenOverlay->UnsuppressHp(blockId);
    _woodenOverlay->PlayHitEffect(blockId);
}

void AntFieldView::OnHammerHit(std::int32_t blockId)
{
    if (_woodenOverlay) {
        _woodenOverlay->PlayHitEffect(blockId);
    }
}

// Polls hit points on each update, so game logic need not notify the view of a change. Big blocks
// are asked for one by one here, while the overlays sync themselves through the queries they were
// given.
void AntFieldView::Update()
{
    if (!_bigBlocks.empty() && _bigBlockHpQuery) {
        for (const auto& [id, block] : _bigBlocks) {
            if (block) {
                // A block's hit points are read at a single cell, the first in its list, given as
                // row then column. RepR and RepC return -1 for a block without cells, but
                // SpawnBigBlocks fills the list from the block's rectangle.
                block->SyncHp(_bigBlockHpQuery(block->RepR(), block->RepC()));
            }
        }
    }
    if (_iceOverlay) {
        _iceOverlay->SyncHp();
    }
    if (_woodenOverlay) {
        _woodenOverlay->SyncHp();
    }
}

void AntFieldView::SetBigBlockHpQuery(std::function<int(int, int)> hpAt) { _bigBlockHpQuery = std::move(hpAt); }

// Walks the grid row by row and makes a cube for each solid cell outside the big blocks. Both cell
// sets may be null, meaning no such cells. A cell whose cube the factory cannot provide is skipped
// and simply has no entry in the indexes.
void AntFieldView::SpawnPixels(const PixelGrid* grid, const CellSet* hiddenPixels, const CellSet* bigBlockCells)
{
    if (_mapper == nullptr || grid == nullptr || _factory == nullptr) {
        return;
    }
    // Sized once for the whole picture, and each colour's material looked up once: a big picture
    // would otherwise rehash the cell map over and over and format a material path per cube.
    _pixels.reserve(_pixels.size() + static_cast<std::size_t>(grid->Rows()) * static_cast<std::size_t>(grid->Cols()));
    std::map<std::int32_t, std::shared_ptr<engine::Material>> materials;
    for (std::int32_t r = 0; r < grid->Rows(); ++r) {
        for (std::int32_t c = 0; c < grid->Cols(); ++c) {
            const auto& cell = grid->GetCell(r, c);
            if (cell.State != CellState::Solid) {
                continue;
            }
            // GridPos holds X, the column, before Y, the row, whereas GetCell takes the row first.
            // Row 2, column 5 is GetCell(2, 5) but GridPos(5, 2).
            const GridPos pos(c, r);
            // These cells are drawn by the big block's single model. A cube here would also take
            // precedence in HidePixel, which looks among the cubes before the blocks.
            if (bigBlockCells != nullptr && bigBlockCells->contains(pos)) {
                continue;
            }
            const engine::Vector3 world = _mapper->GridToWorld(pos);
            engine::GameObject* object = _factory->CreatePixel(world, &GetGameObject());
            if (object == nullptr) {
                continue;
            }
            PixelPointView& cube = object->GetOrAddComponent<PixelPointView>();
            auto material = materials.find(cell.Color);
            if (material == materials.end()) {
                // A material that does not load is looked for again by each cube, which reports it.
                if (std::shared_ptr<engine::Material> found = PixelPointView::ColorMaterial(cell.Color)) {
                    material = materials.emplace(cell.Color, std::move(found)).first;
                }
            }
            cube.Init(cell.Color, world, _mapper->CellSize, material != materials.end() ? material->second : nullptr);
            const engine::Ref<PixelPointView> ref(&cube);
            // The same reference goes into both indexes: _pixels for lookups by cell, _byColor for
            // highlighting a whole colour. ReleaseCube relies on this when it removes the cube
            // from both.
            _pixels[pos] = ref;
            _byColor[cell.Color].push_back(ref);
            // A hidden cell gets its mark only if a question mark template is set; without one the
            // cube is shown in its colour from the start.
            if (hiddenPixels != nullptr && !hiddenPixels->empty() && hiddenPixels->contains(pos) &&
                !_questionPixelTemplate.empty()) {
                cube.SetupQuestionMark();
                engine::GameObject* mark = engine::Instantiate(_questionPixelTemplate, object);
                if (mark != nullptr) {
                    mark->GetTransform().SetLocalPosition(engine::Vector3(0, 0, 0));
                    if (auto* question = mark->GetComponent<ElementQuestionPixelView>()) {
                        // The callback captures the Ref by value and tests it when it runs,
                        // because the loop's local reference is long gone by the time the mark is
                        // revealed.
                        question->SubscribeRevealed([ref] {
                            if (ref) {
                                ref->RevealColor();
                            }
                        });
                    }
                }
            }
        }
    }
}

// Returns null both for a cell without an entry and for an entry whose cube no longer exists, so
// callers need a single check.
PixelPointView* AntFieldView::PixelAt(GridPos cell) const
{
    const auto found = _pixels.find(cell);
    return found != _pixels.end() ? found->second.Get() : nullptr;
}

// Takes one cube out of both indexes and returns it to the factory. It uses _factory without a
// check, so callers must make sure it is set, as HidePixel and SpawnCavePixel do.
void AntFieldView::ReleaseCube(GridPos cell)
{
    const auto found = _pixels.find(cell);
    if (found == _pixels.end()) {
        return;
    }
    // Copied before the erase, which invalidates the iterator and the reference stored in it.
    const engine::Ref<PixelPointView> cube = found->second;
    _pixels.erase(found);
    if (!cube) {
        return;
    }
    // The cube's current ColorId picks the list to search, so it must still be the colour it was
    // filed under. The search is linear in the number of cubes of that colour.
    if (const auto list = _byColor.find(cube->ColorId()); list != _byColor.end()) {
        auto& cubes = list->second;
        if (const auto at = std::find(cubes.begin(), cubes.end(), cube); at != cubes.end()) {
            cubes.erase(at);
        }
    }
    // The cube is given back rather than destroyed, so its question mark state is cleared first
    // and does not follow it into its next use.
    cube->ClearQuestionMark();
    _factory->ReleasePixel(&cube->GetGameObject());
}

// A cube is released on its own, but hitting any cell of a big block removes the whole block with
// all its cells. A later call for another of those cells finds nothing and does nothing.
void AntFieldView::HidePixel(GridPos cell)
{
    if (_pixels.contains(cell)) {
        if (_factory != nullptr) {
            ReleaseCube(cell);
        }
    } else if (AntBigBlockView* block = BigBlockAt(cell)) {
        DestroyBigBlock(*block);
    }
}

// Reads position and colour from the live cube, so it has to run before HidePixel for the same
// cell; afterwards there is nothing left to play the effect from.
void AntFieldView::OnPixelPickedUp(GridPos cell)
{
    if (PixelPointView* cube = PixelAt(cell)) {
        PlayPickupParticle(cube->GetTransform().Position(), cube->ColorId());
    }
}

void AntFieldView::PlayPickupParticle(const engine::Vector3& position, std::int32_t color)
{
    if (_pickupParticleTemplate.empty()) {
        return;
    }
    engine::GameObject* effect =
        engine::Instantiate(_pickupParticleTemplate, position, engine::Quaternion::Identity(), &GetGameObject());
    if (effect == nullptr) {
        return;
    }
    // Tinted before it is started, so the particles carry the colour from the first one.
    OneShotEffect::Tint(*effect, color);
    OneShotEffect::PlayInstance(*effect);
}

void AntFieldView::RevealPixel(GridPos cell, std::int32_t /*color*/)
{
    // The cube already has its colour from the spawn; the mark's reveal shows its body again.
    PixelPointView* cube = PixelAt(cell);
    if (cube == nullptr) {
        return;
    }
    auto* question = cube->GetGameObject().GetComponentInChildren<ElementQuestionPixelView>(true);
    // The check makes a second reveal of the same cell harmless: the switch runs once per mark.
    if (question != nullptr && !question->IsRevealed()) {
        question->SwitchToRevealed();
    }
}

// Cubes come straight from the colour index, while big blocks are not indexed by colour and are
// scanned one by one. A colour without cubes can still light up a block.
void AntFieldView::SetColorHighlight(std::int32_t color, bool on)
{
    if (const auto list = _byColor.find(color); list != _byColor.end()) {
        for (const engine::Ref<PixelPointView>& cube : list->second) {
            if (cube) {
                cube->SetHighlighted(on);
            }
        }
    }
    for (const auto& [id, block] : _bigBlocks) {
        if (block && block->ColorId() == color) {
            block->SetHighlighted(on);
        }
    }
}

// Hands out plain pointers into the live picture. They should be used at once and not kept, since
// releasing a cube does not update a list returned earlier.
std::vector<PixelPointView*> AntFieldView::GetPixelsOfColor(std::int32_t color) const
{
    std::vector<PixelPointView*> cubes;
    if (const auto list = _byColor.find(color); list != _byColor.end()) {
        for (const engine::Ref<PixelPointView>& cube : list->second) {
            if (cube) {
                cubes.push_back(cube.Get());
            }
        }
    }
    return cubes;
}

void AntFieldView::ClearAllHighlights()
{
    for (const auto& [cell, cube] : _pixels) {
        if (cube) {
            cube->SetHighlighted(false);
        }
    }
}

// Views with their own objects are torn down first and the cubes last. Big blocks and caves are
// destroyed, whereas cubes go back to the factory for reuse.
void AntFieldView::Cleanup()
{
    CleanupKeys();
    if (_iceOverlay) {
        _iceOverlay->Cleanup();
    }
    if (_woodenOverlay) {
        _woodenOverlay->Cleanup();
    }
    for (const auto& [id, block] : _bigBlocks) {
        if (!block) {
            continue;
        }
        // Tweens are stopped before the object goes, so none is left driving a block that is being
        // destroyed.
        block->KillTweens();
        engine::Destroy(block->GetGameObject());
    }
    _bigBlocks.clear();
    _bigBlockByCell.clear();
    for (const auto& [id, cave] : _caveViews) {
        if (cave) {
            engine::Destroy(cave->GetGameObject());
        }
    }
    _caveViews.clear();
    if (_factory == nullptr) {
        _pixels.clear();
        return;
    }
    for (const auto& [cell, cube] : _pixels) {
        if (!cube) {
            continue;
        }
        // A cube may still be in the jump started by SpawnCavePixel. Without the kill, that tween
        // would keep moving it after the factory has taken it back.
        engine::Tweens::Kill(cube->GetTransform());
        cube->ClearQuestionMark();
        _factory->ReleasePixel(&cube->GetGameObject());
    }
    _pixels.clear();
    _byColor.clear();
}

// The strings are the keys looked up in the template data, so renaming one breaks existing
// templates. Big blocks and caves have a built-in path to fall back on when left empty; question
// marks have none and are left out.
void AntFieldView::ReadTemplate(engine::TemplateReader& reader, AntFieldView& view)
{
    reader("questionPixelTemplate", view._questionPixelTemplate);
    reader("bigBlockTemplate", view._bigBlockTemplate);
    reader("caveTemplate", view._caveTemplate);
}

// ----- big blocks -----

AntBigBlockView* AntFieldView::BigBlock(std::int32_t blockId) const
{
    const auto found = _bigBlocks.find(blockId);
    return found != _bigBlocks.end() ? found->second.Get() : nullptr;
}

AntBigBlockView* AntFieldView::BigBlockAt(GridPos cell) const
{
    const auto found = _bigBlockByCell.find(cell);
    return found != _bigBlockByCell.end() ? found->second.Get() : nullptr;
}

bool AntFieldView::AllCellsCovered(const std::vector<GridPos>& cells) const
{
    // The empty case needs its own answer because all_of is true for an empty range, which would
    // hide a block with no cells as if it were covered.
    if (cells.empty() || !_isCoveredAt) {
        return false;
    }
    return std::all_of(cells.begin(), cells.end(),
                       [this](const GridPos& cell) { return _isCoveredAt(cell.Y, cell.X); });
}

// Draws each block as one object centred on the bounding rectangle of its cells. Null records and
// records without cells are skipped. Without a template it logs a warning and spawns nothing.
void AntFieldView::SpawnBigBlocks(const RecordList<BigBlockConfig>& bigBlocks)
{
    if (!bigBlocks || bigBlocks->empty() || _mapper == nullptr) {
        return;
    }
    if (_bigBlockTemplate.empty()) {
        engine::Log::Warning("[AntFieldView] 大块 prefab 未配置(AntField Inspector 槽或 "
                             "Resources/SpecialElements/AntBigBox)——大块无视觉,Logic 搬运/消除照常(13b 形态)。");
        return;
    }
    // The model is scaled uniformly to twice the cell size, so a CellSize of 0.5 gives a scale of
    // 1. The block's width and height play no part here; the view gets them through its cells.
    const float scale = 2.0f * _mapper->CellSize;
    for (const std::optional<BigBlockConfig>& record : *bigBlocks) {
        if (!record || !record->cells || record->cells->empty()) {
            continue;
        }
        const CellRect rect = CellRect::FromPixels(record->cells);
        std::vector<GridPos> cells = rect.ToGridPosArray();
        // The midpoint of two opposite corner cells. For columns 2 to 4 and rows 1 to 2 it lies
        // halfway between cells (2, 1) and (4, 2); for a single cell both corners coincide and the
        // midpoint is that cell.
        const engine::Vector3 position = (_mapper->GridToWorld(GridPos(rect.MinC, rect.MinR)) +
                                          _mapper->GridToWorld(GridPos(rect.MaxC, rect.MaxR))) *
                                         0.5f;
        engine::GameObject* object =
            engine::Instantiate(_bigBlockTemplate, position, engine::Quaternion::Identity(), &GetGameObject());
        if (object == nullptr) {
            continue;
        }
        object->GetTransform().SetLocalScale(engine::Vector3(scale, scale, scale));
        AntBigBlockView& view = object->GetOrAddComponent<AntBigBlockView>();
        // Init takes the list by value, so the view gets its own copy and the local one can still
        // be used for the cover check and the cell index.
        view.Init(record->id, record->hp, record->color, cells);
        // A block starts hidden only if every one of its cells is covered; one open cell leaves it
        // visible. If no cover query has been set yet, the answer is false and the block shows.
        if (AllCellsCovered(cells)) {
            view.HideByCover();
        }
        const engine::Ref<AntBigBlockView> ref(&view);
        _bigBlocks[record->id] = ref;
        // Each cell points to the same view, which is how BigBlockAt finds the block from wherever
        // it was touched.
        for (const GridPos& cell : cells) {
            _bigBlockByCell[cell] = ref;
        }
    }
}

// Removes the block from both indexes, plays a puff on each of its cells and destroys the object
// last, because its cells and colour are read until then. The caller's reference must not be used
// afterwards.
void AntFieldView::DestroyBigBlock(AntBigBlockView& view)
{
    const engine::Ref<AntBigBlockView> ref(&view);
    // Comparing the reference as well as the key leaves an entry alone if it has since been taken
    // over by another block with the same id or cell.
    if (const auto found = _bigBlocks.find(view.BlockId()); found != _bigBlocks.end() && found->second == ref) {
        _bigBlocks.erase(found);
    }
    for (const GridPos& cell : view.Cells()) {
        if (const auto found = _bigBlockByCell.find(cell); found != _bigBlockByCell.end() && found->second == ref) {
            _bigBlockByCell.erase(found);
        }
    }
    view.HideNumber();
    if (_mapper != nullptr) {
        for (const GridPos& cell : view.Cells()) {
            PlayPickupParticle(_mapper->GridToWorld(cell), view.ColorId());
        }
    }
    view.KillTweens();
    engine::Destroy(view.GetGameObject());
}

// ----- caves -----

CaveView* AntFieldView::Cave(std::int32_t caveId) const
{
    const auto found = _caveViews.find(caveId);
    return found != _caveViews.end() ? found->second.Get() : nullptr;
}

void AntFieldView::SpawnCaves(const RecordList<CaveConfig>& caves)
{
    if (!caves || caves->empty() || _mapper == nullptr) {
        return;
    }
    // The fallback path is looked up on first need and stored, so later calls skip the check. If
    // it is absent too, caves are left undrawn and an error is logged.
    if (_caveTemplate.empty()) {
        if (!AntAssets::TemplateExists(CaveTemplatePath)) {
            engine::Log::Error("[AntFieldView] AntCave prefab "
                               "加载失败:Resources/SpecialElements/AntCave(洞穴视觉缺失,机制仍运行)");
            return;
        }
        _caveTemplate = CaveTemplatePath;
    }
    const float scale = 2.0f * _mapper->CellSize;
    for (const std::optional<CaveConfig>& cave : *caves) {
        if (!cave || !cave->cells || cave->cells->empty()) {
            continue;
        }
        // The cave shows the colour of its first item and the total over its items. Items of
        // colour 3 with amount 5 and colour 1 with amount 7 give colour 3 and count 12. Without
        // items both stay 0, and null items add nothing.
        std::int32_t color = 0;
        std::int32_t count = 0;
        if (cave->items) {
            if (!cave->items->empty() && cave->items->front()) {
                color = cave->items->front()->color;
            }
            for (const auto& item : *cave->items) {
                if (item) {
                    count += item->amount;
                }
            }
        }
        const CellRect rect = CellRect::FromPixels(cave->cells);
        const engine::Vector3 centre = (_mapper->GridToWorld(GridPos(rect.MinC, rect.MinR)) +
                                        _mapper->GridToWorld(GridPos(rect.MaxC, rect.MaxR))) *
                                       0.5f;
        engine::GameObject* object = engine::Instantiate(_caveTemplate, &GetGameObject());
        if (object == nullptr) {
            continue;
        }
        object->SetName(engine::Format("Cave_{0}", cave->id));
        object->GetTransform().SetLocalScale(engine::Vector3(scale, scale, scale));
        // Unlike cubes and big blocks, a cave does not get its component added on demand: a
        // template lacking CaveView is reported, its instance destroyed, and the loop moves on to
        // the next cave.
        auto* view = object->GetComponent<CaveView>();
        if (view == nullptr) {
            engine::Log::Error(engine::Format(
                "[AntFieldView] AntCave prefab 根缺 CaveView 组件——caveId={0} 跳过(修 prefab)", cave->id));
            engine::Destroy(*object);
            continue;
        }
        view->Init(cave->id, color, count, centre, rect.Cols(), rect.Rows());
        _caveViews[cave->id] = engine::Ref<CaveView>(view);
    }
}

// Makes a cube at the cave's exit and lets it jump to its cell. If the cave is unknown, for
// instance already gone, the cube starts at its target and still ends up in the right place.
void AntFieldView::SpawnCavePixel(std::int32_t caveId, std::int32_t color, GridPos cell)
{
    if (_mapper == nullptr || _factory == nullptr) {
        return;
    }
    const engine::Vector3 target = _mapper->GridToWorld(cell);
    engine::Vector3 start = target;
    if (CaveView* cave = Cave(caveId)) {
        start = cave->OutPos();
        cave->PlayPushPulse();
    }
    // A cube already on the cell is released first; otherwise the new entry would overwrite it in
    // _pixels and it could no longer be reached by cell.
    if (_pixels.contains(cell)) {
        ReleaseCube(cell);
    }
    engine::GameObject* object = _factory->CreatePixel(start, &GetGameObject());
    if (object == nullptr) {
        return;
    }
    PixelPointView& cube = object->GetOrAddComponent<PixelPointView>();
    cube.Init(color, start, _mapper->CellSize);
    const engine::Ref<PixelPointView> ref(&cube);
    // Filed under the destination cell before the jump begins, so lookups, pickup and highlighting
    // find the cube while it is still in the air.
    _pixels[cell] = ref;
    _byColor[color].push_back(ref);
    engine::Transform& transform = cube.GetTransform();
    // The factory may hand out a used cube, so a tween left on its transform is stopped before it
    // can fight the jump.
    engine::Tweens::Kill(transform);
    // The jump runs in the parent's local space and the cube is a child of this object, so the
    // world target is converted first. The height is one and a half cells: 0.6 for a CellSize of
    // 0.4.
    const engine::Vector3 local = GetTransform().InverseTransformPoint(target);
    engine::Tweens::LocalJump(transform, local, 1.5f * _mapper->CellSize, 1, CavePixelJumpDuration)
        .SetEase(engine::Ease::OutQuad);
}

void AntFieldView::UpdateCaveCount(std::int32_t caveId, std::int32_t count)
{
    if (CaveView* cave = Cave(caveId)) {
        cave->SetCount(count);
    }
}

void AntFieldView::OnCaveSkinChanged(std::int32_t caveId, std::int32_t color)
{
    if (CaveView* cave = Cave(caveId)) {
        cave->SetSkin(color);
    }
}

// The entry is dropped before the animation plays, so further calls for this id, including a
// second disappear, find no cave. The reference is copied first because the erase invalidates the
// iterator.
void AntFieldView::OnCaveDisappear(std::int32_t caveId)
{
    const auto found = _caveViews.find(caveId);
    if (found == _caveViews.end()) {
        return;
    }
    const engine::Ref<CaveView> cave = found->second;
    _caveViews.erase(found);
    if (cave) {
        cave->PlayDisappear();
    }
}
