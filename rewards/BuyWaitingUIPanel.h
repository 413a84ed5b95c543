#pragma once
// The waiting spinner shown over the home screen while a ranking request runs. This header holds only
// what the profile calls; until the spinner exists, its open state is kept and nothing is drawn.

/// The waiting spinner.
class BuyWaitingUIPanel {
public:
    /// The one spinner.
    static BuyWaitingUIPanel& Instance();

    /// Opens the spinner.
    void ShowBuyWaittingUIPanel() { m_IsShowing = true; }
    /// Closes it.
    void Close() { m_IsShowing = false; }
    /// True while it is open.
    bool IsShowing() const { return m_IsShowing; }

private:
    BuyWaitingUIPanel() = default;
    bool m_IsShowing = false;
};
