/*
 * Flips each unfrozen switch box the queue visits and appends one command per flip with the new
 * state; a frozen box keeps its old state.
 */
#include "ant_logic/box/SwitchBoxTracker.h"

#include "ant_logic/box/BoxQueue.h"

void SwitchBoxTracker::Toggle(std::vector<ViewCommand>& outQueue)
{
    m_Queue.ForEachBox([&](AntBox* box) {
        if (!box->IsSwitchBox || box->FrozenRemaining > 0) {
            return;
        }
        box->SwitchActive = !box->SwitchActive;
        ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::BoxSwitchToggled);
        cmd.Box = box;
        cmd.SwitchActive = box->SwitchActive;
        outQueue.push_back(cmd);
    });
}
