#pragma once
// The honour pass (season pass). This header holds only what the save-data services read: whether the
// premium track is owned, which is never the case until the pass itself is built.

#include "foundation/tools/Singleton.h"

/// The honour pass's manager.
class HonorPassManager : public Kestrel::Tools::Singleton<HonorPassManager> {
public:
    /// True when the pass's configuration exists, the pass is open and its premium track is bought.
    bool IsVip() const { return false; }

private:
    friend class Kestrel::Tools::Singleton<HonorPassManager>;
    HonorPassManager() = default;
};
