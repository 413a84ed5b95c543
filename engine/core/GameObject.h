#pragma once
// GameObject: a named node of the scene graph with an active flag, an ordered list of children it
// owns, its components and its transform. Destroy marks it; it stays in its parent's child list, and
// Refs to it stay valid, until it is freed at the end of the frame.

#include "engine/core/ChildList.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Transform;
class Application;

/// A node of the scene graph.
class GameObject final : public Object {
public:
    /// Creates an object under parent (a root of the current scene when null), active, with a Transform.
    static GameObject& Create(std::string name, GameObject* parent = nullptr);
    /// The first object found active by name ("Canvas") or by path from a root ("Canvas/Frame").
    static GameObject* FindActive(std::string_view nameOrPath);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    /// The object's own active flag.
    bool ActiveSelf() const { return m_ActiveSelf; }
    /// Active itself and every ancestor active (and part of the scene).
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    /// Sets the own flag; runs OnEnable / OnDisable (and a first Awake) down the subtree as it changes.
    void SetActive(bool active);

    /// Render layer number (0 = "Default").
    int Layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }

    // ----- hierarchy -----
    GameObject* Parent() const { return m_Parent; }
    /// The topmost ancestor (itself for a root).
    GameObject& Root();
    std::size_t ChildCount() const { return m_Children.Count(); }
    /// Child by index in sibling order; null when out of range.
    GameObject* GetChild(std::size_t index) const;
    /// The children in sibling order.
    std::vector<GameObject*> Children() const;
    /// The first direct child with the name (inactive included).
    GameObject* FindChild(std::string_view name) const;
    /// A descendant by a path of child names, "a/b/c" (inactive included; first match at each step).
    GameObject* Find(std::string_view path) const;
    /// The path of names from the root, "Canvas/Frame/BtnClose".
    std::string Path() const;
    /// True when other is this object or one of its ancestors.
    bool IsChildOf(const GameObject& other) const;
    /// Moves under parent (a root when null), last among its new siblings. With worldPositionStays the
    /// world pose is kept, else the local one. Refused (warning) for a parent inside its own subtree.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    /// Index among its siblings (roots count among the roots).
    std::size_t GetSiblingIndex() const;
    /// Moves among its siblings (clamped to the last place).
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // ----- components -----
    Transform& GetTransform() const { return *m_Transform; }
    /// Adds a new T; on an active object its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    /// The first component that is a T (the transform included), or null.
    template <class T>
    T* GetComponent() const;
    /// Every component that is a T, in order.
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Calls visit(T&) for every component that is a T, in order, without making a list (one that
    /// visit adds is visited too).
    template <class T, class F>
    void ForEachComponent(F&& visit) const;
    /// The T, added when missing.
    template <class T>
    T& GetOrAddComponent();
    /// The first T on this object or a descendant, depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// The first T on this object or an ancestor.
    template <class T>
    T* GetComponentInParent() const;
    /// Every component, transform first.
    std::vector<Component*> GetAllComponents() const;

    // ----- scene -----
    /// Keeps this object's root across scene loads (a non-root marks its root, with a warning).
    void DontDestroyOnLoad();
    bool IsKeptAcrossLoads() const { return m_KeepAcrossLoads; }
    /// True while part of the live scene graph (false while a template is being built).
    bool IsInScene() const { return m_InScene; }

    /// Replaces the Transform with a T derived from it (RectTransform for UI objects), keeping the
    /// local pose; for objects that are being built, before other code holds the old transform.
    template <class T>
    T& UseTransform();

    // ----- for the engine's own builders -----
    /// An object outside the scene (no hooks run) for a builder to fill before attaching it.
    static std::unique_ptr<GameObject> CreateDetached(std::string name);
    /// Attaches a detached tree under parent (a root when null) and runs its creation hooks.
    static GameObject& Attach(std::unique_ptr<GameObject> object, GameObject* parent);
    /// Adds a detached child to a detached object (no hooks).
    GameObject& AddDetachedChild(std::unique_ptr<GameObject> child);
    /// Adds an already built component (hooks as for AddComponent).
    Component& AddComponentInstance(std::unique_ptr<Component> component);
    /// Puts an already built transform in place of the current one (keeping the local pose).
    void ReplaceTransform(std::unique_ptr<Transform> transform) { SetTransformInstance(std::move(transform)); }

private:
    friend class Application;
    friend class ChildList;
    friend class Component;

    explicit GameObject(std::string name);

    void SetTransformInstance(std::unique_ptr<Transform> transform);
    void RunAddHooks(Component& component);
    void UpdateHierarchyActivation(bool runHooks);
    void CollectSubtree(std::vector<GameObject*>& out);
    // Links this detached tree (owned by self) under parent, a root when null, and sets its scene flag.
    void LinkUnder(std::unique_ptr<GameObject> self, GameObject* parent);
    ChildList& SiblingList();
    const ChildList& SiblingList() const;
    std::unique_ptr<GameObject> DetachFromSiblings();

    std::string m_Name;
    GameObject* m_Parent = nullptr;
    ChildList m_Children;
    std::size_t m_SiblingSlot = 0;                        // kept by the ChildList that holds it
    std::vector<std::unique_ptr<Component>> m_Components; // [0] is the transform
    Transform* m_Transform = nullptr;
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_InScene = false;
    bool m_KeepAcrossLoads = false;
};

} // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static_assert(!std::is_base_of_v<Transform, T>, "use UseTransform for transforms");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AddComponentInstance(std::move(component));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const
{
    for (const auto& component : m_Components) {
        if (auto* typed = ComponentCast<T>(component.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> found;
    for (const auto& component : m_Components) {
        if (auto* typed = ComponentCast<T>(component.get())) {
            found.push_back(typed);
        }
    }
    return found;
}

template <class T, class F>
void GameObject::ForEachComponent(F&& visit) const
{
    for (std::size_t i = 0; i < m_Components.size(); ++i) {
        if (auto* typed = ComponentCast<T>(m_Components[i].get())) {
            visit(*typed);
        }
    }
}

template <class T>
T& GameObject::GetOrAddComponent()
{
    if (T* existing = GetComponent<T>()) {
        return *existing;
    }
    return AddComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !m_ActiveInHierarchy) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : m_Children.Compact()) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    if (!includeInactive && !m_ActiveInHierarchy) {
        return found;
    }
    for (T* own : GetComponents<T>()) {
        found.push_back(own);
    }
    for (const auto& child : m_Children.Compact()) {
        for (T* item : child->GetComponentsInChildren<T>(includeInactive)) {
            found.push_back(item);
        }
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const
{
    for (const GameObject* object = this; object != nullptr; object = object->m_Parent) {
        if (T* found = object->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T& GameObject::UseTransform()
{
    static_assert(std::is_base_of_v<Transform, T>, "UseTransform takes a Transform type");
    if (T* existing = dynamic_cast<T*>(m_Transform)) {
        return *existing;
    }
    auto transform = std::make_unique<T>();
    T& ref = *transform;
    SetTransformInstance(std::move(transform));
    return ref;
}

} // namespace engine
