#pragma once
// Registers the shop's screen components under the names their templates use.

void RegisterShopComponents();
