#pragma once
// The ad removal earned by watching adverts. This header holds only what the profile reads; until the
// offer exists the removal is never in effect.

#include "foundation/tools/Singleton.h"

/// The watch-an-advert ad removal.
class WatchAdRemoveAdManager : public Kestrel::Tools::Singleton<WatchAdRemoveAdManager> {
public:
    /// True while the earned ad-free window runs.
    bool IsEffective() const { return false; }

private:
    friend class Kestrel::Tools::Singleton<WatchAdRemoveAdManager>;
    WatchAdRemoveAdManager() = default;
};
