#pragma once
// The per-entry model of the recycling scroll list: which cell kind shows the entry, and the cell
// rectangle that the list's layout computed for it.

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <string>
#include <vector>

/// Base of every list entry. Owners subclass it with the entry's data. Content space: x grows to the
/// right from the content's left edge, y grows downwards from its top edge. Axis 0 is x, 1 is y.
class BaseLoopModel {
public:
    virtual ~BaseLoopModel() = default;

    /// The cell kind that shows this entry; equals a name registered with the view.
    virtual std::string CellName() const = 0;

    /// The cell's size along x and y.
    const engine::Vector2& Sizes() const { return _sizes; }
    /// The start offset along one axis (0 with an error logged for an axis other than 0 or 1).
    float GetOffset(int axis) const;
    /// The size along one axis (0 with an error logged for an axis other than 0 or 1).
    float GetSize(int axis) const;
    /// The cell rectangle in content space.
    const engine::Rect& GetCellRect() const { return _cellRect; }
    /// Stores the offset and size of one axis; after axis 1 also refreshes the cell rectangle. Another
    /// axis is refused with an error and changes nothing.
    void RefreshCellSizeData(int axis, float startOffset, float size);
    /// Rebuilds the cell rectangle from the stored offsets and sizes.
    void RefreshCellRect();

private:
    engine::Rect _cellRect;
    engine::Vector2 _startOffsets;
    engine::Vector2 _sizes;
};

/// The entry list that an owner hands to the view (shared with the owner, which keeps its entries).
using LoopModelList = std::vector<std::shared_ptr<BaseLoopModel>>;
