#include "ant_logic/game/AntScreenFit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace AntScreenFit {

float OrthoSize(float aspect, float contentHalfWidth, float screenMargin, float baseSize, float designAspect)
{
    if (aspect >= designAspect) {
        return baseSize;
    }
    return (contentHalfWidth + screenMargin) / aspect;
}

float BgPlaneUniformScale(float ortho, float aspect, float pitchDeg, float bleed, float planeHalfWidth,
                          float planeHalfHeight)
{
    // The cosine and the division by it in double; the quotient back to float before bleed is added.
    const double cosine = std::cos(static_cast<double>(pitchDeg) * std::numbers::pi / 180.0);
    const float slantHeight = static_cast<float>(static_cast<double>(ortho) / cosine);
    const float heightNeed = (slantHeight + bleed) / planeHalfHeight;
    const float widthNeed = (ortho * aspect + bleed) / planeHalfWidth;
    return std::max(std::max(heightNeed, widthNeed), 1.0f);
}

} // namespace AntScreenFit
