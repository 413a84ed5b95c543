#pragma once
// Registers the progression events' screen components under the names their templates use.

void RegisterProgressionEventsComponents();
