#pragma once
// ScreenBinder: binds a screen's children by path and remembers the paths that were missing, so that
// a screen tells which of the children it asks for its template lacks.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "foundation/ui_base/Bind.h"

#include <string>
#include <string_view>
#include <vector>

/// Path bindings of one screen.
class ScreenBinder {
public:
    ScreenBinder(engine::GameObject& root, std::string screen) : m_Root(&root), m_Screen(std::move(screen)) {}

    /// The object at path below the root; null (noted, warned) when absent.
    engine::GameObject* Object(std::string_view path)
    {
        engine::GameObject* found = Lookup<engine::GameObject>(*m_Root, path, kAtPath);
        if (found == nullptr) {
            Missing(path);
        }
        return found;
    }
    /// The T on the object at path (null, noted, when the object or the component is absent).
    template <class T>
    T* Get(std::string_view path)
    {
        engine::GameObject* found = Object(path);
        T* component = found != nullptr ? found->GetComponent<T>() : nullptr;
        if (found != nullptr && component == nullptr) {
            Missing(path);
        }
        return component;
    }
    template <class T>
    void operator()(engine::Ref<T>& member, std::string_view path)
    {
        member = Get<T>(path);
    }
    void operator()(engine::Ref<engine::GameObject>& member, std::string_view path) { member = Object(path); }
    void operator()(engine::Ref<engine::Transform>& member, std::string_view path)
    {
        engine::GameObject* found = Object(path);
        member = found != nullptr ? &found->GetTransform() : nullptr;
    }

    const std::vector<std::string>& MissingPaths() const { return m_Missing; }

private:
    void Missing(std::string_view path)
    {
        m_Missing.emplace_back(path);
        engine::Log::Warning("[" + m_Screen + "] the template has no " + std::string(path));
    }

    engine::GameObject* m_Root;
    std::string m_Screen;
    std::vector<std::string> m_Missing;
};
