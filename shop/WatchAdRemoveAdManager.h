#pragma once
// The ad removal earned by watching adverts. This header holds only what the profile reads; until the
// offer exists the removal is never in effect.

#include "foundation/tools/Singleton.h"

#include <string>

/// The watch-an-advert ad removal.
class WatchAdRemoveAdManager : public Kestrel::Tools::Singleton<WatchAdRemoveAdManager> {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    /// True while the earned ad-free window runs.
    bool IsEffective() const { return false; }

private:
    friend class Kestrel::Tools::Singleton<WatchAdRemoveAdManager>;
    WatchAdRemoveAdManager() = default;
};
