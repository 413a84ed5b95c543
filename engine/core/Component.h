#pragma once
// Component: behaviour attached to a GameObject, with the lifecycle Awake, OnEnable, Start (before
// the first Update), Update, LateUpdate, FixedUpdate, OnDisable, OnDestroy, plus the application
// focus, pause and quit notifications. Hooks run only while the object is active in the hierarchy;
// Awake and OnEnable of an object created inactive wait until it is first activated.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class GameObject;
class Transform;

/// Base of every component.
class Component : public Object {
public:
    ~Component() override;

    /// The object this component is attached to.
    GameObject& GetGameObject() const { return *m_GameObject; }
    /// The object, or null while the component is not attached (a copy being built).
    GameObject* GameObjectOrNull() const { return m_GameObject; }
    /// The object's transform.
    Transform& GetTransform() const;
    /// The object's name.
    const std::string& Name() const;

    /// The component's own enabled flag.
    bool Enabled() const { return m_Enabled; }
    /// Turns the component on or off (OnEnable / OnDisable when the object is active).
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;

    /// The name it was registered under for templates ("" when it was never registered).
    std::string_view TypeName() const { return m_TypeName; }

    /// Update order of this type: lower first; components of equal order update in creation order.
    /// Derived types inherit their base's number.
    virtual int ExecutionOrder() const { return 0; }

    /// Starts a routine owned by this component and runs it to its first wait; refused (empty handle,
    /// warning) while the object is inactive or the component is being destroyed.
    RoutineHandle StartRoutine(Routine routine);
    /// Ends one of this component's routines without resuming it.
    void StopRoutine(RoutineHandle handle);
    /// Ends every routine of this component.
    void StopAllRoutines();

    /// The first component of type T on the same object.
    template <class T>
    T* GetComponent() const;

    /// The number of its class among the classes of attached components (0 before it is attached).
    std::uint32_t ClassNumber() const { return m_ClassNumber; }

protected:
    Component();
    /// A copy (for cloning objects) gets a fresh identity and no owner; only the enabled flag is copied.
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base frame calls do nothing and say so: the application then stops making that call on this
    // component, so an idle frame costs only what does work in it. An override never calls the base's
    // (nor that of a base type that does not override it).
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Application;
    friend class ComponentRegistry;

    GameObject* m_GameObject = nullptr;
    std::string_view m_TypeName;
    std::uint64_t m_Serial = 0;
    std::uint32_t m_ClassNumber = 0;
    int m_Order = 0;
    std::size_t m_PendingStartSlot = SIZE_MAX; // its place in the application's list of pending starts
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnabledNow = false;  // OnEnable ran without a matching OnDisable
    bool m_IsTransform = false; // transforms take no frame calls
    // The frame calls found to be the base's (the application's k...Call bits): not made again.
    std::uint8_t m_SkippedFrameCalls = 0;
};

namespace detail {

/// A number for each class of component (1 up), given as a component of it is attached; safe from
/// any thread. Numbers are facts about the program's classes, kept for the whole process.
std::uint32_t ClassNumberOf(const std::type_info& type);

inline constexpr std::uint32_t kRememberedClasses = 2048;

/// Per T and class number, whether that class is a T: 0 not asked yet, 1 no, 2 yes.
template <class T>
inline std::atomic<std::uint8_t> g_ClassIsA[kRememberedClasses];

} // namespace detail

/// The component as a T, or null: dynamic_cast's answer, remembered per class of component, so that
/// the lookups the frame makes over every object's components cost a table read instead of a walk
/// over the class tree (and its name comparisons).
template <class T>
T* ComponentCast(Component* component)
{
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<Plain, Component>) {
        return component;
    } else {
        if (component == nullptr) {
            return nullptr;
        }
        const std::uint32_t number = component->ClassNumber();
        if (number == 0 || number >= detail::kRememberedClasses) {
            return dynamic_cast<T*>(component);
        }
        std::atomic<std::uint8_t>& known = detail::g_ClassIsA<Plain>[number];
        std::uint8_t answer = known.load(std::memory_order_relaxed);
        if (answer == 0) {
            answer = dynamic_cast<T*>(component) != nullptr ? 2 : 1;
            known.store(answer, std::memory_order_relaxed);
        }
        if (answer == 1) {
            return nullptr;
        }
        if constexpr (std::is_base_of_v<Component, Plain>) {
            return static_cast<T*>(component);
        } else {
            return dynamic_cast<T*>(component); // an interface beside Component: the cast finds its place
        }
    }
}

template <class T>
const T* ComponentCast(const Component* component)
{
    return ComponentCast<const T>(const_cast<Component*>(component));
}

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const
{
    return m_GameObject->GetComponent<T>();
}

} // namespace engine
