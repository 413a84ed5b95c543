#pragma once
// The base of every cell of the recycling scroll list: the component the cell pool attaches to each
// new cell object, which shows one entry at a time.

#include "engine/core/Component.h"

#include <string>

class BaseLoopModel;

/// A cell object's component. A cell keeps its kind for life and shows the entry `RenderIndex`.
class BaseCell : public engine::Component {
public:
    /// Index of the entry the cell shows now.
    int RenderIndex = 0;
    /// The cell kind, set when the pool creates the cell.
    std::string CellName;

    /// Fills the cell from its entry model.
    virtual void BuildData(BaseLoopModel& model) = 0;
    /// Called when the cell goes back to the pool.
    virtual void OnReset() {}
};
