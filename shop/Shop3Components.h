#pragma once
// Registers the offer events' screen components under the names their templates use.

void RegisterOfferEventComponents();
