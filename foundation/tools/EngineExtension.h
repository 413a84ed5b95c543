#pragma once
// Small operations that screens and scene code apply to engine values again and again.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Image;
class Label;
class Material;
} // namespace engine

namespace EngineExtension {

// One-coordinate setters: each changes one component and keeps the other two.

void SetPositionX(engine::Transform& transform, float value);
void SetPositionY(engine::Transform& transform, float value);
void SetPositionZ(engine::Transform& transform, float value);
void AddPositionX(engine::Transform& transform, float value);
void AddPositionY(engine::Transform& transform, float value);
void AddPositionZ(engine::Transform& transform, float value);
void SetLocalPositionX(engine::Transform& transform, float value);
void SetLocalPositionY(engine::Transform& transform, float value);
void SetLocalPositionZ(engine::Transform& transform, float value);
void AddLocalPositionX(engine::Transform& transform, float value);
void AddLocalPositionY(engine::Transform& transform, float value);
void AddLocalPositionZ(engine::Transform& transform, float value);
/// All three components of the local scale become value.
void SetLocalScale(engine::Transform& transform, float value);
void SetLocalScaleX(engine::Transform& transform, float value);
void SetLocalScaleY(engine::Transform& transform, float value);
void SetLocalScaleZ(engine::Transform& transform, float value);
void AddLocalScaleX(engine::Transform& transform, float value);
void AddLocalScaleY(engine::Transform& transform, float value);
void AddLocalScaleZ(engine::Transform& transform, float value);

/// True when the object is part of the live scene (false for a template being built).
bool InScene(const engine::GameObject& gameObject);
/// The render layer of the object and every descendant (inactive ones included) becomes layer.
void SetLayerRecursively(engine::GameObject& gameObject, int layer);

/// (x, z): the ground-plane part.
engine::Vector2 ToVector2(const engine::Vector3& vector3);
/// (x, 0, y).
engine::Vector3 ToVector3(const engine::Vector2& vector2);
/// (x, y, the 2D vector's y).
engine::Vector3 ToVector3(const engine::Vector2& vector2, float y);
/// Turns the object to face a point of the ground plane ((a, b) stands for (a, _, b)); nothing when
/// the point lies straight above or below it.
void LookAt2D(engine::Transform& transform, const engine::Vector2& lookAtPoint2D);

/// How FindChildByChild searches; by default everything below, inactive objects included.
struct ChildSearch {
    /// Objects destroyed this frame (listed until the frame ends) are skipped with all below them.
    bool skipDestroying = false;
    /// Only the direct look-up, no subtree searched: for parts that must sit at exactly that path.
    bool directOnly = false;
};

/// The search by name (or "a/b" path) that screens bind with, below an object (itself excluded). At
/// each level the direct look-up comes first; only when it finds nothing is each child's subtree
/// searched the same way, child by child in sibling order. Below Root:
///
///     Root              "Row"      -> Root/Row (a direct child before anything deeper)
///       Panel           "Text"     -> Root/Panel/Text (Panel's subtree before Btn's, and in it the
///         Row                          direct child before Row's)
///           Text        "Row/Text" -> Root/Panel/Row/Text (Root/Row holds no Text)
///         Text          "Btn/Text" -> Root/Btn/Text
///       Btn
///         Text
///       Row
///
/// Null when nothing matches.
engine::Transform* FindChildByChild(const engine::Transform& transform, std::string_view name, ChildSearch search = {});
/// The same search from a scene object, giving the object found.
engine::GameObject* FindChildByChild(const engine::GameObject& root, std::string_view name, ChildSearch search = {});
/// The object's world position.
engine::Vector3 LocalPos2WorldPos(const engine::Transform& transform);

/// The grey UI material "UIManager/CollectTask/UIGray", loaded on first use and kept for the run
/// (null, and tried again next time, while it cannot be loaded).
const std::shared_ptr<engine::Material>& GaryMaterial();
/// Greys an image out (the grey material) or back (the default material); nothing for null.
void SetImgGary(engine::Image* img, bool isGary);
/// Greys a text label out or back; nothing for null.
void SetTxtGary(engine::Label* txt, bool isGary);
/// SetImgGary on every active image of the object and its descendants; nothing for null.
void GrayImages(engine::GameObject* obj, bool isGray);
/// SetTxtGary on every active text label of the object and its descendants; nothing for null.
void GrayTexts(engine::GameObject* obj, bool isGray);
/// GrayImages, then GrayTexts.
void GrayUi(engine::GameObject* obj, bool isGray);

/// Destroys every child (at the end of the frame; until then they still count); nothing for null.
void DestroyAllChild(const engine::Transform* t);
/// Destroys every child.
void RemoveAllChildren(const engine::Transform& transform);
/// Every child becomes active or inactive; nothing for null.
void ShowOrHideAllChild(const engine::Transform* t, bool bShow);
/// Child i becomes active exactly when i < nNum.
void ShowChildByCount(const engine::Transform& t, int nNum);

/// The element at nIndex, or the zero value of T for an absent list or an index outside it.
template <class T>
T Index(const std::vector<T>* list, int nIndex)
{
    if (list == nullptr || nIndex < 0 || static_cast<std::size_t>(nIndex) >= list->size()) {
        return T{};
    }
    return (*list)[static_cast<std::size_t>(nIndex)];
}

template <class T>
T Index(const std::vector<T>& list, int nIndex)
{
    return Index(&list, nIndex);
}

/// The value under tkey, or the zero value of V.
template <class Map, class K>
typename Map::mapped_type TryGetKeyValue(const Map& dict, const K& tkey)
{
    const auto it = dict.find(tkey);
    return it != dict.end() ? it->second : typename Map::mapped_type{};
}

/// A uniformly chosen element (the engine's random generator), or the zero value of T for an absent or
/// empty list.
template <class T>
T RandonOne(const std::vector<T>* list)
{
    if (list == nullptr || list->empty()) {
        return T{};
    }
    return (*list)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list->size())))];
}

template <class T>
T RandonOne(const std::vector<T>& list)
{
    return RandonOne(&list);
}

/// Element n of an argument array as T, or the zero value of T with a warning when the array is absent,
/// n lies outside it, or the element is not a T.
template <class T>
T GetValue(const std::vector<std::any>* param, int n)
{
    if (param == nullptr || n < 0 || static_cast<std::size_t>(n) >= param->size()) {
        engine::Log::Warning(" Param Index is Bigger Than the Length");
        return T{};
    }
    if (const T* value = std::any_cast<T>(&(*param)[static_cast<std::size_t>(n)])) {
        return *value;
    }
    engine::Log::Warning(" Param Type Is Not The Asked One");
    return T{};
}

template <class T>
T GetValue(const std::vector<std::any>& param, int n)
{
    return GetValue<T>(&param, n);
}

/// T read from JSON text, or from its top-level member key when the text has one; nothing for an empty
/// text. Any failure is logged as an error and gives nothing.
template <class T>
std::optional<T> GetJsonData(std::string_view str, std::string_view key = "")
{
    if (str.empty()) {
        return std::nullopt;
    }
    const auto fail = [](const std::string& message) -> std::optional<T> {
        engine::Log::Error("Init List Config From String Error：" + message);
        return std::nullopt;
    };
    const engine::JsonParseResult parsed = engine::ParseJson(str);
    if (!parsed.Ok()) {
        return fail(parsed.error);
    }
    const engine::Json* source = &parsed.value;
    if (!key.empty()) {
        if (!parsed.value.is_object()) {
            return fail("the text is not an object, so it has no member \"" + std::string(key) + "\"");
        }
        if (const engine::Json* member = engine::FindMember(parsed.value, key)) {
            source = member;
        }
    }
    T value{};
    std::string error;
    if (!engine::FromJson(*source, value, &error)) {
        return fail(error);
    }
    return value;
}

} // namespace EngineExtension
