#pragma once
// CommomRewardPopTip2 ("UIManager/Common/CommomRewardPopTip2"): the reward list's second variant. Its
// cells sit at the grid's local slot positions, and its one tap first passes the level run's
// interstitial pacing: the fly-in and the close follow that call's success.

#include "rewards/CommomRewardPopTip.h"

/// The reward list behind the interstitial pacing.
class CommomRewardPopTip2 : public CommomRewardPopTip {
public:
    static constexpr const char* kPath2 = "UIManager/Common/CommomRewardPopTip2";

    CommomRewardPopTip2() = default;
    CommomRewardPopTip2(const CommomRewardPopTip2& other) : CommomRewardPopTip(other) {}

    /// The open list, made from the template when none is open.
    static CommomRewardPopTip2& Instance();
    static CommomRewardPopTip2* Existing() { return instance2.Get(); }
    /// Opens the list; a request while this list is open replaces nothing and is dropped with a warning.
    static void ShowRewardPopUIPanel(const RewardMap& rewardDict, const std::string& goodsName,
                                     std::function<void()> finishCb = {}, std::function<void()> flyEndAction = {},
                                     engine::Transform* endTrans = nullptr, bool isShowGetAni = true);

    void Init(engine::Transform& root) override;
    /// Takes the tap once and asks for the interstitial first.
    void OnCloseBtnClick() override;

    bool _click = false;
    std::int32_t currenLevel = 0;

protected:
    void InitItemListPos(int count) override;
    void PlaceCell(engine::Transform& cell, std::size_t i) override;
    void ReleaseInstance() override;

private:
    static inline engine::Ref<CommomRewardPopTip2> instance2;
};
