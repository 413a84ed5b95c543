#pragma once
// A prop's name and description as the player reads them. The buy-props table holds the English; the
// language tables hold every language under keys made from the prop's id, so the table's rows stay
// readable and a new prop needs no code.

#include <cstdint>
#include <string>

struct BuyPropsModel;

namespace PropTexts {

/// "Prop_{id}_Name", the language key of the prop's name.
std::string NameKey(std::int32_t propId);
/// "Prop_{id}_Desc", the language key of the prop's description.
std::string DescKey(std::int32_t propId);
/// The name in the current language, or the table's own name when the language has none.
std::string Name(const BuyPropsModel& model);
/// The description in the current language, or the table's own description when the language has none.
std::string Desc(const BuyPropsModel& model);

} // namespace PropTexts
