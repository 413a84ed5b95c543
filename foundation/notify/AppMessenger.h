#pragma once
// The app-wide typed messenger keyed by MessageDefines ids: one per running application.

#include "engine/arch/Messenger.h"
#include "foundation/notify/MessageDefines.h"

/// Holds the messenger of the running application; it starts empty with every application.
class AppMessenger {
public:
    AppMessenger() = delete;

    /// The messenger of the running application (main thread only).
    static engine::Messenger& Instance();
};
