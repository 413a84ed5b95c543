#include "engine/render/TemplateFields.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

GameObject* ResolveObjectPath(const Component& from, std::string_view path)
{
    if (path.empty()) {
        return nullptr;
    }
    GameObject& self = from.GetGameObject();
    if (path == ".") {
        return &self;
    }
    // Leading ".." steps climb from the component's object, so that siblings can name each other
    // (toggles naming the group on their parent).
    if (path == ".." || path.starts_with("../")) {
        GameObject* at = &self;
        while (path == ".." || path.starts_with("../")) {
            at = at->Parent();
            if (at == nullptr) {
                return nullptr;
            }
            path.remove_prefix(path.size() > 2 ? 3 : 2);
        }
        return path.empty() ? at : at->Find(path);
    }
    if (GameObject* below = self.Find(path)) {
        return below;
    }
    return GameObject::FindActive(path);
}

} // namespace engine

namespace engine {

void WarnUnresolvedPath(const Component& from, std::string_view path, std::string_view what)
{
    Log::Warning("\"" + from.GetGameObject().Path() + "\": no " + std::string(what) + " at \"" + std::string(path) +
                 "\"");
}

} // namespace engine
