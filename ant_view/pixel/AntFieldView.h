#pragma once

#include "ant_logic/game/GridPos.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class AntBigBlockView;
class CaveView;
class CoordMapper;
class AntKeyClusterView;
class CoverBlockOverlay;
class KeyIconStagingArea;
class LockItemView;
class IAntViewFactory;
class PixelGrid;
class PixelPointView;

namespace engine {
class Camera;
class TemplateReader;
class Transform;
} // namespace engine

// What a template sets on an AntFieldView (see ReadTemplate): the templates of the picture's pieces.
struct AntFieldViewFields {
    std::string _questionPixelTemplate;
    std::string _bigBlockTemplate;
    std::string _caveTemplate;

    bool operator==(const AntFieldViewFields&) const = default;
};

// What an AntFieldView is handed, spawns and tracks for a level; a copy starts without it. Its overlays
// are only declared here, so it is made and destroyed where they are complete.
struct AntFieldViewRuntime {
    AntFieldViewRuntime();
    ~AntFieldViewRuntime();

    // Cells hashed by both coordinates whole: GridPos's own hash (Y + 31 X) gives a side x side picture
    // only about 32 x side distinct values, so a big picture's lookups would walk long chains.
    struct CellHash {
        std::size_t operator()(const GridPos& cell) const noexcept
        {
            return (static_cast<std::size_t>(static_cast<std::uint32_t>(cell.X)) << 32) |
                   static_cast<std::uint32_t>(cell.Y);
        }
    };

    const CoordMapper* _mapper = nullptr;
    IAntViewFactory* _factory = nullptr;
    std::string _pickupParticleTemplate;
    std::unordered_map<GridPos, engine::Ref<PixelPointView>, CellHash> _pixels;
    std::map<std::int32_t, std::vector<engine::Ref<PixelPointView>>> _byColor;
    std::function<bool(int, int)> _isCoveredAt;
    std::function<int(int, int)> _bigBlockHpQuery;
    engine::Ref<engine::Camera> _camera;
    std::unique_ptr<CoverBlockOverlay> _iceOverlay;
    std::unique_ptr<CoverBlockOverlay> _woodenOverlay;
    std::function<int(int)> _iceHpAt;
    std::function<int(int)> _woodenHpAt;
    std::string _keyTemplate;
    std::map<std::int32_t, engine::Ref<AntKeyClusterView>> _keyClusters;
    std::vector<engine::Ref<AntKeyClusterView>> _allKeyViews;
    std::unique_ptr<KeyIconStagingArea> _staging;
    std::map<std::int32_t, engine::Ref<AntBigBlockView>> _bigBlocks;
    std::unordered_map<GridPos, engine::Ref<AntBigBlockView>> _bigBlockByCell;
    std::map<std::int32_t, engine::Ref<CaveView>> _caveViews;
};

// The picture: one pooled cube per coloured cell, the pickup puffs, and the colour highlight of the
// vacuum aim. The picture mechanics' views (covers, keys, big blocks, caves, question marks) hang on
// this component as they are added; until then their steps find nothing to do.
class AntFieldView : public engine::Component,
                     private AntFieldViewFields,
                     private engine::RuntimeOnly<AntFieldViewRuntime> {
public:
    using Fields = AntFieldViewFields;
    using CellSet = std::unordered_set<GridPos>;

    AntFieldView();
    ~AntFieldView() override;
    AntFieldView(const AntFieldView& other) = default;

    // The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void Init(const CoordMapper* mapper, IAntViewFactory* factory, engine::Camera* camera, engine::Transform* uiHost);
    void SetCoverBlockQueries(std::function<bool(int, int)> isCoveredAt, std::function<int(int)> iceHpAt,
                              std::function<int(int)> woodenHpAt);
    void SpawnPixels(const PixelGrid* grid, const CellSet* hiddenPixels, const CellSet* bigBlockCells);
    void SetBigBlockHpQuery(std::function<int(int, int)> hpAt);

    // Ice and wooden covers; each does nothing before Init made its overlay.
    void SpawnIceBlocks(const RecordList<IceBlockConfig>& iceBlocks);
    void SpawnWoodenBlocks(const RecordList<WoodenBlockConfig>& woodenBlocks);
    void BreakIceBlock(std::int32_t blockId);
    void BreakWoodenBlock(std::int32_t blockId);
    bool TryGetWoodenBlockCenter(std::int32_t blockId, engine::Vector3& position) const;
    void SuppressWoodenHp(std::int32_t blockId);
    void OnHammerLand(std::int32_t blockId);
    void OnHammerHit(std::int32_t blockId);
    CoverBlockOverlay* IceOverlay() const { return _iceOverlay.get(); }
    CoverBlockOverlay* WoodenOverlay() const { return _woodenOverlay.get(); }

    // Keys on the picture: spawned from the level record, flown to their lock or the HUD's row.
    static constexpr float KeyReleaseStagger = 0.15f;
    void SpawnKeyClusters(const RecordList<KeyClusterConfig>& keys);
    void PickupKeyCluster(std::int32_t keyId, LockItemView* targetLock);
    void ReleaseStagedKeysForLock(std::int32_t color, LockItemView* lockView);
    AntKeyClusterView* KeyCluster(std::int32_t keyId) const;
    KeyIconStagingArea* KeyStaging() const { return _staging.get(); }

    // Big blocks, each drawn over the bounding rectangle of its cells.
    void SpawnBigBlocks(const RecordList<BigBlockConfig>& bigBlocks);
    AntBigBlockView* BigBlock(std::int32_t blockId) const;
    AntBigBlockView* BigBlockAt(GridPos cell) const;
    std::size_t BigBlockCount() const { return _bigBlocks.size(); }

    // Caves and the cells they push out.
    void SpawnCaves(const RecordList<CaveConfig>& caves);
    void SpawnCavePixel(std::int32_t caveId, std::int32_t color, GridPos cell);
    void UpdateCaveCount(std::int32_t caveId, std::int32_t count);
    void OnCaveSkinChanged(std::int32_t caveId, std::int32_t color);
    void OnCaveDisappear(std::int32_t caveId);
    CaveView* Cave(std::int32_t caveId) const;
    static constexpr float CavePixelJumpDuration = 0.4f;

    void Update() override;

    void HidePixel(GridPos cell);
    void OnPixelPickedUp(GridPos cell);
    void RevealPixel(GridPos cell, std::int32_t color);
    void SetColorHighlight(std::int32_t color, bool on);
    std::vector<PixelPointView*> GetPixelsOfColor(std::int32_t color) const;
    void ClearAllHighlights();
    void Cleanup();

    // The live cube of a cell, or null; the number of live cubes.
    PixelPointView* PixelAt(GridPos cell) const;
    std::size_t PixelCount() const { return _pixels.size(); }

    static void ReadTemplate(engine::TemplateReader& reader, AntFieldView& view);

private:
    void ReleaseCube(GridPos cell);
    void DestroyBigBlock(AntBigBlockView& view);
    bool AllCellsCovered(const std::vector<GridPos>& cells) const;
    void PlayPickupParticle(const engine::Vector3& position, std::int32_t color);
    void InitKeys(engine::Camera* camera, engine::Transform* uiHost);
    void CleanupKeys();
};
