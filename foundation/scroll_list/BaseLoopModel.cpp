/*
 * Holds the offset and size a layout computed for one entry, logging and refusing any axis but 0
 * and 1 before it can index the vectors.
 */
#include "foundation/scroll_list/BaseLoopModel.h"

#include "engine/log/Log.h"
#include "engine/text/Format.h"

namespace {

bool IsAxis(int axis, const char* operation)
{
    if (axis == 0 || axis == 1) {
        return true;
    }
    engine::Log::Error(engine::Format("BaseLoopModel.{0}: axis must be 0 or 1, got {1}", operation, axis));
    return false;
}

} // namespace

float BaseLoopModel::GetOffset(int axis) const { return IsAxis(axis, "GetOffset") ? _startOffsets[axis] : 0.0f; }

float BaseLoopModel::GetSize(int axis) const { return IsAxis(axis, "GetSize") ? _sizes[axis] : 0.0f; }

void BaseLoopModel::RefreshCellSizeData(int axis, float startOffset, float size)
{
    if (!IsAxis(axis, "RefreshCellSizeData")) {
        return;
    }
    _startOffsets[axis] = startOffset;
    _sizes[axis] = size;
    // Layouts write axis 0 first, so one rebuild here sees both axes; after writing axis 0 alone
    // the rectangle stays old.
    if (axis == 1) {
        RefreshCellRect();
    }
}

void BaseLoopModel::RefreshCellRect()
{
    _cellRect = engine::Rect(_startOffsets.x, _startOffsets.y, _sizes.x, _sizes.y);
}
