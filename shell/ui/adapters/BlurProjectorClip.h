#pragma once
// BlurProjectorClip: blurs what its camera rendered, BlurAmount times horizontally then vertically.

#include "engine/render/Camera.h"
#include "shell/ui/adapters/PostEffectBase.h"

/// A blur over the camera's picture; 0 passes or no shader passes the picture through.
class BlurProjectorClip : public PostEffectBase, public engine::ImageEffect {
public:
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;

    /// Template fields: "imgShader", "BlurAmount", "SampleStep".
    static void ReadTemplate(engine::TemplateReader& reader, BlurProjectorClip& effect);

    int BlurAmount = 0;
    /// Sample distance in pixels.
    float SampleStep = 2.0f;
};
