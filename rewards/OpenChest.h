#pragma once
// OpenChest ("UIManager/BattleUI/OpenChest"): the chest reward dialog of the collect task and the lucky
// wheel. A gift box stands in the middle; 0.8 s later the items pop out and spread on a line, then the
// claim area shows; a watched video doubles the rewards. The dialog credits what it shows itself: once
// when it opens, at the single share, and the second share when a watched video succeeds, so that a
// scene load or a kill during the dialog loses nothing. Its close sends the coin counter's
// ItemChange, logs "OnClose" and runs CloseCallback.

#include "engine/arch/Event.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"
#include "rewards/ChestItemInfo.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class SkeletonGraphic;
class TemplateReader;
class Transform;
} // namespace engine
class ChestItem;

/// What a template sets on an OpenChest (see ReadTemplate): the paths of its parts.
struct OpenChestFields {
    enum Field {
        kClaimTran,
        kStartTran,
        kEndTran,
        kLeftTran,
        kRightTran,
        kAdTrans,
        kGift,
        kWinning,
        kCommon,
        kRank,
        kClaimButton,
        kFieldCount
    };
    std::array<std::string, kFieldCount> m_Paths;

    bool operator==(const OpenChestFields&) const = default;
};

/// What an OpenChest binds and shows while it runs; a copy starts without it.
struct OpenChestShown {
    engine::Ref<engine::Transform> ClaimTran;
    engine::Ref<engine::Transform> StartTran;
    engine::Ref<engine::Transform> EndTran;
    engine::Ref<engine::Transform> LeftTran;
    engine::Ref<engine::Transform> RightTran;
    engine::Ref<engine::Transform> AdTrans;
    std::vector<ChestItemInfo> Rewards;
    std::int32_t m_nMult = 1;
    engine::Ref<engine::SkeletonGraphic> m_giftSpine;
    engine::Ref<engine::SkeletonGraphic> m_winningSpine;
    engine::Ref<engine::SkeletonGraphic> m_commonGiftBox;
    engine::Ref<engine::SkeletonGraphic> m_groupRankBox;
};

/// What an OpenChest binds and tracks for itself; a copy starts without it.
struct OpenChestRuntime {
    engine::Ref<engine::Button> m_ClaimButton;
    engine::Ref<engine::Button> m_AdButton;
    std::vector<engine::Ref<ChestItem>> m_Items;
    bool m_Bound = false;
    bool m_Credited = false;
    bool m_Doubled = false;
    bool m_Closed = false;
};

/// The chest reward dialog.
class OpenChest : public DialogBase,
                  private OpenChestFields,
                  public engine::RuntimeOnly<OpenChestShown>,
                  private engine::RuntimeOnly<OpenChestRuntime> {
public:
    static constexpr const char* kPath = "UIManager/BattleUI/OpenChest";
    /// The rewarded-video placement of the doubling.
    static constexpr const char* kVideoPlacement = "LevelGiftVideoDouble";

    OpenChest() = default;
    using Fields = OpenChestFields;
    OpenChest(const OpenChest& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Opens a new chest dialog; null when the template did not load (the rewards are then credited at
    /// once and nothing is shown). With credited, the caller has already granted one share (with the
    /// mark that it did) and the dialog only shows it; its video still doubles it.
    static OpenChest* ShowView(const std::vector<ChestItemInfo>& rewards, bool isDouble, const std::string& skinName,
                               bool isCommomGiftBox, bool credited = false);
    /// The same with only the group-rank box.
    static OpenChest* ShowRankRewardView(const std::vector<ChestItemInfo>& rewards, const std::string& skinName);

    void ShowElse(const std::vector<ChestItemInfo>& rewards, bool isDouble, const std::string& skinName,
                  bool isCommomGiftBox);
    /// The claim button.
    void OnClaimClick();
    /// The watch-video button: a watched video credits the second share and closes.
    void OnAdClaimClick();
    /// The hide animation, whose end runs OnClose.
    void Hide() override;
    /// The items pop out and spread.
    void ShowChestItems();
    /// After the hide animation: the coin messages, "OnClose", CloseCallback, destruction.
    void OnClose();

    /// Credits one share of every reward (lives, lives time, other items), in one commit.
    static void CreditRewards(const std::vector<ChestItemInfo>& rewards);

    static void ReadTemplate(engine::TemplateReader& reader, OpenChest& chest);

    /// Runs once after the rewards were credited and the dialog closed.
    engine::RuntimeOnly<engine::Event<>> CloseCallback;

    /// The spread items, in reward order.
    const std::vector<engine::Ref<ChestItem>>& Items() const { return m_Items; }
    engine::Button* AdButton() const { return m_AdButton.Get(); }

protected:
    void OnItemAwake() override;

private:
    void Bind();
    /// The box in use gets the skin and is initialised again.
    static void ApplySkin(engine::SkeletonGraphic* box, const std::string& skinName);
};
