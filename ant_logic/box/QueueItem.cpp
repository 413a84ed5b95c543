/*
 * Turns an item kind into its name, falling back to the number for values outside the enum.
 */
#include "ant_logic/box/QueueItem.h"

std::string ToString(QueueItemKind kind)
{
    switch (kind) {
    case QueueItemKind::Box: return "Box";
    case QueueItemKind::Lock: return "Lock";
    case QueueItemKind::Hammer: return "Hammer";
    case QueueItemKind::Clamp: return "Clamp";
    }
    return std::to_string(static_cast<std::int32_t>(kind));
}
