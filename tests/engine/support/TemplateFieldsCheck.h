#pragma once
// Checks that a component's clone holds every field its template set: each case builds the component
// from a template entry that sets all of its fields (each member of each level's `Fields` must leave
// its default, so a new field needs a new value in the case), clones it, and compares level by level.
// A level is the class itself or a base with fields of its own, named in the case:
//
//     {"Image", R"("sprite": "icon_gold", ...)", FieldsOf<Image, Graphic, Image>()}

#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/ForgetRegisteredComponents.h"
#include "engine/resources/Templates.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine_test {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Stands in for any member when counting how many initialisers an aggregate takes. An optional takes
// it through its own converting constructor, so offering one too would be ambiguous.
struct AnyMember {
    template <class T>
    requires(!IsOptional<T>::value)
    operator T() const;
};

template <class F, class... Taken>
constexpr std::size_t MemberCount()
{
    if constexpr (requires { F{Taken{}..., AnyMember{}}; }) {
        return MemberCount<F, Taken..., AnyMember>();
    } else {
        return sizeof...(Taken);
    }
}

// The members of an aggregate as a tuple of references.
template <class F>
auto Members(const F& fields)
{
    constexpr std::size_t n = MemberCount<F>();
    static_assert(n >= 1 && n <= 16, "a Fields struct of 1 to 16 members");
    if constexpr (n == 1) {
        const auto& [m0] = fields;
        return std::tie(m0);
    } else if constexpr (n == 2) {
        const auto& [m0, m1] = fields;
        return std::tie(m0, m1);
    } else if constexpr (n == 3) {
        const auto& [m0, m1, m2] = fields;
        return std::tie(m0, m1, m2);
    } else if constexpr (n == 4) {
        const auto& [m0, m1, m2, m3] = fields;
        return std::tie(m0, m1, m2, m3);
    } else if constexpr (n == 5) {
        const auto& [m0, m1, m2, m3, m4] = fields;
        return std::tie(m0, m1, m2, m3, m4);
    } else if constexpr (n == 6) {
        const auto& [m0, m1, m2, m3, m4, m5] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5);
    } else if constexpr (n == 7) {
        const auto& [m0, m1, m2, m3, m4, m5, m6] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6);
    } else if constexpr (n == 8) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7);
    } else if constexpr (n == 9) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8);
    } else if constexpr (n == 10) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9);
    } else if constexpr (n == 11) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10);
    } else if constexpr (n == 12) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11);
    } else if constexpr (n == 13) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12);
    } else if constexpr (n == 14) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13);
    } else if constexpr (n == 15) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14);
    } else {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15);
    }
}

// The member numbers at which two Fields are equal (same) or differ (!same).
template <class T>
bool Same(const T& a, const T& b)
{
    return a == b;
}
// A curve has no == of its own.
inline bool Same(const engine::AnimationCurve& a, const engine::AnimationCurve& b) { return a.Keys() == b.Keys(); }

template <class F>
std::vector<std::size_t> MembersWhere(bool same, const F& a, const F& b)
{
    std::vector<std::size_t> found;
    const auto left = Members(a);
    const auto right = Members(b);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((same == Same(std::get<I>(left), std::get<I>(right)) ? found.push_back(I) : void()), ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(left)>>());
    return found;
}

template <class T>
std::string NameOf()
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string readable = status == 0 && name != nullptr ? name : typeid(T).name();
    std::free(name);
    return readable;
}

inline std::string Numbers(const std::vector<std::size_t>& numbers)
{
    std::string text;
    for (const std::size_t n : numbers) {
        text += (text.empty() ? "#" : ", #") + std::to_string(n);
    }
    return text;
}

// Checks one level of a component's fields (its own class or one of its bases): the template set every
// member away from its default, and the copy holds the same.
template <class Level, class T>
void CheckLevel(const std::string& type, const T& original, const T& copy)
{
    const auto& read = static_cast<const Level&>(original).TemplateFields();
    const auto& copied = static_cast<const Level&>(copy).TemplateFields();
    using Fields = std::remove_cvref_t<decltype(read)>;
    const std::vector<std::size_t> atDefault = MembersWhere(true, read, Fields{});
    EXPECT_TRUE(atDefault.empty()) << type << ": the case leaves " << NameOf<Level>() << " member "
                                   << Numbers(atDefault)
                                   << " at its default; set it, so that a copy that drops it shows";
    const std::vector<std::size_t> lost = MembersWhere(false, read, copied);
    EXPECT_TRUE(lost.empty()) << type << ": a copy loses " << NameOf<Level>() << " member " << Numbers(lost);
}

using Check = std::function<void(const std::string& type, engine::GameObject& original, engine::GameObject& copy)>;

// The component of type T on both objects, each level of its fields checked.
template <class T, class... Levels>
Check FieldsOf()
{
    return [](const std::string& type, engine::GameObject& original, engine::GameObject& copy) {
        const T* read = original.GetComponent<T>();
        const T* copied = copy.GetComponent<T>();
        ASSERT_NE(read, nullptr) << type << " was not built";
        ASSERT_NE(copied, nullptr) << type << " was not copied";
        (CheckLevel<Levels>(type, *read, *copied), ...);
    };
}

struct CloneCase {
    const char* type;
    // The component's template entry, every field set away from its default.
    const char* fields;
    Check check;
};

/// Builds each case on an object "Probe" with the given children (a JSON list: the objects its paths
/// name) under parent, clones it there, and runs the case's check.
inline void CheckClones(const std::vector<CloneCase>& cases, const std::string& children, engine::GameObject* parent)
{
    for (const CloneCase& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string text = std::string(R"({"name": "Probe", "rect": {}, "children": )") + children +
                                 R"(, "components": [{"type": ")" + c.type + "\"" + (*c.fields != '\0' ? ", " : "") +
                                 c.fields + "}]}";
        const nlohmann::json description = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(description.is_discarded()) << text;
        std::string error;
        engine::GameObject* original = engine::Templates::InstantiateJson(description, parent, c.type, &error);
        ASSERT_NE(original, nullptr) << error;
        engine::GameObject* copy = engine::Templates::Clone(*original, parent);
        ASSERT_NE(copy, nullptr);
        c.check(c.type, *original, *copy);
    }
}

// Component type names of a template node and everything below it.
inline void CollectTypes(const nlohmann::json& node, std::set<std::string>& types)
{
    if (!node.is_object()) {
        return;
    }
    if (const auto components = node.find("components"); components != node.end() && components->is_array()) {
        for (const nlohmann::json& component : *components) {
            if (component.is_object() && component.contains("type") && component["type"].is_string()) {
                types.insert(component["type"].get<std::string>());
            }
        }
    }
    for (const char* list : {"children", "roots"}) {
        if (const auto children = node.find(list); children != node.end() && children->is_array()) {
            for (const nlohmann::json& child : *children) {
                CollectTypes(child, types);
            }
        }
    }
}

/// Every component type named by a template under the shipped resources.
inline std::set<std::string> TypesInShippedTemplates()
{
    std::set<std::string> types;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ANT_RESOURCES_DIR)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            std::ifstream stream(entry.path());
            CollectTypes(nlohmann::json::parse(stream, nullptr, false), types);
        }
    }
    return types;
}

/// The names that registerGroup adds to what registerBefore registers (the registry is left holding
/// both). Each must clone at all (a member that cannot be copied deletes a defaulted copy, and the
/// registry then skips the type without a word), and each that a shipped template uses needs a case;
/// the types in uncopyable delete their copy on purpose and must stay so.
inline void CheckEveryUsedTypeHasACase(const std::vector<CloneCase>& cases, const std::function<void()>& registerBefore,
                                       const std::function<void()>& registerGroup,
                                       const std::set<std::string>& uncopyable = {})
{
    engine::ForgetRegisteredComponents();
    registerBefore();
    const std::vector<std::string> before = engine::ComponentRegistry::Names();
    registerGroup();
    std::set<std::string> covered;
    for (const CloneCase& c : cases) {
        covered.insert(c.type);
    }
    const std::set<std::string> used = TypesInShippedTemplates();
    ASSERT_TRUE(used.count("Image") == 1) << "no templates found under " << ANT_RESOURCES_DIR;
    std::size_t added = 0;
    for (const std::string& name : engine::ComponentRegistry::Names()) {
        if (std::find(before.begin(), before.end(), name) != before.end()) {
            continue;
        }
        ++added;
        const std::unique_ptr<engine::Component> made = engine::ComponentRegistry::Create(name);
        ASSERT_NE(made, nullptr) << name;
        if (uncopyable.count(name) == 1) {
            EXPECT_EQ(engine::ComponentRegistry::Clone(*made), nullptr) << name << " copies now; give it a case";
            continue;
        }
        if (used.count(name) == 1) {
            EXPECT_EQ(covered.count(name), 1u) << name << " is used by a shipped template and has no clone case";
        }
        EXPECT_NE(engine::ComponentRegistry::Clone(*made), nullptr) << name << " cannot be copied";
    }
    EXPECT_GT(added, 0u) << "the group registers nothing of its own";
}

} // namespace engine_test
