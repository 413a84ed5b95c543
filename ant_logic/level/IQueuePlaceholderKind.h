#pragma once

#include "ant_logic/game/ViewCommand.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/level/QueueItemSpec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class BoxQueue;
class CoverBlockGrid;
class KeyTracker;
class SlotManager;
namespace AntLogic {
class Random;
}

// What a placeholder trigger works on. Keys and CoverBlocks are null in levels without them.
struct QueueTriggerContext {
    BoxQueue& Queue;
    KeyTracker* Keys;
    CoverBlockGrid* CoverBlocks;
    SlotManager& Slots;
    AntLogic::Random& Random;
    std::vector<ViewCommand>& OutQueue;
    // -1 for no filter; otherwise only locks of this colour may open.
    std::int32_t ColorFilter;
};

// One placeholder of a record: its column, its index in that column and its item spec.
struct QueuePlaceholderEntry {
    std::int32_t Col = 0;
    std::int32_t Position = 0;
    QueueItemSpec Spec;
};

// A kind of placeholder (lock, hammer, clamp): how it is named, found in a record, checked and fired.
class IQueuePlaceholderKind {
public:
    virtual ~IQueuePlaceholderKind() = default;

    virtual QueueItemSpec::ItemKind Kind() const = 0;
    // Short display word used in messages.
    virtual const std::string& Label() const = 0;
    // The record's name used in messages.
    virtual const std::string& ConfigName() const = 0;
    // How the headless simulator names the kind when it refuses a level that uses it.
    virtual const std::string& SimReason() const = 0;
    // The kind's list in the record is present and not empty.
    virtual bool AnyIn(const AntLevelConfig& cfg) const = 0;
    // (col, position, spec) of every present entry of the kind's list, in list order.
    virtual std::vector<QueuePlaceholderEntry> Placeholders(const AntLevelConfig& cfg) const = 0;
    // The kind's own validation checks: the first failure text, or none.
    virtual std::optional<std::string> ValidateExtra(const AntLevelConfig& cfg) const = 0;
    // Fires every placeholder of the kind standing at a live column head whose condition holds.
    virtual void TriggerExtra(QueueTriggerContext& ctx) const = 0;
    // Whether the trigger also runs once when the rules engine is built.
    virtual bool TriggerOnLoad() const = 0;
};
