#pragma once

#include "engine/core/Component.h"

#include <cstdint>

// The base of everything that stands in a box column: boxes and the lock, hammer and clamp items.
class QueueItemView : public engine::Component {
public:
    QueueItemView() = default;
    QueueItemView(const QueueItemView& other) = default;

    std::int32_t Col = 0;
};

// A lock, hammer or clamp item; a leaving one is passed over by every search for such an item.
class IQueuePlaceholder {
public:
    virtual ~IQueuePlaceholder() = default;
    virtual bool IsLeaving() const = 0;
};
