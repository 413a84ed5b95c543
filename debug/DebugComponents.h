#pragma once
// The developer panel's and the tile-flip prototypes' component types.

/// Registers them for templates and scenes.
void RegisterDebugComponents();
