/*
 * Holds the waiting passengers in columns and boards them into the cars in the slots.
 * CheckTrashMove offers each column to FindSlots, which commits a share to a car at once and then
 * runs the passenger's animation, the rope and the bar side by side. The animation's end tries the
 * column again; the last rope's return ends the car's filling and leads to the win or fail test.
 * CarRules decides on a Snapshot and this class carries the decision out. Callbacks compare
 * m_Generation, which ClearGrid raises, so those of an older map stop.
 */
#include "car_playtest/TrashManager.h"

#include "car_playtest/ICarPuzzleNode.h"
#include "car_playtest/pieces/BlockItem.h"
#include "car_playtest/pieces/RopeTexture.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "foundation/timing/IEnumeratorHelper.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

std::string ColorText(BlockColor color) { return BlockColorName(color); }

} // namespace

// Only the settings are copied. Columns, running steps and tweens belong to the manager that
// started them, and a copy begins without them.
TrashManager::TrashManager(const TrashManager& other)
    : engine::Component(other),
      ColCount(other.ColCount),
      startPositionX(other.startPositionX),
      startPositionY(other.startPositionY),
      interValTime(other.interValTime),
      ropeFloatTime(other.ropeFloatTime)
{}

void TrashManager::Awake()
{
    if (!s_Instance) {
        s_Instance = this;
    }
    trashPrefab = engine::Templates::Exists(kTrashTemplate) ? kTrashTemplate : "";
    if (trashPrefab.empty()) {
        engine::Log::Error(std::string("TrashManager: no passenger template at ") + kTrashTemplate);
    }
}

void TrashManager::OnDestroy()
{
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
}

engine::Vector3 TrashManager::GetGridPosition(int row, int col) const
{
    // A position local to the manager. Row 0 is the front of the column, and higher rows stand
    // further up by one passenger pitch each.
    return {static_cast<float>(col) * CarRules::kColumnPitch + startPositionX,
            static_cast<float>(row) * CarRules::kPassengerPitch + startPositionY, 0.0f};
}

void TrashManager::InitEditorManager(int colCount)
{
    ColCount = colCount;
    startPositionX = -static_cast<float>(colCount) * CarRules::kColumnPitch * 0.5f + CarRules::kColumnPitch * 0.5f;
    startPositionY = 11.0f;
}

void TrashManager::InitManager(int colCount)
{
    ColCount = colCount;
    startPositionY = 0.0f;
    // Centres the columns on x = 0. With 4 columns the first lies at -2 + 0.5 = -1.5 pitches and
    // the last at 3 - 1.5 = 1.5 pitches.
    startPositionX = -static_cast<float>(colCount) * CarRules::kColumnPitch * 0.5f + CarRules::kColumnPitch * 0.5f;
}

// Creates and places a passenger but does not enter it in trashLinksMap; the caller puts it in the
// column at the place given by row. Null when the template is missing or has no TrashItem.
TrashItem* TrashManager::MakePassenger(const TrashConfig& config, int row, int col)
{
    if (trashPrefab.empty()) {
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(trashPrefab, &GetGameObject());
    TrashItem* passenger = object != nullptr ? object->GetComponent<TrashItem>() : nullptr;
    if (passenger == nullptr) {
        return nullptr;
    }
    passenger->trashConfig = config;
    passenger->GetTransform().SetLocalPosition(GetGridPosition(row, col));
    passenger->InitBlockItem(row, col);
    passenger->RefreshItem();
    passenger->SortIndex = row;
    return passenger;
}

void TrashManager::GenerateTrashMap(const std::vector<std::vector<TrashConfig>>& trashData, float startPosY)
{
    // Must run before the new passengers are made, since it destroys the manager's children and
    // they are created as such.
    ClearGrid();
    ColCount = static_cast<int>(trashData.size());
    startPositionX = -static_cast<float>(ColCount) * CarRules::kColumnPitch * 0.5f + CarRules::kColumnPitch * 0.5f;
    startPositionY = startPosY;
    for (int c = 0; c < ColCount; ++c) {
        // Each column gets a mark and a list even if it has no passengers, so Snapshot reports it
        // as present and empty.
        colAnimPlaying[c] = false;
        std::list<engine::Ref<TrashItem>> column;
        const std::vector<TrashConfig>& configs = trashData[static_cast<std::size_t>(c)];
        for (int r = 0; r < static_cast<int>(configs.size()); ++r) {
            if (TrashItem* passenger = MakePassenger(configs[static_cast<std::size_t>(r)], r, c)) {
                column.emplace_back(passenger);
            }
        }
        trashLinksMap[c] = std::move(column);
    }
}

void TrashManager::ClearGrid()
{
    // Completions still under way for the old columns find a stale generation and stop.
    ++m_Generation;
    // The ropes go as well as the passengers, because ShowLine creates them as children of this
    // object.
    for (engine::GameObject* child : GetGameObject().Children()) {
        engine::Destroy(*child);
    }
    colAnimPlaying.clear();
    trashLinksMap.clear();
    m_Steps.clear();
    // These are the bar tweens and the delayed quick-fill starts. Rope moves are not in the list;
    // their completions stop at the generation check.
    for (engine::TweenHandle& tween : AnimTweens) {
        tween.Kill();
    }
    AnimTweens.clear();
}

CarRules::QueueColumns TrashManager::Snapshot() const
{
    // Copies the queue into plain rule data, so the rules can plan without touching scene objects.
    // The copy goes stale with the next change, which is why callers take a new one for each
    // decision.
    CarRules::QueueColumns columns(static_cast<std::size_t>(std::max(ColCount, 0)));
    for (int c = 0; c < ColCount; ++c) {
        CarRules::QueueColumn& column = columns[static_cast<std::size_t>(c)];
        const auto found = trashLinksMap.find(c);
        column.present = found != trashLinksMap.end();
        const auto playing = colAnimPlaying.find(c);
        column.colAnimPlaying = playing != colAnimPlaying.end() && playing->second;
        if (!column.present) {
            continue;
        }
        for (const engine::Ref<TrashItem>& passenger : found->second) {
            // Empty references are left out. Plans return indices into this copy, and these match
            // the places in trashLinksMap as long as the list holds no empty reference.
            if (passenger) {
                column.passengers.push_back({passenger->blockColor, passenger->Value, passenger->isHidden});
            }
        }
    }
    return columns;
}

CarRules::SlotList TrashManager::RuleSlots(const SlotItemList& slots)
{
    // Keeps the order and length of the list, empty slots included as null, so that an index
    // chosen by the rules is valid in the SlotItemList too.
    CarRules::SlotList list;
    for (const engine::Ref<SlotItem>& slot : slots) {
        list.push_back(slot.Get());
    }
    return list;
}

TrashItem* TrashManager::PassengerAt(int col, int index) const
{
    const auto found = trashLinksMap.find(col);
    // The range is checked first because advancing a list iterator past the end is undefined.
    if (found == trashLinksMap.end() || index < 0 || static_cast<std::size_t>(index) >= found->second.size()) {
        return nullptr;
    }
    return std::next(found->second.begin(), index)->Get();
}

bool TrashManager::CheckTrashEmpty() const { return CarRules::CheckTrashEmpty(Snapshot()); }

bool TrashManager::CheckAllSame() const { return CarRules::CheckAllSame(Snapshot()); }

bool TrashManager::CheckAllSlotQuiet(const SlotItemList& slots) const
{
    return CarRules::CheckAllSlotQuiet(RuleSlots(slots));
}

bool TrashManager::HasPendingPassengers(const SlotItemList& slots) const
{
    return CarRules::HasPendingPassengers(Snapshot(), RuleSlots(slots));
}

void TrashManager::CheckTrashMove(const SlotItemList& slots)
{
    // Columns go in order, and each one sees what the earlier ones have already committed to the
    // cars. The fail test follows only if the slots are quiet after all of them were tried.
    for (int c = 0; c < ColCount; ++c) {
        FindSlots(slots, c);
    }
    if (CheckAllSlotQuiet(slots)) {
        if (ICarPuzzleNode* node = ICarPuzzleNode::Instance()) {
            node->CheckFail();
        }
    }
}

// Draws a rope from the passenger to a target. The target is passed as a function, so the rope can
// ask for the position instead of being tied to one point. The passenger is given the rope, and
// the caller gets it for ReturnRope.
RopeTexture* TrashManager::ShowLine(TrashItem& passenger, std::function<engine::Vector3()> getTargetPos, float duration)
{
    engine::GameObject& line = engine::GameObject::Create("line", &GetGameObject());
    line.GetTransform().SetLocalScale({2, 2, 2});
    auto& rope = line.AddComponent<RopeTexture>();
    rope.SetType(static_cast<int>(passenger.blockColor));
    rope.SetLayer("Default");
    passenger.SetRopeTexture(rope);
    rope.MoveToTarget(std::move(getTargetPos), duration);
    return &rope;
}

void TrashManager::StartCarFill(SlotItem& target)
{
    const engine::Ref<BlockItem> car = target.Block;
    if (!car) {
        return;
    }
    // The start clip leads into the loop. Callers come here only while AnimCount is 0, before they
    // raise it, so a second step joining the same car does not restart the clip.
    car->PlayAnim("Tolva_0_Start", kCarAnimSpeed, [car] {
        if (car) {
            car->PlayAnim("Tolva_1_Loop", kCarAnimSpeed);
        }
    });
}

void TrashManager::StartProgress(const engine::Ref<SlotItem>& target, float step, float duration, float delay,
                                 bool whileHeld)
{
    // The tween reports totals while AddProgress wants increases, so the last total is remembered:
    // values 0.25 and then 0.6 add 0.25 and 0.35. It is shared because the callback may be copied.
    auto shown = std::make_shared<float>(0.0f);
    engine::TweenHandle tween =
        engine::Tweens::Float(0.0f, step, duration + kRopeReturnTime,
                              [target, shown, whileHeld](float value) {
                                  const float increase = value - *shown;
                                  *shown = value;
                                  // With whileHeld the bar stops growing once the slot has lost
                                  // its car. The remembered total has moved on by then, so a
                                  // skipped part is not added later in one jump.
                                  if (!target || (whileHeld && (!target->Block || target->IsEmpty))) {
                                      return;
                                  }
                                  target->AddProgress(increase);
                              })
            .SetEase(engine::Ease::Linear)
            .SetDelay(delay)
            .SetTarget(engine::Tweens::TargetOf(GetGameObject()));
    // Drops the handles of finished tweens, so the list does not grow through a whole level.
    std::erase_if(AnimTweens, [](const engine::TweenHandle& handle) { return !handle.IsActive(); });
    AnimTweens.push_back(tween);
}

void TrashManager::ReturnRope(const engine::Ref<RopeTexture>& rope, const engine::Ref<SlotItem>& target, float delay,
                              const SlotItemList& slots)
{
    if (!rope || !target) {
        return;
    }
    const engine::Ref<TrashManager> self(this);
    const std::uint64_t generation = m_Generation;
    // Pulls the rope in to the slot once the passenger's part is over: the delay is the length of
    // the boarding step.
    engine::Tweens::Move(rope->GetTransform(), target->GetNodePosition(), kRopeReturnTime)
        .SetEase(engine::Ease::Linear)
        .SetDelay(delay)
        .OnUpdate([rope] {
            if (rope) {
                rope->OnStartPosChange();
            }
        })
        .OnComplete([self, rope, target, slots, generation] {
            // The rope is removed even if the map has changed since; only the arrival depends on
            // the generation.
            if (rope) {
                rope->DestroyByReset();
            }
            if (self && self->m_Generation == generation) {
                self->RopeArrived(target, slots);
            }
        });
}

void TrashManager::RopeArrived(const engine::Ref<SlotItem>& target, const SlotItemList& slots)
{
    if (!target) {
        return;
    }
    // AnimCount is the number of steps still on their way to this slot. If two columns board one
    // car it is 2: the first rope lowers it to 1 and stops here, the second brings it to 0 and
    // plays the end clip.
    target->AnimCount -= 1;
    if (target->AnimCount > 0) {
        return;
    }
    const engine::Ref<BlockItem> car = target->Block;
    if (!car) {
        return;
    }
    const engine::Ref<TrashManager> self(this);
    const std::uint64_t generation = m_Generation;
    car->PlayAnim("Tolva_2_End", kCarAnimSpeed, [self, target, slots, generation] {
        if (!self || !target || self->m_Generation != generation) {
            return;
        }
        // A full car leaves, and the win test waits for the end of its departure. A car with room
        // left stays, and the fail test follows after a pause. Both need all slots quiet, since a
        // step under way could still change the result.
        if (target->IsComplete()) {
            target->BlockRemoveOut([self, slots, generation](bool) {
                if (self && self->m_Generation == generation && self->CheckAllSlotQuiet(slots)) {
                    if (ICarPuzzleNode* node = ICarPuzzleNode::Instance()) {
                        node->CheckWin();
                    }
                }
            });
        } else if (self->CheckAllSlotQuiet(slots)) {
            Nimbus::IEnumeratorHelper::Instance().DelayCallback(
                kFailCheckDelay,
                [self, generation] {
                    if (!self || self->m_Generation != generation) {
                        return;
                    }
                    if (ICarPuzzleNode* node = ICarPuzzleNode::Instance()) {
                        node->CheckFail();
                    }
                },
                1);
        }
    });
}

void TrashManager::FindSlots(const SlotItemList& slots, int col)
{
    // The rules pick the slot and the share. No step means that nothing is changed, which also
    // ends the chain of calls from the completion below.
    const std::optional<CarRules::BoardingStep> step = CarRules::FindBoardingStep(Snapshot(), col, RuleSlots(slots));
    if (!step) {
        return;
    }
    std::list<engine::Ref<TrashItem>>& column = trashLinksMap[col];
    const engine::Ref<SlotItem> target = slots[static_cast<std::size_t>(step->slot)];
    const engine::Ref<TrashItem> front = column.front();
    // Set before anything else starts, so that each Snapshot taken from now on shows the column as
    // busy.
    colAnimPlaying[col] = true;
    const engine::Ref<RopeTexture> rope(
        ShowLine(*front, [target] { return target ? target->GetNodePosition() : engine::Vector3{}; }, ropeFloatTime));
    if (target->AnimCount == 0) {
        StartCarFill(*target);
    }
    engine::Log::Info(engine::Format("Col: {0}  ->  delayTime: {1}", col, 0));
    // Committed now, not when the rope lands: a car at 1 that takes a share of 1 already counts as
    // 2 when the next column looks for room.
    target->Value += step->step;
    target->AnimCount += 1;

    front->SetTrashState(1, false);
    // Time follows the share: half a passenger takes half of interValTime.
    const float duration = step->step * interValTime;
    const engine::Ref<TrashManager> self(this);
    const std::uint64_t generation = m_Generation;
    const std::uint64_t stepId = StartStep(*front, col, false);
    front->PlayCollectAnm(0, step->step, startPositionY, duration, 0.0f, [self, slots, col, front, generation, stepId] {
        // FinishStep fails if EndStepsInColumns has already ended this step, and then the column
        // and the passenger must not be touched a second time.
        if (!self || self->m_Generation != generation || !self->FinishStep(stepId)) {
            return;
        }
        // Cleared before the next search, whose Snapshot would otherwise still show the column as
        // busy.
        self->colAnimPlaying[col] = false;
        self->FindSlots(slots, col);
        if (front) {
            front->SetTrashState(0, false);
            front->GetGameObject().SetActive(front->Value > 0.0f);
        }
    });
    ReturnRope(rope, target, duration, slots);
    StartProgress(target, step->step, duration, ropeFloatTime, false);

    // Read after PlayCollectAnm has been started: this code counts on Value already being what is
    // left after the step.
    const float remaining = front->Value;
    if (remaining <= 0.0f) {
        // A used-up front leaves the list at once, while its animation still plays.
        // EndStepsInColumns recognises such a step by the passenger's absence from the columns.
        column.pop_front();
        UpdateColumnSortIndices(col);
    }
    int i = 0;
    for (const engine::Ref<TrashItem>& passenger : column) {
        if (!passenger || passenger == front) {
            continue;
        }
        // Closes up behind what is left of the front. With 0.5 remaining, the next passengers
        // slide to 0.5 and 1.5 pitches above startPositionY; with nothing remaining, to 0 and 1.
        const float y = startPositionY + (remaining + static_cast<float>(i)) * CarRules::kPassengerPitch;
        engine::Tween& slide =
            engine::Tweens::LocalMoveY(passenger->GetTransform(), y, duration).SetEase(engine::Ease::Linear);
        // Only the next in line is revealed, and only when its slide has ended.
        if (i == 0) {
            slide.OnComplete([passenger] {
                if (passenger) {
                    passenger->ClearHidden();
                }
            });
        }
        ++i;
    }
}

void TrashManager::UpdateColumnSortIndices(int col)
{
    const auto found = trashLinksMap.find(col);
    if (found == trashLinksMap.end()) {
        return;
    }
    int position = 0;
    for (const engine::Ref<TrashItem>& passenger : found->second) {
        if (passenger) {
            // Makes SortIndex and the row agree with the place in the list again. It is needed
            // after each removal, insertion or swap, because the quick fill compares SortIndex to
            // find who stands behind.
            passenger->SortIndex = position;
            passenger->InitBlockItem(position, col);
        }
        ++position;
    }
}

void TrashManager::UpdateTrashIndices()
{
    for (auto& [col, column] : trashLinksMap) {
        UpdateColumnSortIndices(col);
    }
}

void TrashManager::QuickFullSlot(const engine::Ref<SlotItem>& targetSlot, const SlotItemList& slots)
{
    // Nothing to do without a car, with a full one or without a known colour. Past this point need
    // is above zero and the colour can be read.
    if (!targetSlot || targetSlot->IsEmpty || targetSlot->Value >= CarRules::kCarCapacity || !targetSlot->heldColor) {
        return;
    }
    const float need = CarRules::kCarCapacity - targetSlot->Value;
    const std::vector<CarRules::QuickFillCandidate> candidates =
        CarRules::QuickFillCandidates(Snapshot(), *targetSlot->heldColor, need);
    if (candidates.empty()) {
        return;
    }
    const std::vector<CarRules::QuickFillStep> steps = CarRules::QuickFillSteps(candidates, need, interValTime);
    // The passengers are found before anything moves: a finished step removes its passenger.
    std::vector<engine::Ref<TrashItem>> passengers;
    for (const CarRules::QuickFillStep& step : steps) {
        passengers.emplace_back(PassengerAt(step.candidate.Column, step.candidate.Index));
    }
    const engine::Ref<TrashManager> self(this);
    const std::uint64_t generation = m_Generation;
    const engine::Ref<SlotItem> target = targetSlot;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const CarRules::QuickFillStep& step = steps[s];
        const engine::Ref<TrashItem> passenger = passengers[s];
        // Skipped before any share is committed, so the slot does not wait for a rope that will
        // not come.
        if (!passenger) {
            continue;
        }
        const int col = step.candidate.Column;
        colAnimPlaying[col] = true;
        if (target->AnimCount == 0) {
            StartCarFill(*target);
        }
        const float share = step.step;
        const float duration = share * interValTime;
        // Shares of delayed steps are committed now as well. The slot's Value thus includes the
        // whole plan, and AnimCount holds the car until the last of its ropes is back.
        target->Value += share;
        target->AnimCount += 1;
        // Captures by value because it may run long after this method has returned; by then the
        // manager, slot or passenger may be gone, so each is tested again.
        const auto start = [self, passenger, target, slots, col, share, duration, generation] {
            if (!self || !target || self->m_Generation != generation) {
                return;
            }
            if (!passenger) {
                // Its passenger went (the resort's merge) before the step began: the column and the car
                // go on as if the step had ended.
                self->colAnimPlaying[col] = false;
                // Stands in for the rope's return: it takes back the AnimCount raised above,
                // without which the car would wait for ever.
                self->RopeArrived(target, slots);
                return;
            }
            const engine::Ref<RopeTexture> rope(self->ShowLine(
                *passenger, [target] { return target ? target->GetNodePosition() : engine::Vector3{}; },
                self->ropeFloatTime));
            passenger->SetTrashState(1, true);
            // Recorded when the step really begins. A step still waiting for its delay is not in
            // m_Steps, so EndStepsInColumns leaves it to run later.
            const std::uint64_t stepId = self->StartStep(*passenger, col, true);
            passenger->PlayCollectAnm(-1, share, self->startPositionY, duration, 0.0f,
                                      [self, passenger, col, generation, stepId] {
                                          if (!self || self->m_Generation != generation || !self->FinishStep(stepId)) {
                                              return;
                                          }
                                          self->colAnimPlaying[col] = false;
                                          if (!passenger) {
                                              return;
                                          }
                                          passenger->SetTrashState(0, false);
                                          passenger->GetGameObject().SetActive(passenger->Value > 0.0f);
                                          // Unlike a front in FindSlots, this passenger stays in
                                          // the list until its step ends, as it may stand in the
                                          // middle of the column. Those behind it are renumbered
                                          // after the removal.
                                          if (passenger->Value <= 0.0f) {
                                              self->trashLinksMap[col].remove(passenger);
                                              self->UpdateColumnSortIndices(col);
                                          }
                                      });
            passenger->ClearHidden();
            self->ReturnRope(rope, target, duration, slots);
            for (const engine::Ref<TrashItem>& behind : self->trashLinksMap[col]) {
                // Passengers before the chosen one keep their places; the ones behind it move down
                // to close the gap, starting from where they stand now.
                if (behind && behind->SortIndex > passenger->SortIndex) {
                    engine::Transform& transform = behind->GetTransform();
                    engine::Tweens::LocalMoveY(transform, transform.LocalPosition().y - CarRules::kPassengerPitch,
                                               duration)
                        .SetEase(engine::Ease::Linear);
                }
            }
        };
        // An undelayed step runs inside this call. A delayed one is kept in AnimTweens, so that
        // ClearGrid can cancel it.
        if (step.delay == 0.0f) {
            start();
        } else {
            AnimTweens.push_back(
                engine::Tweens::DelayedCall(step.delay, start).SetTarget(engine::Tweens::TargetOf(GetGameObject())));
        }
        // Started here rather than in the step itself, so the bar shows the committed share even
        // if the passenger has gone by then. Being whileHeld, it stops when the slot is emptied.
        StartProgress(target, share, duration, step.delay + ropeFloatTime, true);
    }
}

void TrashManager::MergeFirstRowIncompleteItems()
{
    const std::optional<CarRules::MergePlan> plan = CarRules::MergeFirstRowIncompleteItems(Snapshot());
    if (!plan) {
        return;
    }
    // All the old fronts go before any new one is added; otherwise a new passenger could be taken
    // for the front to be removed.
    for (const int col : plan->removedFronts) {
        std::list<engine::Ref<TrashItem>>& column = trashLinksMap[col];
        if (column.empty()) {
            continue;
        }
        if (const engine::Ref<TrashItem> front = column.front()) {
            engine::Destroy(front->GetGameObject());
        }
        column.pop_front();
    }
    UpdateTrashIndices();
    for (std::size_t j = 0; j < plan->madePassengers.size(); ++j) {
        // The made passengers fill the columns from 0 up, whichever columns gave up their fronts:
        // two of them stand at the head of columns 0 and 1.
        const int col = static_cast<int>(j);
        TrashConfig config;
        config.IsHidden = false;
        config.GroupId = 0;
        config.Color = plan->madePassengers[j];
        TrashItem* made = MakePassenger(config, 0, col);
        if (made == nullptr) {
            continue;
        }
        made->Value = 1.0f;
        std::list<engine::Ref<TrashItem>>& column = trashLinksMap[col];
        column.emplace_front(made);
        // A passenger alone in its column already has row 0 from MakePassenger; only those pushed
        // back need new numbers.
        if (column.size() > 1) {
            UpdateColumnSortIndices(col);
        }
    }
    RefreshTrashPositionsImmediate();
}

void TrashManager::SwapTrashItems(int col1, int index1, int col2, int index2)
{
    const auto first = trashLinksMap.find(col1);
    const auto second = trashLinksMap.find(col2);
    if (first == trashLinksMap.end() || second == trashLinksMap.end()) {
        return;
    }
    const auto inside = [](const std::list<engine::Ref<TrashItem>>& column, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < column.size();
    };
    if (!inside(first->second, index1) || !inside(second->second, index2)) {
        return;
    }
    // Exchanges the list entries, also within one column, and leaves the transforms alone. The
    // caller moves the objects afterwards with RefreshTrashPositionsImmediate.
    std::swap(*std::next(first->second.begin(), index1), *std::next(second->second.begin(), index2));
    UpdateTrashIndices();
}

std::uint64_t TrashManager::StartStep(TrashItem& passenger, int col, bool quickFill)
{
    RunningStep step;
    // Ids are not reused, so a late completion cannot end a newer step by mistake.
    step.id = ++m_NextStep;
    step.passenger = &passenger;
    step.col = col;
    step.quickFill = quickFill;
    m_Steps.push_back(step);
    return step.id;
}

bool TrashManager::FinishStep(std::uint64_t id)
{
    const auto found =
        std::find_if(m_Steps.begin(), m_Steps.end(), [id](const RunningStep& step) { return step.id == id; });
    // True once for each id. Whoever removes the record first, the animation's end or
    // EndStepsInColumns, is the one that finishes the step.
    if (found == m_Steps.end()) {
        return false;
    }
    m_Steps.erase(found);
    return true;
}

// Ends at once the boarding steps whose passengers still stand in a column, so that the resort can
// move them. Steps of used-up fronts go on undisturbed.
void TrashManager::EndStepsInColumns()
{
    const auto columnOf = [this](const TrashItem* passenger) -> std::list<engine::Ref<TrashItem>>* {
        for (auto& [col, column] : trashLinksMap) {
            for (const engine::Ref<TrashItem>& standing : column) {
                if (standing.Get() == passenger) {
                    return &column;
                }
            }
        }
        return nullptr;
    };
    std::vector<RunningStep> running;
    std::vector<RunningStep> ended;
    for (const RunningStep& step : m_Steps) {
        // A used-up front has already left its column: nothing stops its step.
        const bool stopped = !step.passenger || columnOf(step.passenger.Get()) != nullptr;
        (stopped ? ended : running).push_back(step);
    }
    // Replaced before the ended steps are worked through: a completion called during the loop
    // would no longer find its id and would do nothing.
    m_Steps = std::move(running);
    // The share of each step was committed to its car when the step began, and its rope still goes
    // back: what is left of its end is the column's mark and the passenger's own state.
    for (const RunningStep& step : ended) {
        colAnimPlaying[step.col] = false;
        TrashItem* passenger = step.passenger.Get();
        if (passenger == nullptr) {
            continue;
        }
        passenger->SetTrashState(0, false);
        passenger->EndCollectAnm();
        passenger->GetGameObject().SetActive(passenger->Value > 0.0f);
        // A used-up quick-fill passenger is normally removed by its own completion, which now
        // stops at FinishStep, so the removal is done here.
        if (step.quickFill && passenger->Value <= 0.0f) {
            if (std::list<engine::Ref<TrashItem>>* column = columnOf(passenger)) {
                column->remove(step.passenger);
            }
            UpdateTrashIndices();
        }
    }
}

void TrashManager::QuickSortTrashSwap(const std::vector<BlockColor>& neededColors)
{
    if (neededColors.empty()) {
        return;
    }
    // The order matters: running steps end first, then the merge rebuilds the fronts, and only
    // then is the Snapshot taken, because the plan's columns and rows refer to the queue as it
    // stands after both.
    EndStepsInColumns();
    MergeFirstRowIncompleteItems();
    const CarRules::ResortPlan plan = CarRules::QuickSortTrashSwapPlan(Snapshot(), neededColors);
    for (const CarRules::ResortEvent& event : plan.events) {
        switch (event.kind) {
        case CarRules::ResortEvent::Kind::Claimed: break;
        case CarRules::ResortEvent::Kind::NoSource:
            // Logs that no passenger of this colour was found from the second row on, with the
            // number swapped so far. The plan's next event is still carried out.
            engine::Log::Warning(engine::Format("找不到颜色 {0} 的垃圾块（从第二排开始），已交换数量：{1}",
                                                ColorText(event.color), event.count));
            break;
        case CarRules::ResortEvent::Kind::NoDestination:
            // Logs that the colour has no place to be swapped to, with the number of front-row
            // columns already used.
            engine::Log::Warning(engine::Format("找不到颜色 {0} 的交换目标，已使用第一排列数：{1}",
                                                ColorText(event.color), event.count));
            break;
        case CarRules::ResortEvent::Kind::Swapped:
            // Applied in the plan's order, since each swap changes who stands at the places that
            // later events name.
            SwapTrashItems(event.from.col, event.from.row, event.to.col, event.to.row);
            engine::Log::Info(engine::Format(
                "成功交换：颜色 {0}，从 ({1}, {2}) 交换到 ({3}, {4})，当前交换数量：{5}/{6}", ColorText(event.color),
                event.from.col, event.from.row, event.to.col, event.to.row, event.count, plan.target));
            break;
        }
    }
    engine::Log::Info(engine::Format("交换完成，总共交换了 {0} 个，目标数量：{1}", plan.swapped, plan.target));
    RefreshTrashPositionsImmediate();
}

void TrashManager::RefreshTrashPositionsImmediate()
{
    for (auto& [col, column] : trashLinksMap) {
        int r = 0;
        for (const engine::Ref<TrashItem>& passenger : column) {
            if (passenger) {
                // Stops a slide still under way, which would otherwise pull the passenger away
                // from the position set next.
                engine::Tweens::Kill(passenger->GetTransform());
                passenger->GetTransform().SetLocalPosition(GetGridPosition(r, col));
                passenger->InitBlockItem(r, col);
                // Whoever has come to the front by a merge or swap is shown openly, as after an
                // ordinary slide.
                if (r == 0) {
                    passenger->ClearHidden();
                }
            }
            ++r;
        }
    }
}
