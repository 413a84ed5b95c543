#pragma once
// WinEventButton: an entry button of one live event on the win panel's icon strip.

#include "engine/core/Component.h"

#include <cstdint>
#include <optional>

namespace engine {
class TemplateReader;
} // namespace engine

/// The live events of the win panel's icon strip, in the order they are set up.
enum class WinEvent : std::int32_t {
    PearlRush = 0,
    HonorPass = 1,
    SoloRace = 2,
    ThreeBox = 3,
    AirshipRace = 4,
    ClimbingTower = 5,
    SailingRace = 6,
    HundredRace = 7,
    TeamCollect = 8,
    ConvertStore = 9,
    SpaceTrip = 10,
};

/// One event's entry button; its parent is shown or hidden as a whole.
class WinEventButton : public engine::Component {
public:
    /// Plays the progress animation (value: the event's argument, when it takes one).
    void PlayExpAni(std::optional<int> value = std::nullopt)
    {
        ++m_ExpAniCount;
        m_LastValue = value;
    }
    int ExpAniCount() const { return m_ExpAniCount; }
    std::optional<int> LastValue() const { return m_LastValue; }

    WinEvent Event = WinEvent::PearlRush;

    /// Template field: "event" (the WinEvent number).
    static void ReadTemplate(engine::TemplateReader& reader, WinEventButton& button);

private:
    int m_ExpAniCount = 0;
    std::optional<int> m_LastValue;
};
