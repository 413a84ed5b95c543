#pragma once
// Registers the space trip's components under the names its templates use.

void RegisterSpaceTripComponents();
