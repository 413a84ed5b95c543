#pragma once
// Registers the level-run screens' component types for templates.

/// Registers the screen adapters, the camera blur, the pooled effects and the level-run screens.
void RegisterShellUIComponents();
