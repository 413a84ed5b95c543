/*
 * Empties the event list on Init and answers IsOpen by searching it.
 */
#include "services/ActivitySwitch.h"

#include <algorithm>

void ActivitySwitch::Init(std::string_view) { mOpenList.clear(); }

bool ActivitySwitch::IsOpen(ActivitySwitchType type) const
{
    return std::find(mOpenList.begin(), mOpenList.end(), type) != mOpenList.end();
}
