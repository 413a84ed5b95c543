#pragma once

// The two formulas the view uses to fit the orthographic camera and the tilted background plane to the
// screen; they share the playfield's measures.
namespace AntScreenFit {

// baseSize when aspect (width / height) >= designAspect; otherwise the half height at which the
// content's half width plus the margin still fits across.
float OrthoSize(float aspect, float contentHalfWidth, float screenMargin, float baseSize, float designAspect);

// The uniform scale at which a plane tilted by pitchDeg still covers the whole view with bleed to spare
// on each side; never below 1.
float BgPlaneUniformScale(float ortho, float aspect, float pitchDeg, float bleed, float planeHalfWidth,
                          float planeHalfHeight);

} // namespace AntScreenFit
