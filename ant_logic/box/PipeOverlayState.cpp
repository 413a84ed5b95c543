/*
 * Keeps at most one pipe per column, each made of a guard box and the covered boxes behind it. The
 * constructor checks the records against the queue, and the two event methods then shrink the
 * covered run from its front or from within. A stored pipe always has at least one covered box,
 * because both events end in BreakIfEmpty.
 */
#include "ant_logic/box/PipeOverlayState.h"

#include "ant_logic/box/AntBox.h"
#include "ant_logic/box/BoxQueue.h"

#include <algorithm>

PipeOverlayState::PipeOverlayState(const BoxQueue& queue, const RecordList<PipeConfig>& pipes)
{
    if (!pipes) {
        return;
    }
    for (const std::optional<PipeConfig>& record : *pipes) {
        if (!record || record->boxCount <= 0 || record->col < 0 || record->col >= queue.ColumnCount()) {
            continue;
        }
        // A run starting at position 0 has no box in front to guard it, so the record is dropped.
        AntBox* guard = record->startPosition >= 1 ? queue.PeekAt(record->col, record->startPosition - 1) : nullptr;
        if (guard == nullptr) {
            continue;
        }
        Pipe pipe;
        pipe.Col = record->col;
        pipe.Guard = guard;
        // The sum is taken in 64 bits so that a large start plus count cannot overflow. Start 2
        // with count 3 gives guard 1 and covered positions 2, 3 and 4.
        const std::int64_t end = static_cast<std::int64_t>(record->startPosition) + record->boxCount;
        for (std::int64_t idx = record->startPosition; idx < end; ++idx) {
            AntBox* box = idx <= INT32_MAX ? queue.PeekAt(record->col, static_cast<std::int32_t>(idx)) : nullptr;
            if (box == nullptr) {
                break;
            }
            pipe.Covered.push_back(box);
        }
        if (static_cast<std::int64_t>(pipe.Covered.size()) != record->boxCount) {
            continue;
        }
        // A later valid record for the same column replaces the earlier one.
        pipesByCol[record->col] = std::move(pipe);
    }
}

bool PipeOverlayState::IsPipeCovered(const AntBox* box) const
{
    if (box == nullptr) {
        return false;
    }
    const auto it = pipesByCol.find(box->Col);
    return it != pipesByCol.end() &&
           std::find(it->second.Covered.begin(), it->second.Covered.end(), box) != it->second.Covered.end();
}

// Erasing invalidates the iterator and references into the pipe, so callers must do this last.
void PipeOverlayState::BreakIfEmpty(std::map<std::int32_t, Pipe>::iterator it, std::vector<ViewCommand>& outQueue)
{
    if (!it->second.Covered.empty()) {
        return;
    }
    ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::PipeBreak);
    cmd.Col = it->first;
    outQueue.push_back(cmd);
    pipesByCol.erase(it);
}

void PipeOverlayState::OnBoxLeft(const AntBox* removed, std::vector<ViewCommand>& outQueue)
{
    if (removed == nullptr) {
        return;
    }
    const auto it = pipesByCol.find(removed->Col);
    if (it == pipesByCol.end() || it->second.Guard != removed) {
        return;
    }
    Pipe& pipe = it->second;
    // The run is never empty here. With guard A and run B, C, A leaving makes B the guard and
    // leaves C covered.
    pipe.Guard = pipe.Covered.front();
    pipe.Covered.erase(pipe.Covered.begin());
    ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::PipeSpit);
    cmd.Box = pipe.Guard;
    cmd.Col = pipe.Col;
    outQueue.push_back(cmd);
    BreakIfEmpty(it, outQueue);
}

void PipeOverlayState::OnCoveredBoxDestroyed(const AntBox* box, std::vector<ViewCommand>& outQueue)
{
    if (box == nullptr) {
        return;
    }
    const auto it = pipesByCol.find(box->Col);
    if (it == pipesByCol.end()) {
        return;
    }
    auto& covered = it->second.Covered;
    const auto at = std::find(covered.begin(), covered.end(), box);
    if (at == covered.end()) {
        return;
    }
    covered.erase(at);
    ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::PipeAbsorb);
    cmd.Box = box;
    cmd.Col = it->first;
    outQueue.push_back(cmd);
    BreakIfEmpty(it, outQueue);
}
