#include "home/I18n.h"

std::string I18n::GetValue(std::string_view) { return {}; }
