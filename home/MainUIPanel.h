#pragma once
// The home screen. This header holds only what the save-data services call when it is open; until
// the home screen exists it is never open.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {
class Transform;
}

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

    /// The page shown: 0 shop, 1 areas, 2 home, 3 ranks; -1 until the pages exist.
    std::int32_t m_nShowingPage = -1;
    /// Where reward items fly on the home screen; none until the pages exist.
    engine::Ref<engine::Transform> m_ItemTargetPoint;
    /// The bottom bar's home button; none until the pages exist.
    engine::Transform* GetHomeBtn() const { return nullptr; }
    /// World positions of the home button and the trip-ball button; the zero vector until they exist.
    engine::Vector3 GetHomeBtnPos() const { return engine::Vector3(0.0f, 0.0f, 0.0f); }
    engine::Vector3 GetTripBallBtnPos() const { return engine::Vector3(0.0f, 0.0f, 0.0f); }
};
