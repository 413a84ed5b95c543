#pragma once
// CommomRewardPopTip ("UIManager/Common/CommomRewardPopTip"): the modal list of just-received rewards.
// It pops up to twelve reward cells into a one-reward or a several-rewards layout under a title and, on
// a tap, hands every reward to the home fly-in overlay, closes and calls the caller back. It only
// presents: callers grant the items themselves. A request made while a list is open waits and opens
// when that list closes; rewards past the twelfth slot fly from the overlay's own start points.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/ItemBase.h"
#include "rewards/HomeRewardInfo.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class TextGraphic;
class Transform;
} // namespace engine

/// The modal reward list.
class CommomRewardPopTip : public ItemBase {
public:
    using RewardMap = FlatTextMap<std::int32_t, std::int32_t>;

    static constexpr const char* kPath = "UIManager/Common/CommomRewardPopTip";
    /// Slots per row of the grid.
    static constexpr int MaxColNum = 3;
    /// Rows of the grid.
    static constexpr int kRowNum = 4;

    CommomRewardPopTip() = default;
    CommomRewardPopTip(const CommomRewardPopTip& other) : ItemBase(other) {}

    /// The open list, made from the template when none is open.
    static CommomRewardPopTip& Instance();
    /// The open list, or null; never makes one.
    static CommomRewardPopTip* Existing() { return instance.Get(); }

    /// Opens the list of rewardDict under title; the callbacks and the end position are optional. While
    /// a list is open the request waits for it to close.
    static void ShowRewardPopUIPanel(const RewardMap& rewardDict, const std::string& goodsName,
                                     std::function<void()> finishCb = {}, std::function<void()> flyEndAction = {},
                                     engine::Transform* endTrans = nullptr, bool isShowGetAni = true);

    /// Binds the layouts, the slot grid and the mask.
    virtual void Init(engine::Transform& root);
    /// Shows this list for rewardDict (the steps behind ShowRewardPopUIPanel).
    void Open(const RewardMap& rewardDict, const std::string& title, std::function<void()> finishCb,
              std::function<void()> flyEndAction, engine::Transform* endTrans, bool isShowGetAni);
    /// Hands the rewards to the fly-in overlay and closes.
    virtual void OnCloseBtnClick();
    /// Runs the finish callback, clears the instance and destroys the list.
    void CloseUI() override;
    void RegisterMsg(bool /*reg*/) {}

    /// Where a reward of itemId flies to (z < 0: the overlay's own counter).
    static engine::Vector3 TargetPosition(std::int32_t itemId);

    const std::vector<HomeRewardInfo>& HomeRewardInfos() const { return m_HomeRewardInfos; }
    const std::vector<engine::Vector3>& PosList() const { return m_PosList; }
    /// The bound tap button (null before a layout was chosen).
    engine::Button* CloseButton() const;

    /// What the last opening showed, and how many openings there were (developer panel, tests).
    static const RewardMap& LastRewards() { return s_LastRewards; }
    static const std::string& LastTitle() { return s_LastTitle; }
    static std::int32_t ShowCount() { return s_ShowCount; }
    /// Forgets the openings and the waiting requests (one process runs many starts).
    static void Clear();

protected:
    /// The slot positions the cells sit at: world positions here.
    virtual void InitItemListPos(int count);
    /// Places a cell at slot i.
    virtual void PlaceCell(engine::Transform& cell, std::size_t i);
    /// The fly-in and the close, once the tap was taken.
    void FlyAndClose();
    /// Forgets this list as the open one; then a waiting request may open.
    virtual void ReleaseInstance();
    /// Records an opening for the developer panel and tests.
    static void Record(const RewardMap& rewardDict, const std::string& title);

    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::GameObject> m_Panel_one;
    engine::Ref<engine::GameObject> m_Panel_multi;
    engine::Ref<engine::Button> m_CloseBtn;
    engine::Ref<engine::TextGraphic> m_TitleText;
    engine::Ref<engine::Transform> m_PostListTrans;
    engine::Ref<engine::Button> maskCloseBtn;
    std::vector<HomeRewardInfo> m_HomeRewardInfos;
    std::vector<engine::Vector3> m_PosList;
    std::function<void()> m_FinishCb;
    engine::Ref<engine::Transform> cacheEndTrans;
    bool IsShowGetAni = true;
    std::function<void()> m_OnFlyEndAction;
    std::vector<engine::Ref<engine::Transform>> m_PosTransList;
    bool m_Closed = false;

private:
    struct Request {
        RewardMap rewards;
        std::string title;
        std::function<void()> finishCb;
        std::function<void()> flyEndAction;
        engine::Ref<engine::Transform> endTrans;
        bool isShowGetAni = true;
    };
    void CreateCells(const RewardMap& rewardDict);
    static void OpenNextWaiting();

    static inline engine::Ref<CommomRewardPopTip> instance;
    static inline std::deque<Request> s_Waiting;
    static inline RewardMap s_LastRewards;
    static inline std::string s_LastTitle;
    static inline std::int32_t s_ShowCount = 0;
};
