#pragma once
// Helpers for template readers of the presentation components: enumerations written by name (or
// number) and references to other objects written as paths.

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Reads key as one of the names (or its index) into field; an unknown name fails the reader.
template <class E>
void ReadEnumField(TemplateReader& reader, std::string_view key, E& field,
                   const std::vector<std::pair<std::string_view, E>>& names)
{
    const Json* value = reader.Take(key);
    if (value == nullptr) {
        return;
    }
    if (value->is_string()) {
        const std::string text = value->get<std::string>();
        for (const auto& [name, item] : names) {
            if (name == text) {
                field = item;
                return;
            }
        }
        std::string known;
        for (const auto& entry : names) {
            known += (known.empty() ? "" : ", ") + std::string(entry.first);
        }
        reader.Fail("\"" + std::string(key) + "\": \"" + text + "\" is not one of " + known);
        return;
    }
    if (value->is_number_integer()) {
        const auto index = value->get<long long>();
        for (const auto& [name, item] : names) {
            if (static_cast<long long>(item) == index) {
                field = item;
                return;
            }
        }
    }
    reader.Fail("\"" + std::string(key) + "\" must be a name");
}

/// The object a template path names as seen from a component: a descendant of its object ("Viewport/Content"),
/// "." for the object itself, ".." steps up from it ("..", "../Dots"), else the first active object of that
/// path from a root. Null when none.
GameObject* ResolveObjectPath(const Component& from, std::string_view path);

/// Warns that a template path of a component named nothing usable.
void WarnUnresolvedPath(const Component& from, std::string_view path, std::string_view what);

/// The first T on the object a path names (see ResolveObjectPath); empty, with a warning naming what
/// was looked for, when there is none. An empty path gives an empty handle without a warning.
template <class T>
Ref<T> ResolveComponentPath(const Component& from, std::string_view path, std::string_view what)
{
    if (path.empty()) {
        return {};
    }
    GameObject* object = ResolveObjectPath(from, path);
    T* found = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (found == nullptr) {
        WarnUnresolvedPath(from, path, what);
    }
    return Ref<T>(found);
}

} // namespace engine
