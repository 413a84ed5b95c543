#pragma once
// Component types by name, for templates: each type registers a name and, when it has fields that
// templates set, a reader of them:
//
//     struct Spinner : engine::Component {
//         float speed = 90.0f;
//         std::string sprite;
//         static void ReadTemplate(engine::TemplateReader& r, Spinner& s) { r("speed", s.speed)("sprite", s.sprite); }
//     };
//     engine::ComponentRegistry::Register<Spinner>("Spinner");   // uses Spinner::ReadTemplate
//
// Registration is explicit (each layer has a function that registers its types and the program and
// the tests call it), because a static library drops self-registering objects nobody references.
// A template naming an unknown type, or a field the reader did not take, fails to load.

#include "engine/core/Component.h"
#include "engine/json/JsonMath.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Transform;

/// Reads the fields of one component (or block) of a template and notes which keys it took.
class TemplateReader {
public:
    explicit TemplateReader(const Json& object);

    /// Reads key into field when present (see JsonRecord.h for the rules); marks the key as taken.
    template <class T>
    TemplateReader& operator()(std::string_view key, T& field)
    {
        Take(key);
        m_Reader(key, field);
        return *this;
    }
    /// The raw value of key (marking it taken), or null when absent.
    const Json* Take(std::string_view key);
    /// True when key is present.
    bool Has(std::string_view key) const { return m_Reader.Has(key); }
    /// Records an error of the caller's own.
    void Fail(std::string message) { m_Reader.Fail(std::move(message)); }
    /// Marks keys as taken without reading them (keys a type accepts and ignores).
    void Ignore(std::initializer_list<std::string_view> keys);
    bool Ok() const { return m_Reader.Ok(); }
    const std::string& Error() const { return m_Reader.Error(); }
    /// The keys present that nobody took, in text order.
    std::vector<std::string> UntakenKeys() const;

private:
    const Json& m_Object;
    JsonReader m_Reader;
    std::vector<std::string> m_Taken;
};

/// Registered component types.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using FieldReader = std::function<void(TemplateReader&, Component&)>;
    using Cloner = std::function<std::unique_ptr<Component>(const Component&)>;

    /// Registers T under name; its fields are read by T::ReadTemplate(TemplateReader&, T&) when it has one.
    template <class T>
    static void Register(std::string name);
    /// Registers T under name with a field reader read(TemplateReader&, T&).
    template <class T, class F>
    static void Register(std::string name, F read);

    /// True when a type has that name.
    static bool IsRegistered(std::string_view name);
    /// Every registered name, sorted.
    static std::vector<std::string> Names();
    /// A new component of the named type (no owner yet), or null.
    static std::unique_ptr<Component> Create(std::string_view name);
    /// Reads template fields into a component of the named type; false (reader holds why) on failure.
    static bool ReadFields(std::string_view name, TemplateReader& reader, Component& component);
    /// Adds a component by type name to an object (hooks as AddComponent); null for an unknown name.
    static Component* AddByName(GameObject& object, std::string_view name);
    /// A copy of a component of a registered copyable type (no owner yet), or null.
    static std::unique_ptr<Component> Clone(const Component& component);
    /// True when Clone makes a copy of the component.
    static bool IsCopyable(const Component& component);
    /// The registered name of a component's type ("" when unregistered).
    static std::string_view NameOf(const Component& component);

private:
    struct Entry {
        std::string name;
        std::type_index type = typeid(void);
        Factory create;
        FieldReader read;
        Cloner clone;
    };
    static void Add(Entry entry);
    static void Stamp(Component& component, std::string_view name);
};

template <class T, class F>
void ComponentRegistry::Register(std::string name, F read)
{
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    Entry entry;
    entry.name = std::move(name);
    entry.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T>) {
        entry.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    entry.read = [read](TemplateReader& reader, Component& component) { read(reader, static_cast<T&>(component)); };
    if constexpr (std::is_copy_constructible_v<T>) {
        entry.clone = [](const Component& component) {
            return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(component)));
        };
    }
    Add(std::move(entry));
}

template <class T>
void ComponentRegistry::Register(std::string name)
{
    if constexpr (requires(TemplateReader& r, T& t) { T::ReadTemplate(r, t); }) {
        Register<T>(std::move(name), [](TemplateReader& r, T& t) { T::ReadTemplate(r, t); });
    } else {
        Register<T>(std::move(name), [](TemplateReader&, T&) {});
    }
}

} // namespace engine
