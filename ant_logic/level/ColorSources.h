#pragma once

#include "ant_logic/level/IColorSource.h"

// The ordinary picture cells, hidden ones included: one ant per cell of a colour other than 0.
class PixelColorSource final : public IColorSource {
public:
    std::string_view Label() const override;
    std::string_view FormulaTerm() const override;
    std::optional<std::string> Validate(const AntLevelConfig& cfg) const override;
    std::vector<Contribution> Contributions(const AntLevelConfig& cfg) const override;
};

// The big blocks: each takes in hp ants of its colour.
class BigBlockColorSource final : public IColorSource {
public:
    std::string_view Label() const override;
    std::string_view FormulaTerm() const override;
    std::optional<std::string> Validate(const AntLevelConfig& cfg) const override;
    std::vector<Contribution> Contributions(const AntLevelConfig& cfg) const override;
};

// The cave stocks: each item pushes out amount pixels of its colour.
class CaveColorSource final : public IColorSource {
public:
    std::string_view Label() const override;
    std::string_view FormulaTerm() const override;
    std::optional<std::string> Validate(const AntLevelConfig& cfg) const override;
    std::vector<Contribution> Contributions(const AntLevelConfig& cfg) const override;
};
