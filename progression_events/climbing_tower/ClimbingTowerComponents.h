#pragma once
// Registers the climbing tower's screen components under their template names.

void RegisterClimbingTowerComponents();
