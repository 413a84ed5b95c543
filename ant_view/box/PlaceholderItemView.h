#pragma once

#include "ant_view/box/QueueItemView.h"

#include <functional>

// What the lock, hammer and clamp items share: the leaving state and the action that takes the item out
// of its column, run once when its removal ends.
class PlaceholderItemView : public QueueItemView, public IQueuePlaceholder {
public:
    PlaceholderItemView() = default;
    PlaceholderItemView(const PlaceholderItemView& other) : QueueItemView(other) {}

    bool IsLeaving() const override { return _isLeaving; }

protected:
    // Marks the item as leaving; onEliminated runs when its removal ends.
    void BeginLeaving(std::function<void()> onEliminated);
    // Runs the stored action once (the column closes up).
    void RunOnEliminated();
    // Runs the stored action and destroys the item's object.
    void EliminateNow();

    bool _isLeaving = false;

private:
    std::function<void()> _onEliminated;
};
