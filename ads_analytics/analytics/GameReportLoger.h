#pragma once
// The first advert-revenue rule set ("Configs/ad_configs"): one window after the install for every
// rule; a rule that holds sends its event to the social-network and attribution SDKs and restarts its
// totals. Every value is passed on to the second set (AdModelReport) as well.

#include "ads_analytics/analytics/AdRevenueRules.h"
#include "foundation/tools/Singleton.h"

#include <optional>
#include <vector>

namespace GameCinderwellNetwork {

class GameReportLoger : public Kestrel::Tools::Singleton<GameReportLoger> {
public:
    static constexpr const char* File_Name = "Configs/ad_configs";
    static constexpr const char* kSaveKey = "GameReport_PlayerReportValues";
    static inline bool isOutLog = true;

    /// Once: the rules, the saved totals, then the second set's start.
    void OnInit() override;
    /// Advert revenue (one rewarded view counted per call).
    void AddAdValue(float value);
    void AddIAPValue(float value);
    void CheckAndReport();
    /// Adds 0.1 of advert and 0.2 of purchase revenue, then checks.
    void TestReportConditions();
    void CheckNewAdModelReport() {}

    bool IsInit() const { return m_State.mInit; }
    const std::vector<ReportValueModel>& playerReportValues() const { return m_State.playerReportValues; }
    /// Back to the state of a new process.
    void ResetForNewRun() { m_State = {}; }

private:
    friend class Kestrel::Tools::Singleton<GameReportLoger>;
    GameReportLoger() = default;

    void LoadConfig();
    void Save() const;
    /// The value to send when the rule holds.
    static std::optional<float> Condition(const ReportValueModel& rule);

    struct State {
        bool mInit = false;
        double reportInterval = 0.0;
        AdReportConfig adReportConfig;
        std::vector<ReportValueModel> playerReportValues;
    };
    State m_State;
};

} // namespace GameCinderwellNetwork
