#pragma once
// Registers the ant scene's component types for templates (field, nest, box area and their views, the
// frames, the background fit, the input and the scene node). Call it, with the engine's registrations,
// before loading ant-scene templates.

void RegisterAntViewComponents();
