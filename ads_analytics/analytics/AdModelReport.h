#pragma once
// The second advert-revenue rule set ("Configs/newAd"): each rule has its own window after the install
// and says whether its totals restart after a report. Totals are saved only when a rule reported.

#include "ads_analytics/analytics/AdRevenueRules.h"
#include "foundation/tools/Singleton.h"

#include <vector>

namespace GameCinderwellNetwork {

class AdModelReport : public Kestrel::Tools::Singleton<AdModelReport> {
public:
    static constexpr const char* File_Name = "Configs/newAd";
    static constexpr const char* kSaveKey = "NewAdValueModel";
    static inline bool isOutLog = true;

    /// Once: the rules and the saved totals.
    void OnInit() override;
    void AddAdValue(float value);
    void AddIAPValue(float value);
    void CheckNewAdModelReport();
    /// Adds 0.1 of advert and 0.2 of purchase revenue, then checks.
    void TestReportConditions();
    /// Every rule's totals to 0, then saves.
    void ClearReport();

    bool IsInit() const { return m_State.mInit; }
    const std::vector<AdValueModelsItem>& playerReportValues() const { return m_State.playerReportValues; }
    /// Back to the state of a new process.
    void ResetForNewRun() { m_State = {}; }

private:
    friend class Kestrel::Tools::Singleton<AdModelReport>;
    AdModelReport() = default;

    void LoadConfig();
    void Save() const;
    static bool Holds(const AdValueModelsItem& rule);
    static float ValueOf(const AdValueModelsItem& rule);

    struct State {
        bool mInit = false;
        NewAdValueModel adReportConfig;
        std::vector<AdValueModelsItem> playerReportValues;
    };
    State m_State;
};

} // namespace GameCinderwellNetwork
