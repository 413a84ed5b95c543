/*
 * Computes the clamped Wilson interval in a fixed mix of single and double precision, and derives
 * the half width from its bounds.
 */
#include "ant_logic/simulation/SimStats.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace SimStats {

void Wilson95Interval(float p, std::int32_t n, float& lower, float& upper)
{
    if (n <= 0) {
        throw AntLogic::ArgumentOutOfRangeError("n", std::to_string(n), "样本数必须 > 0");
    }
    // Written so that NaN fails too.
    if (!(p >= 0.0f && p <= 1.0f)) {
        throw AntLogic::ArgumentOutOfRangeError("p", AntLogic::FloatText(p), "比例必须在 [0,1]");
    }

    const float nf = static_cast<float>(n);
    const float d = 1.0f + Z95Squared / nf;
    const float centre = (p + Z95Squared / (2.0f * nf)) / d;
    // The small-sample term and the root in double, the binomial term in single and widened.
    const double edge = static_cast<double>(Z95Squared) / (4.0 * static_cast<double>(n) * static_cast<double>(n));
    // Changing the precision of this or a neighbouring step can alter the last digits of the
    // result.
    const float binomial = p * (1.0f - p) / nf;
    const float half = static_cast<float>(static_cast<double>(Z95) * std::sqrt(edge + static_cast<double>(binomial)) /
                                          static_cast<double>(d));
    // For p 0 and n 10, centre and half both come to about 0.139, so the bounds are 0 and about
    // 0.278.
    lower = std::max(0.0f, centre - half);
    upper = std::min(1.0f, centre + half);
}

float Wilson95HalfWidth(float p, std::int32_t n)
{
    float lower = 0;
    float upper = 0;
    Wilson95Interval(p, n, lower, upper);
    // Half the width is not a distance from p: in that example p sits on the lower bound, and the
    // result is still about 0.139.
    return (upper - lower) / 2.0f;
}

} // namespace SimStats
