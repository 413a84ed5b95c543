/*
 * Draws one player's row in the race dialog and sails its boat. SetData stores the standings row
 * and redraws everything from it: the own or other look, the score, the boat's place on the lane,
 * and the reward box that replaces the boat of a placed finisher. SailingMove needs an earlier
 * SetData for the goal and the starting position; it moves boat and score together, then calls
 * SetData with the latest standings, which brings the row to its final state. A tap on the own
 * reward button passes the row's rankingIndex back to the panel's GetReward.
 */
#include "events/sailing_race/SailingRaceRankingItem.h"

#include "events/sailing_race/SailingRaceAssets.h"
#include "events/sailing_race/SailingRaceManager.h"
#include "events/sailing_race/SailingRacePanel.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "foundation/components/HeadFrame.h"
#include "foundation/tools/UITools.h"
#include "foundation/ui_base/Bind.h"
#include "services/UserData.h"

#include <algorithm>
#include <cmath>

using corvane::Modules::RankListItem;

void SailingRaceRankingItem::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    Bind<engine::Image>(Img_HeadBox, self, "Img_HeadBox");
    Bind<engine::Image>(Img_Name_Bg, self, "Img_Name_Bg");
    Bind<engine::Image>(Img_Score_Bg, self, "Img_Score_Bg");
    Bind<engine::Label>(Txt_Name, self, "Txt_Name");
    Bind<engine::Label>(Txt_Score, self, "Txt_Score");
    Bind<engine::SkeletonGraphic>(Spine_Sailing, self, "Spine_Sailing");
    Bind<engine::Button>(Btn_GetReward_My, self, "Btn_GetReward_My");
    Bind<engine::GameObject>(Btn_GetReward_Other, self, "Btn_GetReward_Other");
    Bind<engine::ParticleSystem>(Effect_CaiDai, self, "Effect_CaiDai");
    if (engine::GameObject* anchor = Lookup<engine::GameObject>(self, "Pos_Ranking")) {
        Pos_Ranking = &anchor->GetTransform();
    }
    Bind<HeadFrame>(headFrame, self, "Img_HeadBox");
    m_Fade = self.GetComponent<engine::FadeGroup>();
    if (Btn_GetReward_My) {
        engine::Ref<SailingRaceRankingItem> item(this);
        // rankingIndex is read at the tap, not when subscribing, so the claim follows the place of
        // the latest redraw.
        Btn_GetReward_My->OnClick().Subscribe([item] {
            if (item && item->sailingRacePanel) {
                item->sailingRacePanel->GetReward(item->rankingIndex);
            }
        });
    }
}

void SailingRaceRankingItem::SetAlpha(float alpha)
{
    if (m_Fade) {
        m_Fade->SetAlpha(alpha);
    }
}

float SailingRaceRankingItem::LaneX(float progress) const
{
    // A race without a goal keeps every boat at the start.
    const float share = raceLevelCount > 0 ? progress / static_cast<float>(raceLevelCount) : 0.0f;
    return share * kLaneLength + kLaneStart;
}

void SailingRaceRankingItem::SetData(const RankListItem& data, SailingRacePanel* panel)
{
    itemData = data;
    // A null panel means keep the one already known. The redraw after sailing passes null, and the
    // reward button still needs the panel.
    if (panel != nullptr) {
        sailingRacePanel = panel;
    }
    RefreshUI();
}

void SailingRaceRankingItem::RefreshUI()
{
    if (Spine_Sailing && Spine_Sailing->GetAnimationState() != nullptr) {
        // Also ends the looping "move" animation when the row is redrawn after sailing.
        Spine_Sailing->GetAnimationState()->SetAnimation(0, "idle", true);
    }
    // A player without an id becomes an empty string, which the panel skips when it looks for
    // boats to move.
    userId = itemData.userId.value_or("");
    SetAlpha(1.0f);
    rankingIndex = itemData.rank - 1;
    isMy = SailingRaceManager::IsMyRow(itemData);

    SailingRaceAssets::SetSprite(Img_Name_Bg.Get(), isMy ? "name_bg_my" : "name_bg_other");
    SailingRaceAssets::SetSprite(Img_HeadBox.Get(), isMy ? "headbox_my_bg" : "headbox_other_bg");
    SailingRaceAssets::SetSprite(Img_Score_Bg.Get(), isMy ? "Score_bg1" : "Score_bg2");
    if (Spine_Sailing && Spine_Sailing->GetSkeleton() != nullptr) {
        Spine_Sailing->GetSkeleton()->SetSkin(isMy ? "P2" : "P1");
    }

    if (Txt_Name) {
        if (itemData.passVip == 1) {
            UITools::AddTextFlowEffect(Txt_Name.Get());
        } else {
            UITools::UserNameDefaultEffect(Txt_Name.Get(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        }
    }
    if (headFrame) {
        // The own head comes from the local user data, so it is current even if the standings
        // still carry an older one.
        headFrame->SetHeadFrame(isMy ? std::to_string(UserData::HeadID()) : itemData.headId.value_or(""),
                                itemData.photoFrameId.value_or(""));
    }

    ShowScore(itemData.progress);
    if (Txt_Name) {
        Txt_Name->SetText(itemData.nickName.value_or(""));
    }
    // Must be set before LaneX and LoadBtnStyle, which both measure progress against it.
    raceLevelCount = SailingRaceManager::Instance().Config().raceLevelCount;
    if (Spine_Sailing) {
        if (auto* rect = Spine_Sailing->GetGameObject().GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition({LaneX(static_cast<float>(itemData.progress)), kLaneY});
        }
    }
    LoadBtnStyle();

    if (Img_HeadBox) {
        const std::int32_t premium = isMy ? UserData::PassVip() : itemData.passVip;
        const bool vip = premium == 6;
        Img_HeadBox->SetEnabled(!vip);
        if (Txt_Name) {
            UserData::SetupHonorPassVipFrameName(&Txt_Name->GetGameObject(), vip);
        }
        UserData::SetupHonorPassVipFrame(&Img_HeadBox->GetTransform(), vip, 0.62f, false);
    }
}

void SailingRaceRankingItem::LoadBtnStyle()
{
    // The row may be redrawn (after sailing): the boat is back unless a box takes its place.
    if (Btn_GetReward_My) {
        Btn_GetReward_My->GetGameObject().SetActive(false);
    }
    if (Btn_GetReward_Other) {
        Btn_GetReward_Other->SetActive(false);
    }
    if (Spine_Sailing) {
        Spine_Sailing->GetGameObject().SetActive(true);
    }
    // A box needs both a place in the first three and the goal reached. With a goal of 10, rank 2
    // at 10 levels shows box 1 with the picture ranking_2, while rank 2 at 9 levels keeps its
    // boat. The own row shows a button to tap, other rows a plain object.
    if (rankingIndex < 0 || rankingIndex > 2 || itemData.progress < raceLevelCount) {
        return;
    }
    if (Spine_Sailing) {
        Spine_Sailing->GetGameObject().SetActive(false);
    }
    engine::GameObject* shown =
        isMy ? (Btn_GetReward_My ? &Btn_GetReward_My->GetGameObject() : nullptr) : Btn_GetReward_Other.Get();
    if (shown == nullptr) {
        return;
    }
    shown->SetActive(true);
    SailingRaceAssets::SetSprite(Lookup<engine::Image>(*shown, "Img_Box"), SailingRaceAssets::BoxSprite(rankingIndex));
    SailingRaceAssets::SetSprite(Lookup<engine::Image>(*shown, "Img_RankinsPos"),
                                 "ranking_" + std::to_string(rankingIndex + 1));
}

void SailingRaceRankingItem::ShowScore(std::int32_t score)
{
    m_ShownScore = score;
    if (Txt_Score) {
        Txt_Score->SetText(std::to_string(score));
    }
}

void SailingRaceRankingItem::Cheer()
{
    if (!Effect_CaiDai) {
        return;
    }
    engine::GameObject& confetti = Effect_CaiDai->GetGameObject();
    confetti.SetActive(true);
    // Above the rows, so the next row does not cover it.
    if (engine::GameObject* parent = GetGameObject().Parent()) {
        if (engine::GameObject* grandparent = parent->Parent()) {
            confetti.SetParent(grandparent, true);
        }
    }
    Effect_CaiDai->Play();
    // The confetti may now hang under the grandparent, outside this row, so the delayed call holds
    // a Ref to the confetti itself and tests it after the two seconds.
    engine::Ref<engine::GameObject> shown(confetti);
    engine::Tweens::DelayedCall(2.0f, [shown] {
        if (shown) {
            shown->SetActive(false);
        }
    });
}

void SailingRaceRankingItem::SailingMove(std::int32_t start, std::int32_t end, std::int32_t differenceValue)
{
    if (differenceValue == 0 || !Spine_Sailing) {
        return;
    }
    // A finishing boat sails kPastFinish steps beyond the goal. The difference grows by the same
    // amount, so the speed stays at 0.1 seconds per step: 3 steps without a finish take 0.3
    // seconds.
    if (end == raceLevelCount) {
        end += kPastFinish;
        differenceValue += kPastFinish;
    }
    const float duration = static_cast<float>(differenceValue) * 0.1f;
    const float targetX = LaneX(static_cast<float>(end));
    auto* boat = Spine_Sailing->GetGameObject().GetComponent<engine::RectTransform>();
    if (boat == nullptr) {
        return;
    }
    engine::Ref<SailingRaceRankingItem> self(this);
    engine::Sequence& sailing = engine::Tweens::NewSequence();
    sailing.SetTarget(engine::Tweens::TargetOf(GetGameObject()));
    sailing.AppendInterval(0.4f);
    sailing.AppendCallback([self] {
        if (self && self->Spine_Sailing && self->Spine_Sailing->GetAnimationState() != nullptr) {
            self->Spine_Sailing->GetAnimationState()->SetAnimation(0, "move", true);
        }
    });
    sailing.Append(
        engine::Tweens::Float(static_cast<float>(start), static_cast<float>(end), duration, [self](float value) {
            if (!self) {
                return;
            }
            // The cast cuts off the fraction, so 8.7 still shows 8, and the clamp holds the score
            // at the goal while the boat sails on beyond it. Acting only on a changed number makes
            // the cheer start once, not on every update past the finish.
            const std::int32_t shown =
                static_cast<std::int32_t>(std::clamp(value, 0.0f, static_cast<float>(self->raceLevelCount)));
            if (shown != self->m_ShownScore) {
                self->ShowScore(shown);
                if (shown == self->raceLevelCount) {
                    self->Cheer();
                }
            }
        }).SetEase(engine::Ease::Linear));
    // Joined to the score tween with the same duration and linear ease, so the number and the boat
    // advance in step. The boat starts from where SetData placed it.
    sailing.Join(engine::Tweens::AnchorPosX(*boat, targetX, duration).SetEase(engine::Ease::Linear));
    sailing.AppendCallback([self] {
        if (!self) {
            return;
        }
        // Looked up again at the end because another report may have arrived while the boat was
        // sailing. The redraw returns the boat to idle at its true place or swaps it for the
        // reward box; a player no longer in the standings is left as the animation ended.
        const auto& latest = SailingRaceManager::Instance().NewSailingData();
        const RankListItem* last = nullptr;
        if (latest) {
            for (const RankListItem& row : latest->Rows()) {
                if (row.userId && *row.userId == self->userId) {
                    last = &row;
                }
            }
        }
        if (last != nullptr) {
            self->SetData(*last, nullptr);
        }
    });
}
