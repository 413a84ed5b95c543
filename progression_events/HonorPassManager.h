#pragma once
// The honour pass (season pass). This header holds what the save-data services, the home screen and the
// shops use of it until the pass itself is built: a configuration that tools and tests set (whether the
// season is open and whether its premium track is bought), the premium purchase, and the introduction
// listener of the home dialog queue.

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <optional>
#include <string>

class DialogInfo;

/// The pass's configuration as the other subsystems read it: whether it is open for a level and
/// whether its premium track is bought.
struct HonorPassConfig {
    /// The premium track is owned.
    bool isBuy = false;
    /// Open for every level (the season runs).
    bool open = false;
    /// Open from this level on as well; 0: no such level.
    std::int32_t OpenLevel = 0;
    /// The pass's entry shows now; never until the pass itself is built.
    bool IsShowIcon() const { return false; }
    /// Open while the season runs, or once the level reaches the open level.
    bool IsOpen(std::int32_t level) const { return open || (OpenLevel > 0 && level >= OpenLevel); }
};

template <class A>
void JsonFields(A& a, HonorPassConfig& r)
{
    a("isBuy", r.isBuy)("open", r.open)("OpenLevel", r.OpenLevel);
}

/// The honour pass's manager.
class HonorPassManager : public Kestrel::Tools::Singleton<HonorPassManager> {
public:
    /// The saved record (through EncryptSet).
    static constexpr const char* kSaveKey = "Module_HonorPassConfig";

    /// Loads the saved record, when there is one.
    void OnInit() override;
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    /// True when m_IsVip is set, or the configuration is open and its premium track is bought.
    bool IsVip() const;
    /// Tests: the premium track counts as owned whatever the configuration says.
    bool m_IsVip = false;
    /// The pass's configuration; none until one is set or loaded.
    const HonorPassConfig* honorPassConfig() const { return m_Config ? &*m_Config : nullptr; }
    /// Sets the configuration (none clears it) and saves it.
    void SetConfig(std::optional<HonorPassConfig> config);
    /// The premium track becomes owned: saved, then notifications HonorPassUnlockAnimation (144) and
    /// RankingListRefresh (135), then GameConfig::HonorPassLife lives. Nothing without a configuration.
    void BuyVipSuccess();
    /// Writes the configuration.
    void Save() const;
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

    std::optional<HonorPassConfig> m_Config;
};
