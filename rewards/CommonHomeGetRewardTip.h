#pragma once
// CommonHomeGetRewardTip: the home copy of the reward fly-in overlay, one at a time, made on first use
// from "UIManager/Common/CommonHomeGetRewardTip" and destroyed when it closes.

#include "rewards/RewardFlyOverlay.h"

/// The home reward fly-in overlay.
class CommonHomeGetRewardTip : public RewardFlyOverlay {
public:
    static constexpr const char* kPath = "UIManager/Common/CommonHomeGetRewardTip";

    /// The overlay, made and initialised on first access.
    static CommonHomeGetRewardTip& Instance();
    /// True from initialisation to close.
    static bool IsShow() { return s_IsShow; }
    /// CloseUI when an instance exists.
    static void TryClose();
    /// The living instance, or null; never creates one.
    static CommonHomeGetRewardTip* Existing() { return s_Instance.Get(); }

protected:
    bool& ShowFlag() const override { return s_IsShow; }
    void ClearInstance() override { s_Instance = nullptr; }
    bool IsWinCopy() const override { return false; }

private:
    static inline bool s_IsShow = false;
    static inline engine::Ref<CommonHomeGetRewardTip> s_Instance;
};
