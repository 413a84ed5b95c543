#pragma once
// Registers the live events' screen components under the names their templates use.

void RegisterEventsComponents();
