#pragma once

#include "ant_logic/game/ViewCommand.h"

#include <functional>
#include <vector>

class AntFieldView;
class AntNestView;
class BoxAreaView;

// Plays the model's view commands on the picture field, the ant nest and the box area; the commands
// about the level as a whole leave as events for the scene node. One executor per loaded level; a
// missing view turns its commands into nothing.
class ViewCommandExecutor {
public:
    // Sees every command the executors of the running application play, in order (tests and tools).
    using Observer = std::function<void(const ViewCommand&)>;
    static void SetObserver(Observer observer);

    ViewCommandExecutor(AntFieldView* antField, AntNestView* antNest, BoxAreaView* boxArea);

    // Plays a list in order; walks by index re-reading the count, so a handler that clears the list
    // only ends the walk. A HammerTrigger followed by the WoodenBlockBreak of its block is one strike.
    void ExecuteAll(const std::vector<ViewCommand>& list);
    void Execute(const ViewCommand& command);
    void KillAllTweens();
    void Update();

    std::function<void()> OnLevelWon;
    std::function<void()> OnLevelDeadlock;
    std::function<void()> OnSlotExpanded;
    std::function<void(float)> OnPlayerBoostDeactivated;
    std::function<bool(int)> SkipPropConsume;

private:
    // The groups of commands, each true when the command is one of its own (played, or nothing to play
    // it on).
    bool PlayAntCommand(const ViewCommand& c);
    // Cells, covers and caves of the picture.
    bool PlayPictureCommand(const ViewCommand& c);
    // Boxes leaving their columns, in the slot bar and leaving it.
    bool PlayBoxCommand(const ViewCommand& c);
    // The box mechanics: frozen, switch, swap, curse, connected pairs and pipes.
    bool PlayBoxMechanicCommand(const ViewCommand& c);
    // The column items: hammers, keys and locks, clamps.
    bool PlayColumnItemCommand(const ViewCommand& c);
    // The level as a whole and the player's props: events for the scene node.
    bool PlayLevelCommand(const ViewCommand& c);
    // The hammer flies to the wooden block when the field knows it; its landing runs the field's landing
    // response, then, for a strike that breaks the block, the break.
    void PlayHammerStrike(const ViewCommand& c, bool breaksBlock);

    AntFieldView* _antField;
    AntNestView* _antNest;
    BoxAreaView* _boxArea;
};
