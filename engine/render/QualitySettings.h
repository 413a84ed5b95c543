#pragma once
// QualitySettings: the quality choices a scene sets for the run. The renderer draws no shadows, so the
// shadow projection is only kept and answered back.

namespace engine {

enum class ShadowProjection { CloseFit, StableFit };

namespace QualitySettings {

/// The running application's shadow projection (StableFit until set; StableFit without an application).
ShadowProjection GetShadowProjection();
void SetShadowProjection(ShadowProjection projection);

} // namespace QualitySettings

} // namespace engine
