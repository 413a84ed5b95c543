#pragma once
// Registers the render components under their template names: "Camera", "MeshFilter",
// "MeshRenderer", "SpriteRenderer".

namespace engine {

/// Makes the render components known to templates; safe to call more than once.
void RegisterRenderComponents();

} // namespace engine
