#pragma once

#include <cstdint>
#include <map>
#include <optional>

// How the view presents a box in each of its situations.
enum class BoxStyle : std::int32_t {
    EntryDisabled = 0,
    Dimmed = 1,
    Head = 2,
    PairReady = 3,
    AimAll = 4,
    PipeFrozen = 5,
    InSlot = 6,
};

enum class BoxOutlineMode : std::int32_t { Off = 0, On = 1, Keep = 2 };

// Whether a tap can hit the box, its outline, and the opacity of its ant-count label (absent = leave it).
struct BoxStyleSpec {
    bool ColliderOn = false;
    BoxOutlineMode Outline = BoxOutlineMode::Off;
    std::optional<float> NumberAlpha;

    BoxStyleSpec(bool colliderOn, BoxOutlineMode outline, std::optional<float> numberAlpha)
        : ColliderOn(colliderOn), Outline(outline), NumberAlpha(numberAlpha)
    {}
};

// The fixed table from style to spec, built once and only read.
class BoxStyleTable {
public:
    static constexpr float DimmedNumberAlpha = 0.135f;

    static const std::map<BoxStyle, BoxStyleSpec>& Specs();
    // The spec of a style; throws an index-out-of-range error for a value outside the table.
    static const BoxStyleSpec& SpecOf(BoxStyle style);
};
