/*
 * Reads event arguments out of a payload, with one shared empty object as the fallback.
 */
#include "foundation/notify/Notification.h"

const NotiEventArgs& NotiEventArgs::Empty()
{
    static const NotiEventArgs empty;
    return empty;
}

const NotiEventArgs& Notification::Args() const
{
    if (!param.empty()) {
        // any_cast needs the exact type, so a shared_ptr to a derived class ends at Empty, as does
        // a null pointer.
        if (const auto* args = std::any_cast<std::shared_ptr<NotiEventArgs>>(&param.front()); args && *args) {
            return **args;
        }
    }
    return NotiEventArgs::Empty();
}
