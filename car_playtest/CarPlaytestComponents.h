#pragma once
// Registers the car puzzle's component types for templates (pieces, elements, passengers, ropes and the
// board managers). Call it, with the engine's registrations, before loading car-puzzle templates.

void RegisterCarPlaytestComponents();
