#pragma once
// The application's architecture: its systems and the typed event channel of the app shell. This
// header holds only the event channel that the client foundation sends on; the app shell registers the
// systems.

#include "engine/arch/Architecture.h"

/// The app's systems and typed events.
class AppArchitecture : public engine::Architecture {
public:
    /// The one architecture, made on first use.
    static AppArchitecture& Interface();
};
