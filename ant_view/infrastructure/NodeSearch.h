#pragma once

#include <string_view>

namespace engine {
class GameObject;
} // namespace engine

// Finds template parts by name wherever they sit, as the views bind them (inactive nodes included).
namespace NodeSearch {

// The first node of that name in the tree below root, depth first; root itself too when includeRoot.
engine::GameObject* FindNamed(engine::GameObject& root, std::string_view name, bool includeRoot = false);

} // namespace NodeSearch
