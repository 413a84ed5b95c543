#pragma once
// Templates ("prefabs"): JSON files under resources/ that describe an object tree.
//
//   {"name": "Dialog", "active": true, "layer": 5,
//    "transform": {"position": [0, 0, 0], "euler": [0, 0, 90], "scale": [1, 1, 1]},   (scene objects)
//    "rect": {...},                                                     (UI objects, read by the UI layer)
//    "components": [{"type": "Spinner", "speed": 45, "enabled": true}],
//    "children": [{"name": "Frame"}, {"name": "Award", "template": "UIManager/Common/award_tip"}]}
//
// A node with "template" builds that template and then applies its own name, active flag, pose,
// components and children over it. Unknown keys, unknown component types and unknown fields fail the
// load with a message naming the template and the object path. Nothing is created on failure.

#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Templates {

/// Reads a "rect" block onto an object being built (the UI layer installs one; until then the block
/// is checked to be an object and otherwise left alone). Returns false with error set on failure.
using RectReader = std::function<bool(GameObject& object, const Json& rect, std::string& error)>;
void SetRectReader(RectReader reader);

/// Runs on every tree a template put into the scene, after its creation hooks (the renderer prepares
/// there the pictures the tree draws with, so that its first frame does not). One hook; none by default.
using BuiltHook = std::function<void(GameObject& root)>;
void SetBuiltHook(BuiltHook hook);

/// True when resources/<path>.json exists.
bool Exists(std::string_view path);
/// The parsed template (cached by file); nothing with error set when missing or not JSON.
std::optional<Json> Load(std::string_view path, std::string* error = nullptr);
/// Forgets cached templates (tests that write templates).
void ClearCache();

/// Builds the template under parent (a root when null) and runs the creation hooks of what is active;
/// null with a warning (and error set when given) on failure.
GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr, std::string* error = nullptr);
/// The same for a description held in memory; sourceName names it in messages.
GameObject* InstantiateJson(const Json& description, GameObject* parent, std::string_view sourceName,
                            std::string* error = nullptr);
/// Builds a scene template: {"roots": [node, ...]} or a single node. False when it failed.
bool InstantiateScene(std::string_view path);
/// A copy of an existing object tree under parent: names, flags, poses and every component of a
/// registered copyable type (others are skipped with a warning). References held in fields are copied
/// as they are, so a copy binds its children again in its creation hook.
GameObject* Clone(const GameObject& original, GameObject* parent = nullptr);
/// The tree a template describes, kept out of the scene (no hooks run): something to copy many times
/// over. Null with a warning (and error set when given) on failure, as Instantiate.
std::unique_ptr<GameObject> BuildDetached(std::string_view path, std::string* error = nullptr);
/// True when Clone copies the tree whole: plain transforms only, and every component of a registered
/// copyable type.
bool IsCopyable(const GameObject& tree);

} // namespace engine::Templates

namespace engine {

/// Templates::Instantiate with the local pose of the template.
GameObject* Instantiate(std::string_view templatePath, GameObject* parent = nullptr);
/// Builds a template at a world position and rotation (set before its creation hooks run).
GameObject* Instantiate(std::string_view templatePath, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent = nullptr);
/// Templates::Clone.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
/// A copy of an object tree at a world position and rotation (set before its creation hooks run).
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent = nullptr);

} // namespace engine
