#pragma once
// DiscountGiftBtnRefresh: the discount gift's entry-button refresher on the home page. This is its
// least form: a component that does nothing until the discount gift is built.

#include "engine/core/Component.h"

/// Refreshes the discount gift's home button; nothing yet.
class DiscountGiftBtnRefresh : public engine::Component {};
