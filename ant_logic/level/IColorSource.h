#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A part of a level record that ants must carry away, counted per colour: picture cells, big blocks or
// cave stocks. Colour conservation balances the boxes against the sum over all sources.
class IColorSource {
public:
    // One (colour, amount) pair; a colour may occur many times in one source.
    using Contribution = std::pair<int, int>;

    virtual ~IColorSource() = default;

    // The source's name in messages.
    virtual std::string_view Label() const = 0;
    // The source's term in the conservation formula.
    virtual std::string_view FormulaTerm() const = 0;
    // The source's own checks of the record: the first failure text, or none.
    virtual std::optional<std::string> Validate(const AntLevelConfig& cfg) const = 0;
    // What the source contributes, in list order; bad entries (absent, colour 0, no amount) give nothing.
    virtual std::vector<Contribution> Contributions(const AntLevelConfig& cfg) const = 0;
};
