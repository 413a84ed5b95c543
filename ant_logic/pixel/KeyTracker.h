#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <cstdint>
#include <map>
#include <vector>

// The key clusters of a level: collected once each when any of their cells becomes reachable, counted
// per colour until a lock of that colour uses them up.
class KeyTracker {
public:
    struct KeyCluster {
        std::int32_t Id = 0;
        std::int32_t Color = 0;
        std::vector<PixelRef> Cells;
        bool Collected = false;
    };

    // One cluster per record, in record order (null records are skipped).
    explicit KeyTracker(const RecordList<KeyClusterConfig>& keys);

    bool HasKeys() const { return !m_Clusters.empty(); }
    bool IsKeyCollected(std::int32_t keyId) const;
    // Collects the first cluster with the id and returns its colour; -1 when it is already collected or
    // no cluster has the id.
    std::int32_t CollectKey(std::int32_t keyId);
    std::int32_t KeysCollectedOfColor(std::int32_t color) const;
    // True without change for count <= 0; false without change when fewer keys of the colour are held.
    bool ConsumeKeys(std::int32_t color, std::int32_t count);
    std::vector<PixelRef> GetKeyCells(std::int32_t keyId) const;
    std::int32_t GetKeyColor(std::int32_t keyId) const;
    // Appends the id and the cells of every uncollected cluster, keeping the two lists parallel.
    void GetUncollectedKeys(std::vector<std::int32_t>& ids, std::vector<std::vector<PixelRef>>& cells) const;

    const std::vector<KeyCluster>& Clusters() const { return m_Clusters; }

private:
    const KeyCluster* Find(std::int32_t keyId) const;

    std::vector<KeyCluster> m_Clusters;
    std::map<std::int32_t, std::int32_t> m_CollectedByColor;
};
