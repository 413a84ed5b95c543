#pragma once
// TrashManager: the passenger columns of the car puzzle and the boarding rule. Each column is a queue
// of passengers, front first; the front passenger of a column boards a parked car of its colour a share
// at a time, with a rope from the passenger to the car; a car that holds 3 leaves. It also runs the
// quick fill of one car and the resort that brings needed colours to the fronts, and answers the tests
// the scene node's win and fail checks use. The decisions are the rules' (CarRules, BoardingRules.h);
// this manager plays them out with tweens, whose completions start the next step.

#include "car_playtest/SlotItem.h"
#include "car_playtest/pieces/TrashItem.h"
#include "car_playtest/rules/BoardingRules.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "shell/level/GameLevelConfig.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

class RopeTexture;

/// The usable slots in slot order, as the scene node hands them over.
using SlotItemList = std::vector<engine::Ref<SlotItem>>;

class TrashManager : public engine::Component {
public:
    TrashManager() = default;
    TrashManager(const TrashManager& other);

    static constexpr const char* kTrashTemplate = "Prefabs/Blocks/TrashItem";

    /// Value records of the colour statistics and the quick fill (the rules' own).
    using TrashColorStats = CarRules::TrashColorStats;
    using QuickFullSlotCandidate = CarRules::QuickFillCandidate;

    int ColCount = 0;
    float startPositionX = 0.0f;
    float startPositionY = 10.0f;
    /// The passenger template's path (loaded when the manager is created).
    std::string trashPrefab;
    std::map<int, std::list<engine::Ref<TrashItem>>> trashLinksMap;
    std::map<int, bool> colAnimPlaying;
    /// Seconds for one whole passenger to board.
    float interValTime = 1.5f;
    /// Time a new rope takes to reach its car, and the delay before the car's display counts.
    float ropeFloatTime = 0.15f;
    /// The running progress displays and waiting quick-fill steps; killed when the columns are cleared.
    std::vector<engine::TweenHandle> AnimTweens;

    /// Time the rope takes back to the car after a step, and the wait before a fail check.
    static constexpr float kRopeReturnTime = 0.2f;
    static constexpr float kFailCheckDelay = 0.5f;
    static constexpr float kCarAnimSpeed = 1.5f;

    static TrashManager* Instance() { return s_Instance.Get(); }
    int QueueColumnCount() const { return ColCount; }

    /// Builds the columns from the record's lists (index 0 of a list is its front), the fronts at startPosY.
    void GenerateTrashMap(const std::vector<std::vector<TrashConfig>>& trashData, float startPosY);
    /// Every column once for boarding, then the fail check when all slots are quiet.
    void CheckTrashMove(const SlotItemList& slots);
    bool CheckTrashEmpty() const;
    bool HasPendingPassengers(const SlotItemList& slots) const;
    /// Fills one car toward 3 from passengers of its colour anywhere in the columns.
    void QuickFullSlot(const engine::Ref<SlotItem>& targetSlot, const SlotItemList& slots);
    /// Brings passengers of the needed colours to the fronts of distinct columns.
    void QuickSortTrashSwap(const std::vector<BlockColor>& neededColors);
    /// The editor's columns: no passenger is made.
    void InitEditorManager(int colCount);
    void InitManager(int colCount);
    /// A position local to the manager: column col, place row.
    engine::Vector3 GetGridPosition(int row, int col) const;

    // The steps of the passes, open for the scene node and the tests.
    void ClearGrid();
    void FindSlots(const SlotItemList& slots, int col);
    bool CheckAllSlotQuiet(const SlotItemList& slots) const;
    bool CheckAllSame() const;
    /// A rope from the passenger to where getTargetPos says, reaching it in duration.
    RopeTexture* ShowLine(TrashItem& passenger, std::function<engine::Vector3()> getTargetPos, float duration);
    void UpdateColumnSortIndices(int col);
    void MergeFirstRowIncompleteItems();
    void SwapTrashItems(int col1, int index1, int col2, int index2);
    void RefreshTrashPositionsImmediate();
    void UpdateTrashIndices();
    /// The columns as the rules read them.
    CarRules::QueueColumns Snapshot() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static CarRules::SlotList RuleSlots(const SlotItemList& slots);
    TrashItem* MakePassenger(const TrashConfig& config, int row, int col);
    TrashItem* PassengerAt(int col, int index) const;
    void StartCarFill(SlotItem& target);
    /// After a step: the rope returns to the car, then the car ends its fill and leaves or waits.
    void ReturnRope(const engine::Ref<RopeTexture>& rope, const engine::Ref<SlotItem>& target, float delay,
                    const SlotItemList& slots);
    void RopeArrived(const engine::Ref<SlotItem>& target, const SlotItemList& slots);
    void StartProgress(const engine::Ref<SlotItem>& target, float step, float duration, float delay, bool whileHeld);

    /// A boarding or quick-fill step whose end has not run yet.
    struct RunningStep {
        std::uint64_t id = 0;
        engine::Ref<TrashItem> passenger;
        int col = 0;
        bool quickFill = false;
    };
    std::uint64_t StartStep(TrashItem& passenger, int col, bool quickFill);
    /// True (the step is forgotten) when the step still runs; false when the resort has ended it.
    bool FinishStep(std::uint64_t id);
    /// Ends, as their own ends would, the running steps whose passengers stand in a column: the resort
    /// merges and snaps those passengers, which stops their tweens.
    void EndStepsInColumns();

    /// Counts clears of the columns; a completion made before the last clear does nothing.
    std::uint64_t m_Generation = 0;
    std::vector<RunningStep> m_Steps;
    std::uint64_t m_NextStep = 0;

    static inline engine::Ref<TrashManager> s_Instance;
};
