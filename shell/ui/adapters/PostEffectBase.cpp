/*
 * Holds what a camera effect needs: it looks up the camera on waking and builds the material from
 * the shader when first asked, then reuses it.
 */
#include "shell/ui/adapters/PostEffectBase.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/resources/ComponentRegistry.h"

void PostEffectBase::Awake() { camera = GetGameObject().GetComponent<engine::Camera>(); }

engine::Material* PostEffectBase::material()
{
    if (_material == nullptr && imgShader != nullptr) {
        _material = std::make_shared<engine::Material>(imgShader);
    }
    return _material.get();
}

void PostEffectBase::SetImgShader(std::shared_ptr<const engine::Shader> shader)
{
    imgShader = std::move(shader);
    if (imgShader != nullptr) {
        _material = std::make_shared<engine::Material>(imgShader);
    }
}

// An empty name leaves the present shader alone. The material is not built here but at the first
// call of material().
void PostEffectBase::ReadTemplate(engine::TemplateReader& reader, PostEffectBase& effect)
{
    std::string name;
    reader("imgShader", name);
    if (!name.empty()) {
        effect.imgShader = engine::Shader::Find(name);
    }
}
