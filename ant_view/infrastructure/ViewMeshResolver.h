#pragma once

namespace engine {
class GameObject;
class MeshRenderer;
} // namespace engine

namespace ViewMeshResolver {

// The mesh renderer of a view object: on the root, else on its direct child "Model", else the first
// among its descendants (inactive ones included); null when there is none.
engine::MeshRenderer* FindMeshRenderer(const engine::GameObject* root);

} // namespace ViewMeshResolver
