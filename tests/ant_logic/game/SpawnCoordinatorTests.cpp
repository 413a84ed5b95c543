// The spawn beat reads the picture once for all its colours; a reservation that opens up the board
// (a pixel that had been exposed) has the colours still to come scanned again.
#include "ant_logic/box/AntBox.h"
#include "ant_logic/box/SlotManager.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/BeatScheduler.h"
#include "ant_logic/game/SpawnCoordinator.h"
#include "ant_logic/pixel/PixelGrid.h"
#include "ant_logic/pixel/RingScanner.h"
#include "ant_logic/pixel/RingSorter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Beat {
    PixelGrid Grid{3, 3};
    AntGameConfig Config;
    RingScanner Scanner{Grid, nullptr, nullptr, nullptr};
    RingSorter Sorter{3};
    BeatScheduler Scheduler{Config.SpawnInterval};
    SpawnCoordinator Coordinator{Scanner, Sorter, Grid, Config, Scheduler, nullptr};
    SlotManager Slots;
    std::vector<std::string> Spawns;

    // Boxes of the colours, one ant each, in slots in click order, ready to spawn.
    void Run(std::vector<AntBox*> boxes)
    {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            boxes[i]->ClickOrder = static_cast<std::int32_t>(i);
            boxes[i]->FlyReadyTime = 0;
            Slots.AssignSlot(boxes[i], 0);
        }
        std::vector<ViewCommand> out;
        Coordinator.Tick(
            1.0f, Slots, out,
            [this](const SpawnCoordinator::SpawnRequest& request, std::vector<ViewCommand>&) {
                request.Box->OnAntSpawned();
                Spawns.push_back(std::to_string(request.Box->Color) + "@" + request.TargetPixel.ToString() + " " +
                                 ToString(request.TargetSide));
            },
            [](std::int32_t, std::vector<ViewCommand>&) {});
    }
};

TEST(SpawnCoordinatorTest, AnExposedPixelReservedInABeatOpensTheWayForTheColoursAfterIt)
{
    // Colour 1 at the middle of the bottom edge, colour 2 walled in above it by colour 3; the colour-1
    // pixel had been exposed before (an ant had picked it up and it was put back).
    for (const bool exposed : {true, false}) {
        Beat beat;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                beat.Grid.SetSolid(r, c, 3);
            }
        }
        beat.Grid.SetSolid(0, 1, 1);
        beat.Grid.SetSolid(1, 1, 2);
        beat.Grid.GetCell(0, 1).Exposed = exposed;
        AntBox first(1, 1);
        AntBox second(2, 1);
        beat.Run({&first, &second});
        if (exposed) {
            // Reserving (0, 1) opens it, so the colour-2 pixel behind it is reachable in the same beat.
            EXPECT_EQ(beat.Spawns, (std::vector<std::string>{"1@(1,0) Bottom", "2@(1,1) Bottom"}));
            EXPECT_FALSE(second.IsStuck);
        } else {
            EXPECT_EQ(beat.Spawns, (std::vector<std::string>{"1@(1,0) Bottom"}));
            EXPECT_TRUE(second.IsStuck);
        }
    }
}

} // namespace
