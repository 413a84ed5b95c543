#pragma once
// Small lookups the car puzzle's pieces share: materials and sprites by resource path (nothing, and no
// warning, for a path that has none), children by path, and showing or hiding a child that may be
// missing from a template.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Material;
class MeshRenderer;
class ParticleSystem;
struct Sprite;
} // namespace engine

namespace PieceResources {

/// The shared material at path, or null when there is none.
std::shared_ptr<engine::Material> SharedMaterial(std::string_view path);
/// An own copy of the material at path, or null when there is none.
std::shared_ptr<engine::Material> OwnMaterial(std::string_view path);
/// The sprite at path, or null when there is none.
std::shared_ptr<const engine::Sprite> Sprite(std::string_view path);

/// The object at a path below root ("CarModel/TolvaBlock"), or an empty handle.
engine::Ref<engine::GameObject> Child(const engine::GameObject& root, std::string_view path);
/// The first T on the object at a path below root, or an empty handle.
template <class T>
engine::Ref<T> ChildComponent(const engine::GameObject& root, std::string_view path)
{
    engine::GameObject* object = root.Find(path);
    return object != nullptr ? engine::Ref<T>(object->GetComponent<T>()) : engine::Ref<T>();
}
/// Shows or hides the object when it is there.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active);
/// Gives the renderer the material as its own; a null material leaves it with none.
void AssignMaterial(const engine::Ref<engine::MeshRenderer>& renderer, std::shared_ptr<engine::Material> material);
/// Plays an effect again from its start, when it is there.
void Restart(const engine::Ref<engine::ParticleSystem>& effect);

} // namespace PieceResources
