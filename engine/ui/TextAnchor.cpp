/*
 * Pairs each anchor with its template name and turns an anchor into a share of free space for
 * either axis.
 */
#include "engine/ui/TextAnchor.h"

namespace engine {

const std::vector<std::pair<std::string_view, TextAnchor>>& TextAnchorNames()
{
    static const std::vector<std::pair<std::string_view, TextAnchor>> names = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight},
    };
    return names;
}

float AlignmentOnAxis(TextAnchor anchor, int axis)
{
    const int index = static_cast<int>(anchor);
    // Relies on the enum listing three rows of three from the top left: LowerCenter is 7, so x is
    // 7 % 3 = 1, giving 0.5, and y is 7 / 3 = 2, giving 1.
    return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

} // namespace engine
