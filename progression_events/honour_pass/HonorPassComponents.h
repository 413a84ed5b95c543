#pragma once
// Registers the honour pass's screen components under the names their templates use.

void RegisterHonorPassComponents();
