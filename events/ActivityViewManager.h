#pragma once
// ActivityViewManager: the registry of the open event panels, at most one per panel type. Panels open
// through it from a template of the application's resources (GetView, which hands back the open one)
// or of an asset package (GetABView, which refuses while one is open); every event panel calls
// CloseView<its type>() when it is destroyed, so the entry goes whichever way the panel closed. The home
// page empties the registry when it closes.
//
// A template that is missing or has no panel of the type registers nothing and gives null, so a failed
// opening never blocks the type. Main thread only.

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/tools/MonoSingleton.h"
#include "foundation/ui_base/DialogBase.h"

#include <map>
#include <string>
#include <string_view>
#include <typeindex>

/// The open event panels by type.
class ActivityViewManager {
public:
    ActivityViewManager() = delete;

    /// The open T, or a new one built from the resources template res under the UI root; null (nothing
    /// registered) when the template is missing or has no T.
    template <class T>
    static T* GetView(std::string_view res)
    {
        const auto it = mViewDict.find(typeid(T));
        if (it != mViewDict.end()) {
            return dynamic_cast<T*>(it->second.Get());
        }
        return Register<T>(InstantiateResource(res));
    }

    /// A new T built from the template res of the asset package under the UI root; null while a T is
    /// open, or (nothing registered) when the package or the template is missing or it has no T.
    template <class T>
    static T* GetABView(std::string_view packageName, std::string_view res)
    {
        if (mViewDict.count(typeid(T)) > 0) {
            return nullptr;
        }
        return Register<T>(InstantiatePackaged(packageName, res));
    }

    /// Removes T's entry, then destroys its panel; nothing when T is not registered.
    template <class T>
    static void CloseView()
    {
        const auto it = mViewDict.find(typeid(T));
        if (it == mViewDict.end()) {
            return;
        }
        const engine::Ref<DialogBase> panel = it->second;
        mViewDict.erase(it);
        if (DialogBase* open = panel.Get()) {
            engine::Destroy(open->GetGameObject());
        }
    }

    /// True while T is registered.
    template <class T>
    static bool HasView()
    {
        return mViewDict.count(typeid(T)) > 0;
    }

    /// Destroys every registered panel, then empties the registry.
    static void CloseAll();
    /// Panels registered now.
    static std::size_t Count() { return mViewDict.size(); }
    /// Forgets every entry without destroying anything (tests: a new process has none).
    static void Reset() { mViewDict.clear(); }

private:
    /// The template at the resources path under the UI root, or null with a warning.
    static engine::GameObject* InstantiateResource(std::string_view res);
    /// The package's template under the UI root, or null.
    static engine::GameObject* InstantiatePackaged(std::string_view packageName, std::string_view res);

    template <class T>
    static T* Register(engine::GameObject* instance)
    {
        if (instance == nullptr) {
            return nullptr;
        }
        T* panel = instance->GetComponent<T>();
        if (panel == nullptr) {
            DiscardWithoutPanel(*instance, Kestrel::Tools::detail::PlainTypeName<T>());
            return nullptr;
        }
        mViewDict[typeid(T)] = engine::Ref<DialogBase>(panel);
        return panel;
    }
    static void DiscardWithoutPanel(engine::GameObject& instance, const std::string& type);

    static inline std::map<std::type_index, engine::Ref<DialogBase>> mViewDict;
};
