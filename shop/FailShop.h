#pragma once
// FailShop: the lose panel's offer carousel. This header holds what the lose panel calls; until the
// carousel exists, filling it only counts.

#include "engine/core/Component.h"

/// The offer carousel of the lose panel.
class FailShop : public engine::Component {
public:
    /// Fills the carousel's pages.
    void InitShopItems() { ++m_InitCount; }
    int InitCount() const { return m_InitCount; }

private:
    int m_InitCount = 0;
};
