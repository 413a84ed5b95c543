#pragma once

#include "ant_logic/level/IColorSource.h"

#include <array>
#include <string>

// The registry of colour sources in their fixed order (pixel, big block, cave): the order of validation,
// of the conservation formula's terms and of the amounts in its message.
namespace ColorSourceMeta {

// The three sources; built once, read-only afterwards.
const std::array<const IColorSource*, 3>& All();

// The Labels joined by "/": 像素/大块/洞内藏.
std::string LabelsJoined();

// The FormulaTerms joined by "+": 普通像素+ΣbigHp+Σ洞内藏.
std::string FormulaTermsJoined();

} // namespace ColorSourceMeta
