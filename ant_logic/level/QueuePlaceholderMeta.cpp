/*
 * Holds one shared object for each placeholder kind and derives an index and two label texts from
 * the same list. All() fixes the order, ByKind() and Of() serve lookups, and the label functions
 * walk the list, so a kind added in All() reaches all of them.
 */
#include "ant_logic/level/QueuePlaceholderMeta.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/level/ClampPlaceholderKind.h"
#include "ant_logic/level/HammerPlaceholderKind.h"
#include "ant_logic/level/LockPlaceholderKind.h"

namespace QueuePlaceholderMeta {

const std::vector<const IQueuePlaceholderKind*>& All()
{
    static const LockPlaceholderKind lock;
    static const HammerPlaceholderKind hammer;
    static const ClampPlaceholderKind clamp;
    // The kind objects are statics declared before this list, so the stored pointers stay good for
    // as long as it exists.
    static const std::vector<const IQueuePlaceholderKind*> all = {&lock, &hammer, &clamp};
    return all;
}

std::map<QueueItemSpec::ItemKind, const IQueuePlaceholderKind*>
BuildIndex(const std::vector<const IQueuePlaceholderKind*>& kinds)
{
    std::map<QueueItemSpec::ItemKind, const IQueuePlaceholderKind*> index;
    for (const IQueuePlaceholderKind* kind : kinds) {
        // emplace leaves the first entry in place and returns false for a repeated kind, which
        // would otherwise go unnoticed.
        if (!index.emplace(kind->Kind(), kind).second) {
            throw AntLogic::ArgumentError(
                AntLogic::Format("An item with the same key has already been added. Key: {0}", kind->Kind()), "key");
        }
    }
    return index;
}

const std::map<QueueItemSpec::ItemKind, const IQueuePlaceholderKind*>& ByKind()
{
    // If building the index throws, the static stays uninitialised and the next call tries again.
    static const auto index = BuildIndex(All());
    return index;
}

const IQueuePlaceholderKind& Of(QueueItemSpec::ItemKind kind)
{
    const auto& index = ByKind();
    const auto it = index.find(kind);
    if (it == index.end()) {
        throw AntLogic::ArgumentOutOfRangeError(
            "kind", ToString(kind),
            AntLogic::Format("队列占位种类 {0} 未注册 QueuePlaceholderMeta(新占位必须同时入注册表)", kind));
    }
    return *it->second;
}

std::string SumLabel()
{
    std::string text = "盒";
    for (const IQueuePlaceholderKind* kind : All()) {
        text += "+" + kind->Label();
    }
    return text;
}

std::string LabelsJoined()
{
    std::string text;
    for (const IQueuePlaceholderKind* kind : All()) {
        // The separator goes before each label but the first.
        if (!text.empty()) {
            text += "/";
        }
        text += kind->Label();
    }
    return text;
}

} // namespace QueuePlaceholderMeta
