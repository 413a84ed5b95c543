#pragma once
// PearlRushPanel ("UIManager/PearlRush/PearlRushPanel"): the panel of a joined player: the multiplier in
// the top bar's ladder ("Frame/Top/Img_multiple_Bg/multiple_1".."multiple_10"), the time left, and the
// group's rank list, a recycling list of rows in "Frame/Sc_ContentRect" made from the row
// "Frame/Go_PearlRushRankingItem", which also stands outside the list as the player's pinned row while
// the own row is out of sight. Once the edition is over it scrolls to the player's final rank and opens
// the chest of that rank. A spinner ("Frame/Go_LoadingRotate") turns until a list is there; "Frame/Top/
// Img_infoBtn" opens the tip "Frame/Go_TipGo".
//
// PearlRushRankingItem: one row: medal "Img_RankingBg" or number "Text_Ranking", own or other
// backgrounds ("Img_Bg_My", "Img_Bg_Other", "Img_Score_Bg_My", "Img_Score_Bg_Other"), "Text_Score",
// the rank's chest "Img_Box" with its tip "award_tip", "Text_UserName", "Img_Badge" and the avatar
// "Head" (a HeadFrame).

#include "engine/core/ComponentFields.h"
#include "events/RaceRecords.h"

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "foundation/ui_base/DialogBaseEx.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Label;
class ScrollRect;
class TemplateReader;
struct Sprite;
} // namespace engine
class AwardTip;
class CountDown;
class HeadFrame;
class LoopScroll;

/// The ranking panel.
class PearlRushPanel : public DialogBaseEx {
public:
    static constexpr const char* kPath = "UIManager/PearlRush/PearlRushPanel";
    /// Rows the list fills at most.
    static constexpr int kMaxRows = 50;
    static constexpr int FitTop = 30;

    PearlRushPanel();
    PearlRushPanel(const PearlRushPanel& other);
    ~PearlRushPanel() override;

    static void ShowView();
    /// Shown at once, no opening animation.
    void ShowEx() override;
    void SetMultipleUI(std::int32_t multiple);
    void RefreshUI();
    void InitUI();
    void LoadMyRanking();
    void CurrentPageHaveMe();
    void GotoRanking(std::int32_t ranking);
    void ShowGetReward(std::int32_t ranking);
    void EndLoadData();
    void SetItemInfo(engine::GameObject& item, int index);
    /// The chest picture of the list row of that rank, when it shows one.
    engine::GameObject* GetTargetNodeBox(std::int32_t ranking) const;
    void CheckAvatarUnlock(std::int32_t ranking);
    void DoHide(std::function<void()> cb, bool force) override;

    LoopScroll* Loopscroll() const { return m_Loopscroll.get(); }

    engine::Ref<engine::ScrollRect> Sc_ContentRect;
    engine::Ref<engine::GameObject> Go_PearlRushRankingItem;
    engine::Ref<engine::GameObject> Go_LoadingRotate;
    engine::Ref<engine::GameObject> Img_infoBtn;
    engine::Ref<engine::GameObject> Go_TipGo;
    engine::Ref<CountDown> countDown;
    engine::Ref<engine::GameObject> multiple_1;
    engine::Ref<engine::GameObject> multiple_2;
    engine::Ref<engine::GameObject> multiple_4;
    engine::Ref<engine::GameObject> multiple_6;
    engine::Ref<engine::GameObject> multiple_10;
    std::int32_t myRankingIndex = 0;
    /// True while the edition's time window is open.
    bool isTimeEnd = false;

protected:
    void OnItemAwake() override {}
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    void CloseThis();
    void InitTips();
    void PlaySpineAnim();
    void OpenChest(std::int32_t ranking);

    std::unique_ptr<LoopScroll> m_Loopscroll;
};

/// What a template sets on a PearlRushRankingItem (a base, so that its settings stay public members).
struct PearlRushRankingItemFields {
    std::vector<std::shared_ptr<const engine::Sprite>> RankingSprites;
    std::vector<std::shared_ptr<const engine::Sprite>> BoxSprites;
    engine::Color m_PlayerScoreColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    engine::Color m_OtherScoreColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);

    bool operator==(const PearlRushRankingItemFields&) const = default;
};

/// What a PearlRushRankingItem binds and tracks while it runs; a copy starts without it.
struct PearlRushRankingItemRuntime {
    engine::Ref<engine::Image> Img_RankingBg;
    engine::Ref<engine::Label> Text_Ranking;
    engine::Ref<engine::GameObject> Img_Bg_Other;
    engine::Ref<engine::GameObject> Img_Bg_My;
    engine::Ref<engine::GameObject> Img_Score_Bg_Other;
    engine::Ref<engine::GameObject> Img_Score_Bg_My;
    engine::Ref<engine::Label> Text_Score;
    engine::Ref<engine::Image> Img_Box;
    engine::Ref<engine::Label> Text_UserName;
    engine::Ref<engine::Image> Img_Badge;
    engine::Ref<HeadFrame> headFrame;
    engine::Ref<AwardTip> m_AwardTip;
};

/// What a PearlRushRankingItem keeps for itself while it runs; a copy starts without it.
struct PearlRushRankingItemOwnRuntime {
    /// The rank drawn last.
    std::int32_t m_Rank = 0;
};

/// One row of the rank list (and the pinned row).
class PearlRushRankingItem : public ItemBase,
                             public PearlRushRankingItemFields,
                             public engine::RuntimeOnly<PearlRushRankingItemRuntime>,
                             private engine::RuntimeOnly<PearlRushRankingItemOwnRuntime> {
public:
    PearlRushRankingItem() = default;
    using Fields = PearlRushRankingItemFields;
    PearlRushRankingItem(const PearlRushRankingItem& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Draws the entry at a 1-based rank; nothing without an entry.
    void SetData(const corvane::Modules::RankListItem* rankListItem, std::int32_t index);
    /// The chest's tip with the rewards of the row's rank.
    void OnBoxClick();

    /// Template fields: "RankingSprites", "BoxSprites" (sprite names), "m_PlayerScoreColor",
    /// "m_OtherScoreColor".
    static void ReadTemplate(engine::TemplateReader& reader, PearlRushRankingItem& item);

protected:
    void OnItemAwake() override;

private:
    void Bind();
};
