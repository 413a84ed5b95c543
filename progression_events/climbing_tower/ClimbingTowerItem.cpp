/*
 * Fills the tower list's cells from their models. A model stores only its floor number and asks
 * ClimbingTowerMgr for the rest, so each BuildData shows the state of that moment. Awake finds the
 * parts by child name, and BuildData then sets them, skipping parts that were not found. Chest
 * taps leave through SendChestTap as a notification, so the cells need not know who shows the tip.
 * PlayUpAni and PlayDownAni cross-fade the two number plates between the looks that BuildData sets
 * at once.
 */
#include "progression_events/climbing_tower/ClimbingTowerItem.h"

#include "progression_events/climbing_tower/ClimbingTowerMgr.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/tools/SkeletonTools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"

#include <any>
#include <charconv>

namespace {

/// On a cell's first creation a part grows in after the list has settled.
void GrowIn(engine::Transform* part)
{
    if (part == nullptr) {
        return;
    }
    // Zero scale is set right away so that the part stays hidden during the 0.2 s delay; it
    // reaches full size 0.5 s after the call.
    part->SetLocalScale(engine::Vector3::Zero());
    engine::Tweens::Scale(*part, 1.0f, 0.3f).SetDelay(0.2f).SetEase(engine::Ease::OutBack);
}

// Box type 3 selects the skin "bx3".
void ShowChest(engine::SkeletonGraphic* spine, std::int32_t boxType)
{
    if (spine != nullptr) {
        SkeletonTools::SetSkin(spine, "bx" + std::to_string(boxType));
    }
}

// Assigning onClick replaces the handler of the floor the cell showed before, so a reused cell
// reports its current floor. The reward text is kept by value, and the anchor is looked up at tap
// time to give its position then.
void OnChestTap(engine::Transform* chest, std::string reward, std::int32_t lv, engine::Ref<engine::Transform> anchor)
{
    if (chest == nullptr) {
        return;
    }
    UIEventListener::Get(chest->GetGameObject()).onClick = [reward = std::move(reward), lv,
                                                            anchor](engine::GameObject&) {
        ClimbingTowerCells::SendChestTap(reward, lv, anchor.Get());
    };
}

} // namespace

// ----- models -----

bool ClimbingTowerItemModel::IsHasReward() const { return ClimbingTowerMgr::Instance().IsHasReward(mLv); }
bool ClimbingTowerItemModel::IsCliamedReward() const { return ClimbingTowerMgr::Instance().IsRewardClaimedByLv(mLv); }
std::int32_t ClimbingTowerItemModel::BoxType() const { return ClimbingTowerMgr::Instance().GetItemBoxTypeByLv(mLv); }
std::string ClimbingTowerItemModel::Reward() const { return ClimbingTowerMgr::Instance().GetItemRewardByLv(mLv); }
bool ClimbingTowerItemModel::IsPassed() const { return ClimbingTowerMgr::Instance().IsLastPassed(mLv); }

std::string ClimbingTowerItemModelTop::CellName() const { return ClimbingTowerConst::ItemTop; }
bool ClimbingTowerItemModelTop::IsCliamedReward() const
{
    return ClimbingTowerMgr::Instance().IsRewardClaimedByLv(mLv);
}
std::int32_t ClimbingTowerItemModelTop::BoxType() const { return ClimbingTowerMgr::Instance().GetItemBoxTypeByLv(mLv); }
std::string ClimbingTowerItemModelTop::Reward() const { return ClimbingTowerMgr::Instance().GetItemRewardByLv(mLv); }

std::string ClimbingTowerItemModelBase::CellName() const { return ClimbingTowerConst::ItemBottom; }

// ----- floor cell -----

void ClimbingTowerItem::Awake()
{
    const engine::Transform& self = GetTransform();
    if (engine::Transform* box = EngineExtension::FindChildByChild(self, "BoxBase")) {
        mBoxBase = box->GetGameObject();
    }
    if (engine::GameObject* lv = GetGameObject().FindChild("Lv")) {
        mLvTf = lv->GetTransform();
    }
    Bind<engine::Label>(mLvText, self, "LvText");
    Bind<engine::Outline>(mLvTextOutline, self, "LvText");
    mBoxBgTf = EngineExtension::FindChildByChild(self, "BoxBg");
    mHookTf = EngineExtension::FindChildByChild(self, "Hook");
    mAwardTipTf = EngineExtension::FindChildByChild(self, "AwardTip");
    Bind<engine::FadeGroup>(mLvBgCG1, self, "LvBg1");
    Bind<engine::FadeGroup>(mLvBgCG2, self, "LvBg2");
    mAvatarPos = EngineExtension::FindChildByChild(self, "AvatarPos");
    Bind<engine::SkeletonGraphic>(mSpineNode, self, "SpineNode");
    // mColor1 outlines the number of a floor not yet passed, mColor2 that of a passed one; a
    // colour that does not parse becomes white.
    mColor1 = engine::ColorUtility::ParseHtmlString("#3b840f").value_or(engine::Color::White());
    mColor2 = engine::ColorUtility::ParseHtmlString("#b1410a").value_or(engine::Color::White());
    // The copy constructor passes on only the BaseCell part, so a cell copied from another starts
    // with mIsFirstLoad true and plays its own entrance.
    if (mIsFirstLoad) {
        mIsFirstLoad = false;
        GrowIn(mLvTf.Get());
        GrowIn(mBoxBgTf.Get());
    }
}

void ClimbingTowerItem::BuildData(BaseLoopModel& model)
{
    // A model of another type leaves the cell as it was.
    auto* floor = dynamic_cast<ClimbingTowerItemModel*>(&model);
    if (floor == nullptr) {
        return;
    }
    m_Lv = floor->Lv();
    m_Reward = floor->Reward();
    if (mLvText) {
        mLvText->SetText(std::to_string(m_Lv));
    }
    const bool hasChest = floor->IsHasReward();
    if (mBoxBase) {
        mBoxBase->SetActive(hasChest);
    }
    // Chest and tick exclude each other. On a floor without a chest only the box base is switched
    // off, and the parts keep their earlier state until a chest floor sets them again.
    if (hasChest) {
        const bool claimed = floor->IsCliamedReward();
        if (mBoxBgTf) {
            mBoxBgTf->GetGameObject().SetActive(!claimed);
        }
        if (mHookTf) {
            mHookTf->GetGameObject().SetActive(claimed);
        }
        if (!claimed) {
            ShowChest(mSpineNode.Get(), floor->BoxType());
            OnChestTap(mBoxBgTf.Get(), m_Reward, m_Lv, mAwardTipTf);
        }
    }
    const bool passed = floor->IsPassed();
    if (mLvBgCG1) {
        // A fade still running from PlayUpAni or PlayDownAni would go on changing the values set
        // here, so it is stopped first; the same holds for the other plate and the outline.
        engine::Tweens::Kill(*mLvBgCG1);
        mLvBgCG1->SetAlpha(passed ? 0.0f : 1.0f);
    }
    if (mLvBgCG2) {
        engine::Tweens::Kill(*mLvBgCG2);
        mLvBgCG2->SetAlpha(passed ? 1.0f : 0.0f);
    }
    if (mLvTextOutline) {
        engine::Tweens::Kill(*mLvTextOutline);
        mLvTextOutline->SetEffectColor(passed ? mColor2 : mColor1);
    }
}

// The new plate starts first and the old one leaves late, so they overlap. With t = 1 the passed
// plate fades in from 0 to 0.6 s and the other fades out from 0.3 to 1 s; the delay and the fade
// add up to t.
void ClimbingTowerItem::PlayUpAni(float t)
{
    if (mLvBgCG2) {
        engine::Tweens::Kill(*mLvBgCG2);
        engine::Tweens::Fade(*mLvBgCG2, 1.0f, 0.6f * t);
    }
    if (mLvTextOutline) {
        engine::Tweens::Kill(*mLvTextOutline);
        engine::Tweens::ColorTo(*mLvTextOutline, mColor2, t);
    }
    if (mLvBgCG1) {
        engine::Tweens::Kill(*mLvBgCG1);
        engine::Tweens::Fade(*mLvBgCG1, 0.0f, 0.7f * t).SetDelay(0.3f * t);
    }
}

// PlayUpAni with the plates swapped and the outline going back to mColor1, on the same timing.
void ClimbingTowerItem::PlayDownAni(float t)
{
    if (mLvBgCG1) {
        engine::Tweens::Kill(*mLvBgCG1);
        engine::Tweens::Fade(*mLvBgCG1, 1.0f, 0.6f * t);
    }
    if (mLvTextOutline) {
        engine::Tweens::Kill(*mLvTextOutline);
        engine::Tweens::ColorTo(*mLvTextOutline, mColor1, t);
    }
    if (mLvBgCG2) {
        engine::Tweens::Kill(*mLvBgCG2);
        engine::Tweens::Fade(*mLvBgCG2, 0.0f, 0.7f * t).SetDelay(0.3f * t);
    }
}

// Reads the number off the label instead of m_Lv. A missing label or a text that is not wholly a
// number gives 0, the same value as the ground cell.
std::int32_t ClimbingTowerItem::GetLv() const
{
    if (!mLvText) {
        return 0;
    }
    const std::string& text = mLvText->Text();
    std::int32_t lv = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), lv);
    // from_chars stops at the first non-digit without an error, so "12a" would pass as 12 without
    // the check that the whole text was used.
    return error == std::errc() && end == text.data() + text.size() ? lv : 0;
}

engine::Transform* ClimbingTowerItem::GetBox() const { return mBoxBgTf.Get(); }
engine::Transform* ClimbingTowerItem::GetAvatarPos() const { return mAvatarPos.Get(); }

// Judged by the plate's current alpha, so during PlayUpAni the answer turns true partway through
// the fade. Without the second plate it is false.
bool ClimbingTowerItem::IsPassedLook() const { return mLvBgCG2 && mLvBgCG2->Alpha() > 0.5f; }

// ----- top cell -----

void ClimbingTowerItemTop::Awake()
{
    const engine::Transform& self = GetTransform();
    mBoxBgTf = EngineExtension::FindChildByChild(self, "BoxBg");
    mAwardTipTf = EngineExtension::FindChildByChild(self, "AwardTip");
    mAvatarPos = EngineExtension::FindChildByChild(self, "AvatarPos");
    mHookTf = EngineExtension::FindChildByChild(self, "Hook");
    Bind<engine::SkeletonGraphic>(mSpineNode, self, "SpineNode");
    if (mSpineNode) {
        mSpineNode->GetTransform().SetLocalScale(engine::Vector3::One());
    }
    if (mIsFirstLoad) {
        mIsFirstLoad = false;
        GrowIn(mBoxBgTf.Get());
    }
}

void ClimbingTowerItemTop::BuildData(BaseLoopModel& model)
{
    auto* top = dynamic_cast<ClimbingTowerItemModelTop*>(&model);
    if (top == nullptr) {
        return;
    }
    // A tower without reward floors has a bare top.
    const bool hasChest = ClimbingTowerMgr::Instance().IsHasReward(top->Lv());
    const bool claimed = top->IsCliamedReward();
    // No box base is switched here as in the floor cell, so hasChest enters both tests: without a
    // chest both parts are hidden, otherwise exactly one of them is shown.
    if (mBoxBgTf) {
        mBoxBgTf->GetGameObject().SetActive(hasChest && !claimed);
    }
    if (mHookTf) {
        mHookTf->GetGameObject().SetActive(hasChest && claimed);
    }
    if (hasChest && !claimed) {
        ShowChest(mSpineNode.Get(), top->BoxType());
        OnChestTap(mBoxBgTf.Get(), top->Reward(), top->Lv(), mAwardTipTf);
    }
}

// This cell binds no number label, so its floor comes from the manager.
std::int32_t ClimbingTowerItemTop::GetLv() const { return ClimbingTowerMgr::Instance().GetMaxLevel(); }

// ----- ground cell -----

void ClimbingTowerItemBottom::Awake() { mAvatarPos = EngineExtension::FindChildByChild(GetTransform(), "AvatarPos"); }

void ClimbingTowerCells::SendChestTap(const std::string& reward, std::int32_t lv, const engine::Transform* anchor)
{
    // Without an anchor the tip position falls back to the world origin.
    const engine::Vector3 where = anchor != nullptr ? anchor->Position() : engine::Vector3::Zero();
    // The receiver must cast to these exact types in this order: std::string, std::int32_t,
    // engine::Vector3.
    NotificationController::Instance().SendNotification(ClimbingTowerConst::Notice1,
                                                        std::vector<std::any>{reward, lv, where});
}
