#pragma once
// The discount gift's bundle as the store sells it, shared by its dialog and the lose panel's page:
// a transient shop entry built from ModelManager.DiscountGiftConfig. Its grant-and-mark step grants
// the contents and marks the offer bought in one step.

#include "services/ShopModel.h"

#include <string>

namespace DiscountGiftOffer {

/// The title key of the reward list after a purchase (the key is the title without a translation).
inline constexpr const char* kTitleKey = "Special Offer ";

/// The bundle: Type 1 with the configured price, product ids and contents; ID 0.
ShopModel Bundle();
/// The contents granted, the offer marked bought and the home button told, at the store's completion.
void GrantAndMark(const ShopModel& bundle);
/// Tells the store front how to finish a purchase of the bundle that an earlier run asked for (boot).
void ListenForEarlierPurchases();
/// The reward list's title in the current language.
std::string Title();

} // namespace DiscountGiftOffer
