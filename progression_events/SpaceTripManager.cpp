/*
 * Adds a value to the ball count; a negative one lowers it.
 */
#include "progression_events/SpaceTripManager.h"

#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"

#include <any>
#include <vector>

void SpaceTripManager::UpdateBallCount(std::int32_t value, bool notify)
{
    // A listener reading ballCount() during the send still gets the old count.
    if (notify) {
        NotificationController::Instance().SendNotification(NotifyConst::SpaceTripBallCountChange,
                                                            std::vector<std::any>{value});
    }
    m_BallCount += value;
}
