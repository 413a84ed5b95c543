#pragma once
// CommonHomeGetRewardTip2: the win screen's copy of the reward fly-in overlay, with its own template
// ("UIManager/Common/CommonHomeGetRewardTip2"), instance and IsShow, so that it runs beside the home
// copy. The level-won dialog flies its coins from the claim button to its own counter, which it sets
// as m_TargetCoinTrans right after PlayAllAni.

#include "rewards/RewardFlyOverlay.h"

/// The win screen's reward fly-in overlay.
class CommonHomeGetRewardTip2 : public RewardFlyOverlay {
public:
    static constexpr const char* kPath = "UIManager/Common/CommonHomeGetRewardTip2";

    /// The overlay, made and initialised on first access.
    static CommonHomeGetRewardTip2& Instance();
    /// True from initialisation to close.
    static bool IsShow() { return s_IsShow; }
    /// CloseUI when an instance exists.
    static void TryClose();
    static CommonHomeGetRewardTip2* Existing() { return s_Instance.Get(); }

    /// The same as PlayAllAni.
    void WinPlayAllAni(std::vector<HomeRewardInfo> homeRewardInfos, Callback action,
                       engine::Transform* endTrans = nullptr)
    {
        PlayAllAni(std::move(homeRewardInfos), std::move(action), endTrans);
    }
    /// Every id but coins, lives time and flowers flies as an item; no card-pack step.
    void PlayAllAni(std::vector<HomeRewardInfo> homeRewardInfos, Callback action,
                    engine::Transform* endTrans = nullptr) override;

protected:
    bool& ShowFlag() const override { return s_IsShow; }
    void ClearInstance() override { s_Instance = nullptr; }
    bool IsWinCopy() const override { return true; }

private:
    static inline bool s_IsShow = false;
    static inline engine::Ref<CommonHomeGetRewardTip2> s_Instance;
};
