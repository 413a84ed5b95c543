/*
 * Searches in pre-order, so a match deep under an earlier child wins over a direct child that
 * comes later.
 */
#include "ant_view/infrastructure/NodeSearch.h"

#include "engine/core/GameObject.h"

namespace NodeSearch {

engine::GameObject* FindNamed(engine::GameObject& root, std::string_view name, bool includeRoot)
{
    if (includeRoot && root.Name() == name)
        return &root;
    for (engine::GameObject* child : root.Children()) {
        if (child == nullptr)
            continue;
        if (child->Name() == name)
            return child;
        // The child's own name was tested just above, so the recursion leaves it out.
        if (engine::GameObject* found = FindNamed(*child, name, false))
            return found;
    }
    return nullptr;
}

} // namespace NodeSearch
