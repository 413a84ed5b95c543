#pragma once
// DialogSequnce: the home dialog queue. It keeps the queued dialog kinds sorted by priority and, one at
// a time, offers the highest entry not yet taken on the messenger (CheckDialog); the listener of that
// kind marks it and opens its dialog or declines, and hands back with NextDialog. When every entry is
// taken it sends FinishDialog. It opens nothing itself and has no time-out: a queued kind without a
// listener that hands back stops the pass there. Sorts are stable: equal priorities keep the order in
// which they were queued.

#include "foundation/tools/MonoSingleton.h"
#include "rewards/DialogInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

/// The home dialog queue.
class DialogSequnce : public Kestrel::Tools::MonoSingleton<DialogSequnce> {
public:
    DialogSequnce() = default;
    DialogSequnce(const DialogSequnce& other);

    /// The boot's entries: task progress (80), honour pass (97) and task open (99), then sorted.
    void GroupDialogs();
    /// Resets every entry and sorts; returns the queue so that CheckNext can follow.
    DialogSequnce& ResetSeq();
    /// Offers the highest entry not taken yet, or sends FinishDialog when none is left.
    void CheckNext();
    /// Queues a new entry and sorts.
    void AddInfo(DialogType type, std::int32_t priority);
    /// Makes the highest-placed entry of type the next one offered; null when none is queued.
    DialogInfo* FrontInfo(DialogType type);
    /// Removes the lowest-placed entry of type.
    void RemoveInfo(DialogType type);
    /// The lowest-placed entry of type, or null.
    DialogInfo* FindInfo(DialogType type) const;

    /// The entries, lowest priority first.
    std::vector<const DialogInfo*> Infos() const;
    /// Forgets every entry (tests: one process runs many starts).
    void Clear() { dialogInfos.clear(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Sort();

    // Entries are offered by address, so they live on the heap while the list is sorted or grows.
    std::vector<std::unique_ptr<DialogInfo>> dialogInfos;
    bool m_Listening = false;
};
