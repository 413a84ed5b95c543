#pragma once
// ThreeBoxConfig: the three-box offer's configuration. This header holds what the win panel asks;
// until the offer exists, its entry never shows.

/// The three-box offer's configuration.
struct ThreeBoxConfig {
    /// Whether the offer's entry shows now.
    static bool IsShowIcon() { return false; }
};
