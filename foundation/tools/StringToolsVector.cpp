// Ground-plane vector operations of StringTools.
#include "foundation/tools/StringTools.h"

#include <cmath>

namespace StringTools {

engine::Vector3 VecMinus(const engine::Vector3& a, const engine::Vector3& b) { return {a.x - b.x, 0.0f, a.z - b.z}; }

// Gives an offset of length fDistance in the direction that leads from the first point to the
// second; the first point itself is not added in.
engine::Vector3 GetLineExtensionPoint(const engine::Vector3& from, const engine::Vector3& to, float fDistance)
{
    const engine::Vector3 difference = to - from;
    // Nearly equal points have no usable direction, so they give zero before Normalized is
    // reached.
    if (difference.Magnitude() <= 1e-5f) {
        return engine::Vector3::Zero();
    }
    return difference.Normalized() * fDistance;
}

Dir getDir(const engine::Vector3& ownForwardDir, const engine::Vector3& towardsDir)
{
    const float dot = engine::Vector3::Dot(ownForwardDir, towardsDir);
    // This is the y part of the cross product of forward and towards: forward (0, 0, 1) with
    // towards (1, 0, 0) gives side 1 and dot 0, hence DIR_RIGHT.
    const float side = ownForwardDir.z * towardsDir.x - ownForwardDir.x * towardsDir.z;
    // NaN fails each comparison below and would come out as one of the ordinary directions.
    if (std::isnan(dot) || std::isnan(side)) {
        return Dir::DIR_NULL;
    }
    if (dot > 0.0f) {
        return side == 0.0f ? Dir::DIR_UP : side < 0.0f ? Dir::DIR_LEFT_UP : Dir::DIR_RIGHT_UP;
    }
    if (dot == 0.0f) {
        return side == 0.0f ? Dir::DIR_NULL : side < 0.0f ? Dir::DIR_LEFT : Dir::DIR_RIGHT;
    }
    return side == 0.0f ? Dir::DIR_DOWN : side < 0.0f ? Dir::DIR_LEFT_DOWN : Dir::DIR_RIGHT_DOWN;
}

float GetAngle(const engine::Vector3& a, const engine::Vector3& b)
{
    // Only b is normalised here, so a must already have unit length; the factor turns radians into
    // degrees.
    return std::acos(engine::Vector3::Dot(a, b.Normalized())) * 57.29578f;
}

std::vector<engine::Vector3> GetHorizalPosByMid(std::int32_t nCount, const engine::Vector3& vecBase, float fGapX,
                                                ENUM_HORIZAL_TYPE emType)
{
    std::vector<engine::Vector3> positions;
    if (nCount <= 0) {
        return positions;
    }
    // Half the row's width: with a gap of 2, five items give 4 (x from -4 to 4) and four items
    // give 3 (x at -3, -1, 1, 3).
    const float half = nCount % 2 != 0 ? static_cast<float>(nCount / 2) * fGapX
                                       : 0.5f * fGapX + static_cast<float>(nCount / 2 - 1) * fGapX;
    for (std::int32_t i = 0; i < nCount; ++i) {
        const float step = static_cast<float>(i) * fGapX;
        float x = 0.0f;
        switch (emType) {
        case ENUM_HORIZAL_TYPE::EM_MID: x = step - half; break;
        case ENUM_HORIZAL_TYPE::EM_LEFT_TO_RIGH: x = vecBase.x + step; break;
        case ENUM_HORIZAL_TYPE::EM_RIGHT_TO_LEFT: x = vecBase.x - step; break;
        // An unlisted type gives an empty list, like a count of 0 or less.
        default: return {};
        }
        positions.emplace_back(x, vecBase.y, vecBase.z);
    }
    return positions;
}

} // namespace StringTools
