#pragma once
// The decoration areas' state. This header holds only what the profile calls: the download of the
// next area's assets after flowers are spent, which is recorded until the decoration bundles exist.

#include "foundation/tools/MonoSingleton.h"

#include <cstdint>

/// Scene-object singleton of the decoration areas.
class AreasDataManager : public Kestrel::Tools::MonoSingleton<AreasDataManager> {
public:
    /// Starts the download of the next area's bundle when it is not cached.
    void DownNextAreasAsset() { ++m_DownNextAreasAssetCount; }
    /// How often DownNextAreasAsset was asked.
    std::int32_t DownNextAreasAssetCount() const { return m_DownNextAreasAssetCount; }

private:
    std::int32_t m_DownNextAreasAssetCount = 0;
};
