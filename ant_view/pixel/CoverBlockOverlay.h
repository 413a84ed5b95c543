/*
 * Declares an overlay that tracks the live covers by block id, while cubes, big blocks and hit
 * points stay with the caller behind callbacks. Spawn comes before the calls that take a block id,
 * because without a cover those do nothing or report failure. Cleanup empties the map and the
 * suppressed set, after which Spawn can start again.
 */
#pragma once

#include "ant_logic/game/GridPos.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

class AntBigBlockView;
class AntPixelCoverView;
class CoordMapper;
class PixelPointView;

namespace engine {
class Transform;
} // namespace engine

// The ice or the wooden covers on the picture: spawns them over their cells (hiding the cubes below),
// keeps their numbers in step with the model, and breaks them (burst, cubes grown back).
class CoverBlockOverlay {
public:
    CoverBlockOverlay(const CoordMapper* mapper, engine::Transform* parent, std::string blockTemplate,
                      std::string breakParticleTemplate, std::string hammerEffectTemplate,
                      std::function<PixelPointView*(GridPos)> pixelAt, std::function<void(PixelPointView&)> hideUnder,
                      std::function<void(PixelPointView&)> revealFrom,
                      std::function<AntBigBlockView*(GridPos)> bigBlockAt = {});

    void SetQueries(std::function<bool(int, int)> isCoveredAt, std::function<int(int)> hpAt);
    void Spawn(const RecordList<IceBlockConfig>& blocks);
    void Spawn(const RecordList<WoodenBlockConfig>& blocks);
    void Break(std::int32_t blockId);
    void PlayHitEffect(std::int32_t blockId);
    bool TryGetCenter(std::int32_t blockId, engine::Vector3& centre) const;
    void SuppressHp(std::int32_t blockId);
    void UnsuppressHp(std::int32_t blockId);
    void SyncHp();
    void Cleanup();

    // The live cover of a block, or null.
    AntPixelCoverView* CoverOf(std::int32_t blockId) const;

private:
    // Defined in the .cpp, where both Spawn overloads instantiate it, so other source files cannot
    // use it.
    template <typename View, typename Record>
    void SpawnRecords(const RecordList<Record>& blocks);
    bool AnyCellCovered(const std::vector<GridPos>& cells) const;

    // The mapper and the parent are raw pointers that this class does not own, so both have to
    // outlive it. A null mapper makes Spawn do nothing.
    const CoordMapper* _mapper = nullptr;
    engine::Transform* _parent = nullptr;
    std::string _blockTemplate;
    std::string _breakParticleTemplate;
    std::string _hammerEffectTemplate;
    std::function<PixelPointView*(GridPos)> _pixelAt;
    std::function<void(PixelPointView&)> _hideUnder;
    std::function<void(PixelPointView&)> _revealFrom;
    std::function<AntBigBlockView*(GridPos)> _bigBlockAt;
    std::function<bool(int, int)> _isCoveredAt;
    std::function<int(int)> _hpAt;
    std::map<std::int32_t, engine::Ref<AntPixelCoverView>> _blocks;
    // Ids whose numbers SyncHp leaves alone; Break and Cleanup remove them along with their
    // covers.
    std::set<std::int32_t> _hpSuppressed;
};
