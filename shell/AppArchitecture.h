#pragma once
// The application's architecture: its six systems and the typed event channel of the app shell. The
// client foundation and the profile send on the channel before the systems exist; the application
// object builds the systems (Init, then every system's initialisation in registration order) when it is
// created.

#include "engine/arch/Architecture.h"

/// The app's systems and typed events.
class AppArchitecture : public engine::Architecture {
public:
    /// The one architecture, made on first use.
    static AppArchitecture& Interface();
    /// Registers the six systems, then initialises them in registration order; once.
    static AppArchitecture& Build();
    /// A new, empty architecture, as a new process has it (tests).
    static void Reset();

    /// Registers CounterSystem, InfinitePropSystem, AudioSystem, GuideSystem, WorkflowSystem and
    /// DataReportSystem, each under its interface, in that order.
    void Init();
    /// Nothing.
    void EditorInit() {}
};
