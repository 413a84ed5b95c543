/*
 * Looks for the renderer from the most specific place to the widest, so that an object with
 * several meshes yields its main one.
 */
#include "ant_view/infrastructure/ViewMeshResolver.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace ViewMeshResolver {

engine::MeshRenderer* FindMeshRenderer(const engine::GameObject* root)
{
    if (root == nullptr) {
        return nullptr;
    }
    if (auto* own = root->GetComponent<engine::MeshRenderer>()) {
        return own;
    }
    if (const engine::GameObject* model = root->FindChild("Model")) {
        if (auto* renderer = model->GetComponent<engine::MeshRenderer>()) {
            return renderer;
        }
    }
    // Reached also when "Model" exists but carries no renderer itself, as when its mesh sits
    // deeper.
    return root->GetComponentInChildren<engine::MeshRenderer>(true);
}

} // namespace ViewMeshResolver
