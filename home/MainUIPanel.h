#pragma once
// The home screen. This header holds only what the save-data services call when it is open; until
// the home screen exists it is never open.

/// The home page.
class MainUI_Home {
public:
    /// Sets the coin-reserve button up again.
    void OnInitGoldReserveBtn() {}
};

/// The ranks page.
class MainUI_Rank {
public:
    /// Shows the page's connection tip.
    void ShowConnectError() {}
};

/// The home screen.
class MainUIPanel {
public:
    /// The open home screen, or null.
    static MainUIPanel* Existing() { return nullptr; }

    MainUI_Home* m_HomePage = nullptr;
    MainUI_Rank* m_RankPage = nullptr;
};
