/*
 * Keeps one process-wide table of component types and creates, fills and copies components through
 * the functions stored there. Templates come in by name and live components by their runtime type;
 * both routes end at the same entry, and a forgotten entry counts as absent. The table's mutex is
 * held only while an entry is looked up or changed, and the stored functions run after it is
 * released, so a factory may itself call the registry. TemplateReader stands beside this and
 * remembers which keys were asked for, so that leftovers can be listed.
 */
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/ForgetRegisteredComponents.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

namespace engine {

namespace {

struct RegistryEntryBox {
    std::string name;
    std::type_index type = typeid(void);
    // Empty when the type has no default constructor, just as clone is empty without a copy
    // constructor, so both are tested before a call.
    ComponentRegistry::Factory create;
    ComponentRegistry::FieldReader read;
    ComponentRegistry::Cloner clone;
    // False once forgotten (ForgetRegisteredComponents) until the type registers again.
    bool registered = true;
};

// Entries never move once added, so the names they hold can back Component::TypeName.
struct RegistryTable {
    std::mutex mutex;
    // The transparent std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::unique_ptr<RegistryEntryBox>, std::less<>> byName;
    std::unordered_map<std::type_index, const RegistryEntryBox*> byType;
    // The same by the address of the type's type_info, filled as types are looked up: copying a picture's
    // cubes looks up each component's type, and a type_index hashes and compares the type's name.
    std::unordered_map<const std::type_info*, const RegistryEntryBox*> byTypeInfo;
};

} // namespace

namespace {

RegistryTable& Table()
{
    static RegistryTable table;
    return table;
}

// The pointer is used after the lock is gone, which relies on entries never being erased.
const RegistryEntryBox* FindByName(std::string_view name)
{
    RegistryTable& table = Table();
    const std::lock_guard lock(table.mutex);
    const auto it = table.byName.find(name);
    return it == table.byName.end() || !it->second->registered ? nullptr : it->second.get();
}

// Misses are cached too, as null. The registered flag is read on each call instead of being
// cached, so forgetting types needs no change to byTypeInfo.
const RegistryEntryBox* FindByType(const std::type_info& type)
{
    RegistryTable& table = Table();
    const std::lock_guard lock(table.mutex);
    auto known = table.byTypeInfo.find(&type);
    if (known == table.byTypeInfo.end()) {
        const auto it = table.byType.find(std::type_index(type));
        known = table.byTypeInfo.emplace(&type, it == table.byType.end() ? nullptr : it->second).first;
    }
    return known->second == nullptr || !known->second->registered ? nullptr : known->second;
}

} // namespace

// ----- TemplateReader -----

TemplateReader::TemplateReader(const Json& object) : m_Object(object), m_Reader(object) {}

// A key is noted even when the object lacks it; that does no harm, because UntakenKeys walks the
// object's own keys.
const Json* TemplateReader::Take(std::string_view key)
{
    if (std::find(m_Taken.begin(), m_Taken.end(), key) == m_Taken.end()) {
        m_Taken.emplace_back(key);
    }
    return m_Reader.Find(key);
}

void TemplateReader::Ignore(std::initializer_list<std::string_view> keys)
{
    for (const std::string_view key : keys) {
        Take(key);
    }
}

// With {"speed": 1, "sped": 2} and a reader that took only "speed", the result is "sped".
std::vector<std::string> TemplateReader::UntakenKeys() const
{
    std::vector<std::string> keys;
    if (!m_Object.is_object()) {
        return keys;
    }
    for (auto it = m_Object.begin(); it != m_Object.end(); ++it) {
        if (std::find(m_Taken.begin(), m_Taken.end(), it.key()) == m_Taken.end()) {
            keys.push_back(it.key());
        }
    }
    return keys;
}

// ----- ComponentRegistry -----

void ComponentRegistry::Add(Entry entry)
{
    RegistryTable& table = Table();
    const std::lock_guard lock(table.mutex);
    // A type looked up before it registered has a cached null here, which would hide it from now
    // on.
    table.byTypeInfo.clear();
    auto box = std::make_unique<RegistryEntryBox>();
    box->name = entry.name;
    box->type = entry.type;
    box->create = std::move(entry.create);
    box->read = std::move(entry.read);
    box->clone = std::move(entry.clone);
    const auto existing = table.byName.find(box->name);
    if (existing != table.byName.end()) {
        // Registering again (a second test, a second boot) replaces the functions in place, so names
        // already handed out stay valid.
        existing->second->type = box->type;
        existing->second->create = std::move(box->create);
        existing->second->read = std::move(box->read);
        existing->second->clone = std::move(box->clone);
        existing->second->registered = true;
        table.byType[existing->second->type] = existing->second.get();
        return;
    }
    // Taken before the move below leaves box null; the entry itself stays at the same address.
    const RegistryEntryBox* raw = box.get();
    table.byName.emplace(raw->name, std::move(box));
    // Assigned, so the latest name wins: a type registered as "A" and then "B" is found by type as
    // "B", while both names still create it.
    table.byType[raw->type] = raw;
}

bool ComponentRegistry::IsRegistered(std::string_view name) { return FindByName(name) != nullptr; }

std::vector<std::string> ComponentRegistry::Names()
{
    RegistryTable& table = Table();
    const std::lock_guard lock(table.mutex);
    std::vector<std::string> names;
    for (const auto& [name, entry] : table.byName) {
        if (entry->registered) {
            names.push_back(name);
        }
    }
    return names;
}

// Only the flag changes. Erasing the entries would leave dangling pointers in byType and
// byTypeInfo as well as in the names held by components.
void ForgetRegisteredComponents()
{
    RegistryTable& table = Table();
    const std::lock_guard lock(table.mutex);
    for (auto& [name, entry] : table.byName) {
        entry->registered = false;
    }
}

void ComponentRegistry::Stamp(Component& component, std::string_view name) { component.m_TypeName = name; }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name)
{
    const RegistryEntryBox* entry = FindByName(name);
    if (entry == nullptr || !entry->create) {
        return nullptr;
    }
    std::unique_ptr<Component> component = entry->create();
    // Stamped with the entry's own string, since the caller's name may not live as long as the
    // component.
    Stamp(*component, entry->name);
    return component;
}

// The component must really be of the type registered under name, because the stored reader casts
// it without a check. Keys nobody took are not an error here; the caller has to ask UntakenKeys.
bool ComponentRegistry::ReadFields(std::string_view name, TemplateReader& reader, Component& component)
{
    const RegistryEntryBox* entry = FindByName(name);
    if (entry == nullptr) {
        reader.Fail("no such component type");
        return false;
    }
    if (entry->read) {
        entry->read(reader, component);
    }
    return reader.Ok();
}

Component* ComponentRegistry::AddByName(GameObject& object, std::string_view name)
{
    std::unique_ptr<Component> component = Create(name);
    if (!component) {
        Log::Warning("No component type named \"" + std::string(name) + "\"");
        return nullptr;
    }
    return &object.AddComponentInstance(std::move(component));
}

std::unique_ptr<Component> ComponentRegistry::Clone(const Component& component)
{
    // typeid gives the runtime type, so an unregistered subclass of a registered type is not
    // found, rather than being copied as its base.
    const RegistryEntryBox* entry = FindByType(typeid(component));
    if (entry == nullptr || !entry->clone) {
        return nullptr;
    }
    std::unique_ptr<Component> copy = entry->clone(component);
    Stamp(*copy, entry->name);
    return copy;
}

bool ComponentRegistry::IsCopyable(const Component& component)
{
    const RegistryEntryBox* entry = FindByType(typeid(component));
    return entry != nullptr && entry->clone;
}

// The view points into the table's entry, so it stays valid after the component is destroyed.
std::string_view ComponentRegistry::NameOf(const Component& component)
{
    const RegistryEntryBox* entry = FindByType(typeid(component));
    return entry == nullptr ? std::string_view{} : std::string_view(entry->name);
}

} // namespace engine
