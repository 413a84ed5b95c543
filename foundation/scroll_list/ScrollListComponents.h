#pragma once
// Registers the recycling scroll list's component types with the template reader.

/// ScrollRectLoop, HorizontalLoopLayoutGroup, VerticalLoopLayoutGroup, LoopGridLayout and the demo's
/// TestLayout. Safe to call more than once.
void RegisterScrollListComponents();
