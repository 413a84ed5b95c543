/*
 * Copies the level's key records into clusters and keeps a separate count of held keys per colour.
 * CollectKey marks a cluster and raises its colour's count; ConsumeKeys lowers only the count, so
 * a spent key stays marked as collected and cannot be collected again. Lookups by id share Find, a
 * linear scan that returns the first match.
 */
#include "ant_logic/pixel/KeyTracker.h"

KeyTracker::KeyTracker(const RecordList<KeyClusterConfig>& keys)
{
    if (!keys) {
        return;
    }
    for (const std::optional<KeyClusterConfig>& record : *keys) {
        if (!record) {
            continue;
        }
        // A record without cells still becomes a cluster, with an empty list, and can be collected
        // by its id.
        m_Clusters.push_back(
            KeyCluster{record->id, record->color, record->cells.value_or(std::vector<PixelRef>{}), false});
    }
}

const KeyTracker::KeyCluster* KeyTracker::Find(std::int32_t keyId) const
{
    for (const KeyCluster& cluster : m_Clusters) {
        if (cluster.Id == keyId) {
            return &cluster;
        }
    }
    return nullptr;
}

bool KeyTracker::IsKeyCollected(std::int32_t keyId) const
{
    const KeyCluster* cluster = Find(keyId);
    return cluster != nullptr && cluster->Collected;
}

std::int32_t KeyTracker::CollectKey(std::int32_t keyId)
{
    auto* cluster = const_cast<KeyCluster*>(Find(keyId));
    if (cluster == nullptr || cluster->Collected) {
        return -1;
    }
    cluster->Collected = true;
    // The map creates a missing colour at 0, so the first key of a colour makes its count 1.
    ++m_CollectedByColor[cluster->Color];
    return cluster->Color;
}

std::int32_t KeyTracker::KeysCollectedOfColor(std::int32_t color) const
{
    const auto it = m_CollectedByColor.find(color);
    return it == m_CollectedByColor.end() ? 0 : it->second;
}

bool KeyTracker::ConsumeKeys(std::int32_t color, std::int32_t count)
{
    if (count <= 0) {
        return true;
    }
    const auto it = m_CollectedByColor.find(color);
    if (it == m_CollectedByColor.end() || it->second < count) {
        return false;
    }
    // Spending the last key leaves the entry at 0, which KeysCollectedOfColor reports just like a
    // colour that has no entry.
    it->second -= count;
    return true;
}

std::vector<PixelRef> KeyTracker::GetKeyCells(std::int32_t keyId) const
{
    const KeyCluster* cluster = Find(keyId);
    return cluster == nullptr ? std::vector<PixelRef>{} : cluster->Cells;
}

std::int32_t KeyTracker::GetKeyColor(std::int32_t keyId) const
{
    const KeyCluster* cluster = Find(keyId);
    return cluster == nullptr ? -1 : cluster->Color;
}

void KeyTracker::GetUncollectedKeys(std::vector<std::int32_t>& ids, std::vector<std::vector<PixelRef>>& cells) const
{
    for (const KeyCluster& cluster : m_Clusters) {
        if (cluster.Collected) {
            continue;
        }
        ids.push_back(cluster.Id);
        cells.push_back(cluster.Cells);
    }
}
