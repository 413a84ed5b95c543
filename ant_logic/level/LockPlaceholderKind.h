#pragma once

#include "ant_logic/level/IQueuePlaceholderKind.h"

// Locks: open at a column head once enough keys of their colour are collected, using them up.
class LockPlaceholderKind final : public IQueuePlaceholderKind {
public:
    QueueItemSpec::ItemKind Kind() const override { return QueueItemSpec::ItemKind::Lock; }
    const std::string& Label() const override;
    const std::string& ConfigName() const override;
    const std::string& SimReason() const override;
    bool AnyIn(const AntLevelConfig& cfg) const override;
    std::vector<QueuePlaceholderEntry> Placeholders(const AntLevelConfig& cfg) const override;
    std::optional<std::string> ValidateExtra(const AntLevelConfig& cfg) const override;
    void TriggerExtra(QueueTriggerContext& ctx) const override;
    bool TriggerOnLoad() const override { return false; }
};
