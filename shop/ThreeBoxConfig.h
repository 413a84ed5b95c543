#pragma once
// The three boxes' record: the remote "ThreeBox" configuration and the player's lamps and opened chests
// in one, saved whole under "ThreeBox".

#include "events/ActivityBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One chest.
struct ThreeBoxData {
    std::int32_t id = 0;
    /// Lamps needed to open it.
    std::int32_t score = 0;
    std::string rewards;
    /// The chest's skin: "bx01", "bx02", "bx03".
    std::string style;
    bool isGet = false;
};

template <class Archive>
void JsonFields(Archive& a, ThreeBoxData& r)
{
    a("id", r.id)("score", r.score)("rewards", r.rewards)("style", r.style)("isGet", r.isGet);
}

enum class ThreeBoxStatus : std::int32_t { Default = 0, CanOpen = 1, Opened = 2 };

/// The configuration with the player's state.
class ThreeBoxConfig : public corvane::Modules::ActivityBase {
public:
    /// Lamps collected in this edition.
    std::int32_t score = 0;
    /// The chests in threshold order.
    std::optional<std::vector<ThreeBoxData>> boxes;

    /// A reached chest is still unopened.
    bool CanGetReward() const;
    /// Open, or a reached chest waits (which keeps the icon after the end).
    bool IsShowIcon() const { return IsOpen(0) || CanGetReward(); }
    /// The view's bar fill between the template's start and end values of each chest's stretch.
    float BarFill(const std::vector<float>& starts, const std::vector<float>& ends) const;
};

template <class Archive>
void JsonFields(Archive& a, ThreeBoxConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("score", r.score)("boxes", r.boxes);
}
