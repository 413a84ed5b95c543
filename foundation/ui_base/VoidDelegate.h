#pragma once
// Callback types of the framework.

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Object;
struct PointerEventData;
} // namespace engine

namespace UI {

/// The callback type of the pointer listener.
struct VoidDelegate {
    /// Takes the scene object the event happened on.
    using WithGo = std::function<void(engine::GameObject& go)>;
};

} // namespace UI

/// The framework's general callback types.
struct VoidDelegate {
    using WithVoid = std::function<void()>;
    using WithGo = std::function<void(engine::GameObject& go)>;
    using WithParams = std::function<void(const std::vector<std::any>& paramList)>;
    using WithEvent = std::function<void(engine::PointerEventData& data)>;
    using WithObj = std::function<void(engine::Object* obj)>;
    using WithBool = std::function<void(bool value)>;
    using WithString = std::function<void(const std::string& str)>;
    /// One or two values of the given types.
    template <class... T>
    using WithGeneric = std::function<void(T...)>;
};
