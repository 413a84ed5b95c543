/*
 * Ends an item by running its stored action at most once, then destroying its object.
 */
#include "ant_view/box/PlaceholderItemView.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

void PlaceholderItemView::BeginLeaving(std::function<void()> onEliminated)
{
    _isLeaving = true;
    _onEliminated = std::move(onEliminated);
}

void PlaceholderItemView::RunOnEliminated()
{
    if (!_onEliminated) {
        return;
    }
    const std::function<void()> done = std::move(_onEliminated);
    // Emptied before the call, so an action that re-enters here cannot run twice.
    _onEliminated = nullptr;
    done();
}

void PlaceholderItemView::EliminateNow()
{
    RunOnEliminated();
    if (!GetGameObject().IsDestroying()) {
        engine::Destroy(GetGameObject());
    }
}
