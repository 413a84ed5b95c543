#pragma once
// The honour pass (season pass). This header holds only what the save-data services read: whether the
// premium track is owned, which is never the case until the pass itself is built.

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string>

class DialogInfo;

/// The pass's configuration as the save-data services read it: whether it is open for a level and
/// whether its premium track is bought.
struct HonorPassConfig {
    bool isBuy = false;
    std::int32_t OpenLevel = 0;
    /// The pass's entry shows now; never until the pass itself is built.
    bool IsShowIcon() const { return false; }
    /// Open once the level reaches the open level; never without one.
    bool IsOpen(std::int32_t level) const { return OpenLevel > 0 && level >= OpenLevel; }
};

/// The honour pass's manager.
class HonorPassManager : public Kestrel::Tools::Singleton<HonorPassManager> {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    /// True when the pass's configuration exists, the pass is open and its premium track is bought;
    /// until the pass is built, what m_IsVip says (false).
    bool IsVip() const { return m_IsVip; }
    bool m_IsVip = false;
    /// The pass's configuration; none until the pass itself is built.
    const HonorPassConfig* honorPassConfig() const { return nullptr; }
    /// Grants the premium track; without a configuration there is no track to grant.
    void BuyVipSuccess() {}
    /// Adds experience while the pass is open; never open until the pass itself is built.
    void GameWin(std::int32_t /*level*/) {}
    /// Listens to the home dialog queue for the pass's introduction, once per run (again after the
    /// messenger was cleared).
    void RegisterDialogListener();
    /// The queue offers an entry: the pass takes its own and, while it is not open, hands back at once.
    void CheckHonorPassDialog(DialogInfo* info);

private:
    friend class Kestrel::Tools::Singleton<HonorPassManager>;
    HonorPassManager() = default;
};
