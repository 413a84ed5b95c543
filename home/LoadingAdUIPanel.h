#pragma once
// LoadingAdUIPanel: the wait panel in front of a rewarded advert. This header holds what the level-run
// screens call; until the panel itself exists, a ready advert is shown at once and, when none is ready,
// the no-advert notice is only recorded (neither callback runs).

#include <functional>
#include <string>
#include <vector>

/// The rewarded-video wait panel.
class LoadingAdUIPanel {
public:
    static LoadingAdUIPanel& Instance();

    /// Shows the rewarded advert of the placement: its reward runs success once; any other reported
    /// outcome runs fail (when given). No advert ready: the no-advert notice, and neither runs.
    void ShowLoadingUIPanel(std::function<void()> success, std::function<void()> fail, const std::string& placement);

    /// The placements asked for, in order (what the panel would log as tries).
    const std::vector<std::string>& Requests() const { return m_Requests; }
    /// Times the no-advert notice was shown.
    int NoAdNotices() const { return m_NoAdNotices; }
    void Reset();

private:
    LoadingAdUIPanel() = default;
    std::vector<std::string> m_Requests;
    int m_NoAdNotices = 0;
};
