/*
 * Reads a button's event number through an int, so that a value outside 0 to 10 fails and leaves
 * Event unchanged.
 */
#include "shell/ui/WinEventButton.h"

#include "engine/resources/ComponentRegistry.h"

void WinEventButton::ReadTemplate(engine::TemplateReader& reader, WinEventButton& button)
{
    int event = static_cast<int>(button.Event);
    reader("event", event);
    if (event < 0 || event > static_cast<int>(WinEvent::SpaceTrip)) {
        reader.Fail("event must be 0 to 10");
        return;
    }
    button.Event = static_cast<WinEvent>(event);
}
