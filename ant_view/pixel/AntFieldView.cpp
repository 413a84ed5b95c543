#include "ant_view/pixel/AntFieldView.h"

#include "ant_logic/pixel/PixelGrid.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/infrastructure/AntAssets.h"
#include "ant_view/infrastructure/IAntViewFactory.h"
#include "ant_view/infrastructure/OneShotEffect.h"
#include "ant_view/pixel/AntKeyClusterView.h"
#include "ant_view/pixel/CoverBlockOverlay.h"
#include "ant_view/pixel/KeyIconStagingArea.h"
#include "ant_view/pixel/PixelPointView.h"
#include "ant_view/pixel/QuestionMarkView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace {

constexpr const char* PickupParticlePath = "Ant/EffectsPrefab/ParticlePixel";
constexpr const char* IceTemplatePath = "SpecialElements/AntPixelIce";
constexpr const char* WoodenTemplatePath = "SpecialElements/AntPixelWooden";
constexpr const char* IceBreakPath = "Ant/EffectsPrefab/ParticleIcePixel";
constexpr const char* WoodenBreakPath = "Ant/EffectsPrefab/ParticleBoard";
constexpr const char* HammerEffectPath = "Ant/EffectsPrefab/Ef_Huammer";

// A template path when the template is there, else empty (the visual it draws is then left out).
std::string IfExists(const char* path) { return AntAssets::TemplateExists(path) ? std::string(path) : std::string(); }

} // namespace

AntFieldView::AntFieldView() = default;
AntFieldView::~AntFieldView() = default;
AntFieldView::AntFieldView(const AntFieldView& other)
    : engine::Component(other), _questionPixelTemplate(other._questionPixelTemplate)
{}

void AntFieldView::Init(const CoordMapper* mapper, IAntViewFactory* factory, engine::Camera* camera,
                        engine::Transform* uiHost)
{
    _mapper = mapper;
    _factory = factory;
    _camera = engine::Ref<engine::Camera>(camera);
    _pickupParticleTemplate.clear();
    if (AntAssets::TemplateExists(PickupParticlePath))
        _pickupParticleTemplate = PickupParticlePath;
    else
        engine::Log::Warning("[AntFieldView] ParticlePixel prefab 加载失败:Resources/Ant/EffectsPrefab/ParticlePixel");

    if (_iceOverlay)
        _iceOverlay->Cleanup();
    if (_woodenOverlay)
        _woodenOverlay->Cleanup();
    const auto pixelAt = [this](GridPos cell) { return PixelAt(cell); };
    _iceOverlay = std::make_unique<CoverBlockOverlay>(
        mapper, &GetTransform(), IfExists(IceTemplatePath), IfExists(IceBreakPath), std::string(), pixelAt,
        [](PixelPointView& cube) { cube.HideByIce(); }, [](PixelPointView& cube) { cube.RevealFromIce(); });
    _woodenOverlay = std::make_unique<CoverBlockOverlay>(
        mapper, &GetTransform(), IfExists(WoodenTemplatePath), IfExists(WoodenBreakPath), IfExists(HammerEffectPath),
        pixelAt, [](PixelPointView& cube) { cube.HideByWooden(); },
        [](PixelPointView& cube) { cube.RevealFromWooden(); });
    _iceOverlay->SetQueries(_isCoveredAt, _iceHpAt);
    _woodenOverlay->SetQueries(_isCoveredAt, _woodenHpAt);
    InitKeys(camera, uiHost);
}

void AntFieldView::SetCoverBlockQueries(std::function<bool(int, int)> isCoveredAt, std::function<int(int)> iceHpAt,
                                        std::function<int(int)> woodenHpAt)
{
    _isCoveredAt = std::move(isCoveredAt);
    _iceHpAt = std::move(iceHpAt);
    _woodenHpAt = std::move(woodenHpAt);
    if (_iceOverlay)
        _iceOverlay->SetQueries(_isCoveredAt, _iceHpAt);
    if (_woodenOverlay)
        _woodenOverlay->SetQueries(_isCoveredAt, _woodenHpAt);
}

void AntFieldView::SpawnIceBlocks(const RecordList<IceBlockConfig>& iceBlocks)
{
    if (_iceOverlay)
        _iceOverlay->Spawn(iceBlocks);
}

void AntFieldView::SpawnWoodenBlocks(const RecordList<WoodenBlockConfig>& woodenBlocks)
{
    if (_woodenOverlay)
        _woodenOverlay->Spawn(woodenBlocks);
}

void AntFieldView::BreakIceBlock(std::int32_t blockId)
{
    if (_iceOverlay)
        _iceOverlay->Break(blockId);
}

void AntFieldView::BreakWoodenBlock(std::int32_t blockId)
{
    if (_woodenOverlay)
        _woodenOverlay->Break(blockId);
}

bool AntFieldView::TryGetWoodenBlockCenter(std::int32_t blockId, engine::Vector3& position) const
{
    if (_woodenOverlay)
        return _woodenOverlay->TryGetCenter(blockId, position);
    position = engine::Vector3(0, 0, 0);
    return false;
}

void AntFieldView::SuppressWoodenHp(std::int32_t blockId)
{
    if (_woodenOverlay)
        _woodenOverlay->SuppressHp(blockId);
}

void AntFieldView::OnHammerLand(std::int32_t blockId)
{
    if (!_woodenOverlay)
        return;
    _woodenOverlay->UnsuppressHp(blockId);
    _woodenOverlay->PlayHitEffect(blockId);
}

void AntFieldView::OnHammerHit(std::int32_t blockId)
{
    if (_woodenOverlay)
        _woodenOverlay->PlayHitEffect(blockId);
}

void AntFieldView::Update()
{
    if (_iceOverlay)
        _iceOverlay->SyncHp();
    if (_woodenOverlay)
        _woodenOverlay->SyncHp();
}

void AntFieldView::SetBigBlockHpQuery(std::function<int(int, int)> hpAt) { _bigBlockHpQuery = std::move(hpAt); }

void AntFieldView::SpawnPixels(const PixelGrid* grid, const CellSet* hiddenPixels, const CellSet* bigBlockCells)
{
    if (_mapper == nullptr || grid == nullptr || _factory == nullptr)
        return;
    for (std::int32_t r = 0; r < grid->Rows(); ++r) {
        for (std::int32_t c = 0; c < grid->Cols(); ++c) {
            const auto& cell = grid->GetCell(r, c);
            if (cell.State != CellState::Solid)
                continue;
            const GridPos pos(c, r);
            if (bigBlockCells != nullptr && bigBlockCells->contains(pos))
                continue;
            const engine::Vector3 world = _mapper->GridToWorld(pos);
            engine::GameObject* object = _factory->CreatePixel(world, &GetGameObject());
            if (object == nullptr)
                continue;
            PixelPointView& cube = object->GetOrAddComponent<PixelPointView>();
            cube.Init(cell.Color, world, _mapper->CellSize);
            const engine::Ref<PixelPointView> ref(&cube);
            _pixels[pos] = ref;
            _byColor[cell.Color].push_back(ref);
            if (hiddenPixels != nullptr && !hiddenPixels->empty() && hiddenPixels->contains(pos) &&
                !_questionPixelTemplate.empty()) {
                cube.SetupQuestionMark();
                engine::GameObject* mark = engine::Instantiate(_questionPixelTemplate, object);
                if (mark != nullptr) {
                    mark->GetTransform().SetLocalPosition(engine::Vector3(0, 0, 0));
                    if (auto* question = mark->GetComponent<ElementQuestionPixelView>()) {
                        question->SubscribeRevealed([ref] {
                            if (ref)
                                ref->RevealColor();
                        });
                    }
                }
            }
        }
    }
}

PixelPointView* AntFieldView::PixelAt(GridPos cell) const
{
    const auto found = _pixels.find(cell);
    return found != _pixels.end() ? found->second.Get() : nullptr;
}

void AntFieldView::ReleaseCube(GridPos cell)
{
    const auto found = _pixels.find(cell);
    if (found == _pixels.end())
        return;
    const engine::Ref<PixelPointView> cube = found->second;
    _pixels.erase(found);
    if (!cube)
        return;
    if (const auto list = _byColor.find(cube->ColorId()); list != _byColor.end()) {
        auto& cubes = list->second;
        if (const auto at = std::find(cubes.begin(), cubes.end(), cube); at != cubes.end())
            cubes.erase(at);
    }
    cube->ClearQuestionMark();
    _factory->ReleasePixel(&cube->GetGameObject());
}

void AntFieldView::HidePixel(GridPos cell)
{
    if (_factory != nullptr)
        ReleaseCube(cell);
}

void AntFieldView::OnPixelPickedUp(GridPos cell)
{
    PixelPointView* cube = PixelAt(cell);
    if (cube == nullptr || _pickupParticleTemplate.empty())
        return;
    engine::GameObject* effect = engine::Instantiate(_pickupParticleTemplate, cube->GetTransform().Position(),
                                                     engine::Quaternion::Identity(), &GetGameObject());
    if (effect == nullptr)
        return;
    OneShotEffect::Tint(*effect, cube->ColorId());
    OneShotEffect::PlayInstance(*effect);
}

void AntFieldView::RevealPixel(GridPos cell, std::int32_t /*color*/)
{
    // The cube already has its colour from the spawn; the mark's reveal shows its body again.
    PixelPointView* cube = PixelAt(cell);
    if (cube == nullptr)
        return;
    auto* question = cube->GetGameObject().GetComponentInChildren<ElementQuestionPixelView>(true);
    if (question != nullptr && !question->IsRevealed())
        question->SwitchToRevealed();
}

void AntFieldView::SetColorHighlight(std::int32_t color, bool on)
{
    const auto list = _byColor.find(color);
    if (list == _byColor.end())
        return;
    for (const engine::Ref<PixelPointView>& cube : list->second) {
        if (cube)
            cube->SetHighlighted(on);
    }
}

std::vector<PixelPointView*> AntFieldView::GetPixelsOfColor(std::int32_t color) const
{
    std::vector<PixelPointView*> cubes;
    if (const auto list = _byColor.find(color); list != _byColor.end()) {
        for (const engine::Ref<PixelPointView>& cube : list->second) {
            if (cube)
                cubes.push_back(cube.Get());
        }
    }
    return cubes;
}

void AntFieldView::ClearAllHighlights()
{
    for (const auto& [cell, cube] : _pixels) {
        if (cube)
            cube->SetHighlighted(false);
    }
}

void AntFieldView::Cleanup()
{
    CleanupKeys();
    if (_iceOverlay)
        _iceOverlay->Cleanup();
    if (_woodenOverlay)
        _woodenOverlay->Cleanup();
    if (_factory == nullptr) {
        _pixels.clear();
        return;
    }
    for (const auto& [cell, cube] : _pixels) {
        if (!cube)
            continue;
        engine::Tweens::Kill(cube->GetTransform());
        cube->ClearQuestionMark();
        _factory->ReleasePixel(&cube->GetGameObject());
    }
    _pixels.clear();
    _byColor.clear();
}

void AntFieldView::ReadTemplate(engine::TemplateReader& reader, AntFieldView& view)
{
    reader("questionPixelTemplate", view._questionPixelTemplate);
}
