#pragma once
// Home-screen buttons named in MainHome_But_Msg broadcasts.

#include <cstdint>

/// A home button.
enum class Enum_MainHome_But : std::int32_t { Em_ButDayLogin = 13, Em_ButFreeCoin = 14 };
