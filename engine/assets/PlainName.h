#pragma once
// Names that may become a file name as they are: a bundle or a package file named by a manifest or a
// downloaded table must not choose a path.

#include <string_view>

namespace engine::assets {

/// True for a name made only of letters, digits, "_", "-" and ".", and not "." or "..".
bool IsPlainName(std::string_view name);

} // namespace engine::assets
