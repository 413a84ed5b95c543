#pragma once
// PostEffectBase: a camera effect's shader, the camera it sits on and the material made from the shader.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Camera;
class Material;
class Shader;
class TemplateReader;
} // namespace engine

/// The base of the camera effects.
class PostEffectBase : public engine::Component {
public:
    /// The material of the shader, made on first use; null without a shader.
    engine::Material* material();
    const std::shared_ptr<const engine::Shader>& ImgShader() const { return imgShader; }
    /// Stores the shader and, when it is not null, makes a new material from it.
    void SetImgShader(std::shared_ptr<const engine::Shader> shader);
    engine::Camera* GetCamera() const { return camera.Get(); }

    /// Template fields: "imgShader" (shader name).
    static void ReadTemplate(engine::TemplateReader& reader, PostEffectBase& effect);

protected:
    void Awake() override;

    std::shared_ptr<const engine::Shader> imgShader;
    engine::Ref<engine::Camera> camera;
    std::shared_ptr<engine::Material> _material;
};
