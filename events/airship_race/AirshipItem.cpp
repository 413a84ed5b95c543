/*
 * Shows one lane of the airship race: the player card, the airship on its track, the score and the
 * reward box. OnItemAwake binds the parts by path; SetData then copies the player, the ranking row
 * and the phase and redraws through RefreshUI. Move flies the airship to a new score, takes over
 * the latest row at the end and, for a finished lane, shows the box. A claim starts from a click
 * or from AutoClaim; both end in OnGetReward, which leaves the reward to the panel. Delayed steps
 * hold a Ref, since the lane may be gone when they run.
 */
#include "events/airship_race/AirshipItem.h"

#include "events/airship_race/AirshipRaceManager.h"
#include "events/airship_race/AirshipRacePanel.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "foundation/components/HeadFrame.h"
#include "foundation/tools/SkeletonTools.h"
#include "foundation/ui_base/Bind.h"
#include "services/CommonDataManager.h"
#include "services/UserData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using corvane::Modules::RankListItem;

namespace {

// Accepts null because the parts come from lookups by path, which may find nothing; callers can
// pass a result on without testing it.
void SetActive(engine::GameObject* object, bool active)
{
    if (object != nullptr) {
        object->SetActive(active);
    }
}

// Picks a sprite with the index forced into the list: with three sprites, index 5 gives the last
// and -1 the first. An empty list gives null; it has to be caught first, as the upper bound of the
// clamp would be -1, below the lower one.
std::shared_ptr<const engine::Sprite> At(const std::vector<std::shared_ptr<const engine::Sprite>>& sprites,
                                         std::int32_t index)
{
    if (sprites.empty()) {
        return nullptr;
    }
    return sprites[static_cast<std::size_t>(std::clamp(index, 0, static_cast<std::int32_t>(sprites.size()) - 1))];
}

// Replaces the whole list when the reader delivers one, even an empty one. When names stays unset,
// the sprites already in the list are kept.
void ReadSprites(engine::TemplateReader& reader, const char* field,
                 std::vector<std::shared_ptr<const engine::Sprite>>& into)
{
    std::optional<std::vector<std::string>> names;
    reader(field, names);
    if (names) {
        into.clear();
        for (const std::string& name : *names) {
            into.push_back(engine::Sprites::Named(name));
        }
    }
}

} // namespace

// ----- the card -----

void AirshipRacePlayerInfo::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    Bind<engine::Label>(Txt_Name, self, "Txt_Name", kAtPath);
    My_Head = self.Find("My_Head");
    Other_Head = self.Find("Other_Head");
}

// Keeps its own copy of the entity, so RefreshUI can draw again without the caller's object.
void AirshipRacePlayerInfo::SetData(const AirshipRace::RacePlayerEntity& entity)
{
    playerEntity = entity;
    RefreshUI();
}

void AirshipRacePlayerInfo::RefreshUI()
{
    // Both heads are hidden before one is chosen, so a card that is filled again for another
    // player does not show two.
    SetActive(My_Head.Get(), false);
    SetActive(Other_Head.Get(), false);
    userId = playerEntity.userId;
    // An empty id is never the player's own. Without that test, a row without an id would match
    // while the local user id is empty too.
    isMy = !userId.empty() && userId == CommonDataManager::Instance().UserID();
    std::string name = playerEntity.nickName;
    if (isMy) {
        // The player's own card takes the name from the local user data, which may be newer than
        // the one in the race entity; if it is empty, the entity's name stays.
        const std::string own = UserData::UserName();
        if (!own.empty()) {
            name = own;
        }
    }
    engine::GameObject* shown = isMy ? My_Head.Get() : Other_Head.Get();
    SetActive(shown, true);
    if (Txt_Name) {
        Txt_Name->SetText(name);
    }
    // Looked up anew on the head now shown, and set to null if there is none, so headFrame does
    // not stay on the head of an earlier player.
    headFrame = shown != nullptr ? shown->GetComponent<HeadFrame>() : nullptr;
    if (headFrame) {
        headFrame->SetHeadFrame(playerEntity.headId, playerEntity.photoFrameId);
    }
    engine::GameObject* box = shown != nullptr ? shown->Find("Img_HeadBox") : nullptr;
    // Only the exact value 6 turns the VIP look on; a higher value does not.
    const bool vip = playerEntity.passVip == 6;
    if (box != nullptr) {
        if (auto* image = box->GetComponent<engine::Image>()) {
            image->SetEnabled(!vip);
        }
        // Called with vip false as well, so a refresh also passes on that the frame does not
        // apply. The plain box image above is switched the opposite way, so it does not show
        // together with the VIP frame.
        UserData::SetupHonorPassVipFrame(&box->GetTransform(), vip, 0.75f, false);
    }
    if (Txt_Name) {
        UserData::SetupHonorPassVipFrameName(&Txt_Name->GetGameObject(), vip);
    }
}

// ----- the lane -----

void AirshipItem::ReadTemplate(engine::TemplateReader& reader, AirshipItem& item)
{
    // RefreshUI relies on the order of these lists: the award backgrounds hold the player's own
    // first and the others' second, the boxes follow the phases, starting with phase 1.
    ReadSprites(reader, "m_SprAwardBg", item.m_SprAwardBg);
    ReadSprites(reader, "m_SprBox", item.m_SprBox);
}

void AirshipItem::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    Img_line = self.Find("Img_line");
    Bind<engine::FadeGroup>(playerCanvasGroup, self, "Player", kAtPath);
    Bind<AirshipRacePlayerInfo>(racePlayerInfo, self, "Player/AirshipRacePlayerInfo", kAtPath);
    O_Airship = self.Find("O_Airship");
    Bind<engine::FadeGroup>(airshipCanvasGroup, self, "O_Airship", kAtPath);
    Bind<engine::SkeletonGraphic>(Spine_AirshipSpine, self, "O_Airship/Spine_AirshipSpine", kAtPath);
    Bind<engine::FadeGroup>(boxCanvasGroup, self, "Box", kAtPath);
    Bind<engine::Button>(O_Box, self, "Box/O_Box", kAtPath);
    Bind<engine::Image>(Box_Bg, self, "Box/O_Box/Box_Bg", kAtPath);
    Bind<engine::Image>(Img_Box, self, "Box/O_Box/Img_Box", kAtPath);
    Img_First_Icon = self.Find("Box/O_Box/Img_First_Icon");
    Txt_Claim = self.Find("Box/O_Box/Txt_Claim");
    Img_RankIcon = self.Find("Img_RankIcon");
    MyBoard = self.Find("MyBoard");
    OtherBoard = self.Find("OtherBoard");
    Bind<engine::Label>(Txt_Num, self, "Txt_Num", kAtPath);
    Bind<engine::ParticleSystem>(Effect_Down, self, "Effect_Down", kAtPath);
    Bind<engine::ParticleSystem>(Effect_CaiDai, self, "Effect_CaiDai", kAtPath);
    if (O_Box) {
        // The handler captures a Ref instead of this, so a click that arrives after the lane is
        // destroyed does nothing. isMy is read at the click and not here, as the lane has no
        // player yet when it awakes.
        engine::Ref<AirshipItem> lane(this);
        // Only the player's own box reacts; the others show what the winner got.
        O_Box->OnClick().Subscribe([lane] {
            if (lane && lane->isMy && lane->Img_Box) {
                lane->OnGetReward(lane->Img_Box->GetTransform().Position());
            }
        });
    }
}

// Everything is stored before RefreshUI is called, because the skin, the box and the score are
// drawn from these fields. The phase is copied, so the lane does not depend on the caller's
// configuration object afterwards.
void AirshipItem::SetData(const AirshipRace::RacePlayerEntity& entity, const RankListItem& item,
                          const AirshipRace::AirshipRacePhasesConfigItem& phase, AirshipRacePanel* panel)
{
    airshipRacePanel = panel;
    phasesConfigItem = phase;
    phasesId = phase.phasesId;
    if (playerCanvasGroup) {
        playerCanvasGroup->SetAlpha(1.0f);
    }
    rankListItem = item;
    raceeEntity = entity;
    userId = entity.userId;
    RefreshUI();
}

void AirshipItem::RefreshUI()
{
    GetGameObject().SetActive(true);
    SetActive(Img_RankIcon.Get(), false);
    // The card decides whose lane this is by comparing user ids; only when there is no card is the
    // ranking row asked instead.
    if (racePlayerInfo) {
        racePlayerInfo->SetData(raceeEntity);
        isMy = racePlayerInfo->isMy;
    } else {
        isMy = AirshipRaceManager::IsMyRow(rankListItem);
    }
    // The skin name is a colour prefix plus the phase id: in phase 2 the player's own airship
    // wears "gre2" and another's "red2".
    SkeletonTools::SetSkin(Spine_AirshipSpine.Get(), std::string(isMy ? "gre" : "red") + std::to_string(phasesId));

    if (Img_Box) {
        // Phase ids count from 1 and the list from 0, so phase 3 takes index 2. At clamps an id
        // outside the list to the nearest box.
        Img_Box->SetSprite(At(m_SprBox, phasesId - 1));
        Img_Box->SetNativeSize();
    }
    if (Box_Bg) {
        Box_Bg->SetSprite(At(m_SprAwardBg, isMy ? 0 : 1));
        Box_Bg->SetNativeSize();
        const float scale = phasesId == 2 ? 1.1f : phasesId == 3 ? 1.2f : 1.0f;
        Box_Bg->GetTransform().SetLocalScale({scale, scale, 1.0f});
    }
    SetActive(Txt_Claim.Get(), isMy);
    SetActive(MyBoard.Get(), isMy);
    SetActive(OtherBoard.Get(), !isMy);
    SetUpScore(rankListItem.progress);

    // Marks the leader: the row with the lowest rank in the latest data, not in this lane's own
    // row. On equal ranks the earlier row wins, since the comparison is strict. If the leading row
    // has no user id, this lane gets no icon.
    const auto& latest = AirshipRaceManager::Instance().NewSailingData();
    if (latest && !latest->Rows().empty()) {
        const RankListItem* first = nullptr;
        for (const RankListItem& row : latest->Rows()) {
            if (first == nullptr || row.rank < first->rank) {
                first = &row;
            }
        }
        if (first->userId && *first->userId == userId) {
            SetActive(Img_RankIcon.Get(), true);
        }
    }
}

// Fades the player card and the box together; the airship has its own group, which this leaves
// alone.
void AirshipItem::SetCanvasGroupAlpha(float alpha)
{
    if (playerCanvasGroup) {
        playerCanvasGroup->SetAlpha(alpha);
    }
    if (boxCanvasGroup) {
        boxCanvasGroup->SetAlpha(alpha);
    }
}

void AirshipItem::LineShow() { SetActive(Img_line.Get(), true); }

void AirshipItem::LineHide() { SetActive(Img_line.Get(), false); }

// Remembers the score as given but writes it limited to 0 to 99: a score of 120 shows "99" while
// m_ShownScore holds 120. Move compares with the remembered number, so the limit on the label does
// not affect it.
void AirshipItem::SetUpScore(std::int32_t score)
{
    m_ShownScore = score;
    if (Txt_Num) {
        Txt_Num->SetText(std::to_string(std::clamp(score, 0, 99)));
    }
}

// Maps a score to a height on the track: 0 gives kTrackBottom, the phase's full score gives the
// lane height less kTrackTop, and 10 of 20 lies halfway between. Progress is not limited here,
// which lets Move aim beyond the finish.
float AirshipItem::TrackY(float progress) const
{
    const auto* rect = engine::RectTransform::Of(GetGameObject());
    const float height = rect != nullptr ? rect->GetRect().height : 0.0f;
    const float track = height - kTrackTop - kTrackBottom;
    // A phase without a score keeps every airship at the start.
    const float share = phasesConfigItem.score > 0 ? progress / static_cast<float>(phasesConfigItem.score) : 0.0f;
    return track * share + kTrackBottom;
}

// Takes 0.2 seconds a point, between 0.4 and 1 second, whichever way the score went: 1 point takes
// 0.4, 3 points 0.6, and 5 or more 1 second.
float AirshipItem::MoveDuration(std::int32_t differenceValue)
{
    return std::clamp(static_cast<float>(std::abs(differenceValue)) * 0.2f, 0.4f, 1.0f);
}

void AirshipItem::Cheer()
{
    if (!Effect_CaiDai) {
        return;
    }
    engine::GameObject& ribbons = Effect_CaiDai->GetGameObject();
    ribbons.SetActive(true);
    // Above the lanes, so the next lane does not cover them.
    if (engine::GameObject* parent = GetGameObject().Parent()) {
        if (engine::GameObject* grandparent = parent->Parent()) {
            ribbons.SetParent(grandparent, true);
        }
    }
    Effect_CaiDai->Play();
    // The ribbons may now hang outside the lane, so the delayed call watches the ribbon object
    // itself and not the lane. They are only hidden afterwards, not put back under the lane.
    engine::Ref<engine::GameObject> shown(ribbons);
    engine::Tweens::DelayedCall(2.0f, [shown] {
        if (shown) {
            shown->SetActive(false);
        }
    });
}

// Plays the change from start to end. The airship first jumps to the progress of the row it holds;
// start drives only the number. With a difference of 0 nothing flies, and a finished lane goes
// straight to its box.
void AirshipItem::Move(std::int32_t start, std::int32_t end, std::int32_t differenceValue)
{
    const AirshipRace::AirshipRacePhasesConfigItem* current = AirshipRaceManager::Instance().GetPhasesConfigItemById(0);
    // The finish comes from the phase the manager returns, or from the lane's own phase if it
    // returns none. The track is still scaled by the lane's own score.
    const std::int32_t finishScore = current != nullptr ? current->score : phasesConfigItem.score;
    const std::int32_t score = phasesConfigItem.score;
    auto* ship = O_Airship ? engine::RectTransform::Of(*O_Airship) : nullptr;
    if (ship != nullptr) {
        ship->SetAnchoredPosition({ship->AnchoredPosition().x, TrackY(static_cast<float>(rankListItem.progress))});
    }
    if (airshipCanvasGroup) {
        airshipCanvasGroup->SetAlpha(1.0f);
    }
    // Taken before differenceValue is raised below, so the extra distance past the finish cannot
    // change the direction.
    const bool down = differenceValue < 0;
    if (end >= finishScore) {
        isFinish = true;
    }
    engine::Ref<AirshipItem> self(this);
    if (differenceValue != 0) {
        // A lane that reaches the goal flies on past it, and the difference grows with the
        // distance so that the duration fits. With score 20 and end 20, end becomes 20 +
        // kPastFinish and the difference grows by kPastFinish. isFinish was settled above from the
        // real end.
        if (end >= score) {
            end += kPastFinish;
            differenceValue += end - score;
        }
        const float targetY = TrackY(static_cast<float>(end));
        const float duration = MoveDuration(differenceValue);
        engine::Sequence& flight = engine::Tweens::NewSequence();
        flight.SetTarget(engine::Tweens::TargetOf(GetGameObject()));
        flight.AppendInterval(0.4f);
        flight.AppendCallback([self] {
            if (self && self->Spine_AirshipSpine && self->Spine_AirshipSpine->GetAnimationState() != nullptr) {
                self->Spine_AirshipSpine->GetAnimationState()->SetAnimation(0, "move", true);
            }
        });
        flight.Append(engine::Tweens::Float(static_cast<float>(start), static_cast<float>(end), duration,
                                            [self, score, finishScore](float value) {
                                                if (!self) {
                                                    return;
                                                }
                                                // Cuts the running value to a whole number and holds
                                                // it within the phase's score, so the part flown
                                                // past the finish is not counted: with score 20,
                                                // 17.9 shows 17 and 20.5 shows 20. The inner max
                                                // keeps the upper bound from falling below 0, which
                                                // std::clamp does not allow.
                                                const auto shown = static_cast<std::int32_t>(
                                                    std::clamp(value, 0.0f, static_cast<float>(std::max(score, 0))));
                                                // The tween reports many values for the same whole
                                                // number; acting only on a change makes the ribbons
                                                // start once on arrival and not at every step.
                                                if (shown != self->m_ShownScore) {
                                                    self->SetUpScore(shown);
                                                    if (shown == finishScore) {
                                                        self->Cheer();
                                                    }
                                                }
                                            })
                          .SetEase(engine::Ease::Linear));
        // Joined to the counter with the same duration, so the airship and the number finish
        // together although their easing differs.
        if (ship != nullptr) {
            flight.Join(engine::Tweens::AnchorPosY(*ship, targetY, duration).SetEase(engine::Ease::InOutSine));
        }
        flight.AppendCallback([self, down] {
            if (!self) {
                return;
            }
            const auto& latest = AirshipRaceManager::Instance().NewSailingData();
            const RankListItem* last = nullptr;
            if (latest) {
                for (const RankListItem& row : latest->Rows()) {
                    if (row.userId && *row.userId == self->userId) {
                        last = &row;
                    }
                }
            }
            // The row is replaced only after the flight, so the old standing stays on show until
            // the airship arrives. If the latest data has no row for this player, the lane keeps
            // the one it had.
            if (last != nullptr) {
                self->rankListItem = *last;
                self->RefreshUI();
            }
            if (self->isFinish) {
                if (self->boxCanvasGroup) {
                    self->boxCanvasGroup->SetAlpha(1.0f);
                }
                SetActive(self->O_Box ? &self->O_Box->GetGameObject() : nullptr, true);
                self->AutoClaim(0.3f);
            }
            if (down) {
                if (self->Effect_Down) {
                    self->Effect_Down->GetGameObject().SetActive(true);
                    self->Effect_Down->Play();
                }
                if (self->Spine_AirshipSpine) {
                    engine::Tweens::ShakePosition(self->Spine_AirshipSpine->GetTransform(), 1.0f, 5.0f, 10, 90.0f, true,
                                                  true);
                }
            }
            if (self->Spine_AirshipSpine && self->Spine_AirshipSpine->GetAnimationState() != nullptr) {
                self->Spine_AirshipSpine->GetAnimationState()->SetAnimation(1, "idle", true);
            }
        });
    } else if (isFinish) {
        SetCanvasGroupAlpha(1.0f);
        SetActive(O_Box ? &O_Box->GetGameObject() : nullptr, true);
        SetActive(Spine_AirshipSpine ? &Spine_AirshipSpine->GetGameObject() : nullptr, false);
        AutoClaim(0.6f);
    }
}

// Claims only for the player's own lane and only if the panel was opened for it. The lane and its
// box are tested again when the delay ends, since either may be gone by then.
void AirshipItem::AutoClaim(float delay)
{
    if (!isMy || !airshipRacePanel || !airshipRacePanel->AutoClaim()) {
        return;
    }
    engine::Ref<AirshipItem> self(this);
    Delay(
        [self] {
            if (self && self->Img_Box) {
                self->OnGetReward(self->Img_Box->GetTransform().Position());
            }
        },
        delay);
}

// Hides the box through its alpha, then gives the panel the place where it stood. The lane pays
// out nothing itself, so without a panel the box just disappears.
void AirshipItem::OnGetReward(const engine::Vector3& boxPos)
{
    if (boxCanvasGroup) {
        boxCanvasGroup->SetAlpha(0.0f);
    }
    if (airshipRacePanel) {
        airshipRacePanel->GetReward(boxPos);
    }
}
