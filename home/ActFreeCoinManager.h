#pragma once
// The free-coin event. This header holds only what the profile reads: the event's configuration,
// absent until the event itself loads one.

#include "services/TaskModels.h"

#include "foundation/tools/Singleton.h"

#include <optional>

/// The free-coin event's manager.
class ActFreeCoinManager : public Kestrel::Tools::Singleton<ActFreeCoinManager> {
public:
    /// The event's configuration, if loaded.
    std::optional<ActFreeCoinModel> actFreeCoinConfig;

private:
    friend class Kestrel::Tools::Singleton<ActFreeCoinManager>;
    ActFreeCoinManager() = default;
};
