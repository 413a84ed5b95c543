/*
 * Draws one row of the pass list from the live level record and turns taps on its cells into
 * claims. SetData stores the row's index and calls RefreshUI, which resets the state objects, has
 * FillCell rebuild both reward cells and has MakeClaimable arm the awards that are reached, open
 * to the player and not yet taken. A tap there leads to GetRewards, by way of an advert where one
 * is due, and after a successful claim the row is redrawn from the record. The level item is
 * looked up afresh by levelIndex each time, so a redraw is enough to show a changed record.
 */
#include "progression_events/honour_pass/HonorPassReward.h"

#include "progression_events/honour_pass/HonorPassManager.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/components/ButtonEffect.h"
#include "foundation/logging/LogTools.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/TextConvert.h"
#include "foundation/tools/UITools.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/LoadingAdUIPanel.h"
#include "rewards/AwardItem.h"
#include "rewards/AwardTip.h"
#include "rewards/OpenBoxParam.h"
#include "rewards/OpenBoxView.h"

#include <algorithm>
#include <any>

namespace {

constexpr engine::Color kFreeOutline{0.427f, 0.298f, 0.255f, 1.0f};
constexpr engine::Color kPayOutline{0.290f, 0.078f, 0.549f, 1.0f};
// Must match the number of "honor_pass_box" pictures in the atlas, since BoxIndex yields 0 to
// kBoxSprites - 1.
constexpr std::int32_t kBoxSprites = 4;

// Gives null when the row has no such part. The fields bound from it may therefore be empty, and
// the code below tests them before use.
engine::GameObject* PartObject(engine::GameObject& root, std::string_view name)
{
    engine::Transform* found = EngineExtension::FindChildByChild(root.GetTransform(), name);
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown)
{
    if (go) {
        go->SetActive(shown);
    }
}

/// The chest picture index of a treasureImage text: its number clamped to the pictures, 0 otherwise.
std::int32_t BoxIndex(const std::optional<std::string>& treasureImage)
{
    // No text, or text that gives no number, counts as 0. So "2" gives 2, "7" gives 3 and "-1"
    // gives 0.
    const std::optional<std::int32_t> index =
        treasureImage ? TextConvert::ParseInteger<std::int32_t>(*treasureImage) : std::nullopt;
    return std::clamp(index.value_or(0), 0, kBoxSprites - 1);
}

} // namespace

// Matches the exact text rather than its number, and a missing text becomes "" and falls through
// to the last return.
BoxType HonorPassReward::ChestOf(const std::optional<std::string>& treasureImage)
{
    const std::string kind = treasureImage.value_or("");
    if (kind == "1") {
        return BoxType::HonorPass_3;
    }
    if (kind == "2") {
        return BoxType::HonorPass_2;
    }
    if (kind == "3") {
        return BoxType::HonorPass_1;
    }
    return BoxType::HonorPass_4;
}

// Binds the parts by name. It has to run before SetData: RefreshUI passes over unbound parts, so
// the row would stay blank. The reward cells are kept as transforms because FillCell parents icons
// to them and MakeClaimable climbs from them to their holder.
void HonorPassReward::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    if (engine::GameObject* text = PartObject(self, "LevelText")) {
        LevelText = text->GetComponent<engine::Label>();
    }
    UnlockBg = PartObject(self, "UnlockBg");
    FreeButtonGo = PartObject(self, "FreeButtonGo");
    PayButtonGo = PartObject(self, "PayButtonGo");
    if (engine::GameObject* lock = PartObject(self, "LockImage")) {
        LockImage = lock->GetComponent<engine::SkeletonGraphic>();
    }
    FreeGou = PartObject(self, "FreeGou");
    PayGou = PartObject(self, "PayGou");
    FreeAdIcon = PartObject(self, "FreeAdIcon");
    if (engine::GameObject* cell = PartObject(self, "FreeRewardBg")) {
        FreeRewardBg = &cell->GetTransform();
    }
    if (engine::GameObject* cell = PartObject(self, "PayRewardBg")) {
        PayRewardBg = &cell->GetTransform();
    }
    if (engine::GameObject* anchor = PartObject(self, "LineSpine")) {
        LineSpine = &anchor->GetTransform();
    }
    _leftEffect = PartObject(self, "_leftEffect");
    _rightEffect = PartObject(self, "_rightEffect");
    if (engine::GameObject* line = PartObject(self, "Img_jdt_Value")) {
        Img_jdt_Value = line->GetComponent<engine::Image>();
    }
    // Serves as a template: FillCell clones it into a premium cell whose single item has id 0.
    vipIcon = PartObject(self, "vipIcon");
}

// Points into the manager's live data, so fetch it again when needed instead of storing it.
// Callers test the result for null.
const HonorPassLevelConfigItem* HonorPassReward::PassLevelConfigItem() const
{
    return HonorPassManager::Instance().honorPassConfig()->LevelAt(levelIndex);
}

void HonorPassReward::SetData(std::int32_t index, engine::Transform* parent)
{
    // Set before RefreshUI, which finds its level item through this index.
    levelIndex = index;
    parentTran = parent;
    skinId = HonorPassManager::Instance().honorPassConfig()->newSkinId;
    RefreshUI();
}

// Can be run again at any time, as after a claim. When the index has no level item, the row keeps
// what it showed before.
void HonorPassReward::RefreshUI()
{
    const HonorPassConfig& config = *HonorPassManager::Instance().honorPassConfig();
    const HonorPassLevelConfigItem* item = PassLevelConfigItem();
    if (item == nullptr) {
        return;
    }
    // Copied before the cells are filled, because FillCell compares the row's level with it to
    // decide whether a chest gets a tip.
    myLevel = config.myLevel;
    if (LevelText) {
        LevelText->SetText(std::to_string(item->level));
    }
    // Everything is switched off first and the code below only switches on, so a claim button from
    // the last draw cannot stay beside the new tick.
    for (const auto* go : {&UnlockBg, &FreeButtonGo, &PayButtonGo, &FreeGou, &PayGou, &FreeAdIcon}) {
        SetShown(*go, false);
    }
    if (FreeRewardBg) {
        FillCell(0, *FreeRewardBg);
    }
    if (PayRewardBg) {
        FillCell(1, *PayRewardBg);
    }
    if (LockImage) {
        LockImage->GetGameObject().SetActive(!config.isBuy);
    }
    const HonorPassAwardsItem* free = item->Award(0);
    const HonorPassAwardsItem* pay = item->Award(1);
    // The player's own level counts as reached: at myLevel 5, row 5 has a full line and row 6 an
    // empty one.
    if (item->level > myLevel) {
        if (Img_jdt_Value) {
            Img_jdt_Value->SetFillAmount(0.0f);
        }
    } else {
        SetShown(UnlockBg, true);
        if (Img_jdt_Value) {
            Img_jdt_Value->SetFillAmount(1.0f);
        }
        // A reached free award shows either its tick or its claim button. A level without a free
        // award shows neither.
        if (free != nullptr && free->isGet) {
            SetShown(FreeGou, true);
        } else if (free != nullptr && FreeRewardBg) {
            SetShown(FreeButtonGo, true);
            MakeClaimable(0, *FreeRewardBg);
        }
        // The premium side also needs the pass to be owned. Until then a reached premium cell has
        // neither tick nor claim button.
        if (config.isBuy && pay != nullptr) {
            if (pay->isGet) {
                SetShown(PayGou, true);
            } else if (PayRewardBg) {
                SetShown(PayButtonGo, true);
                MakeClaimable(1, *PayRewardBg);
            }
        }
    }
    // Owning the pass lifts the advert. MakeClaimable applies the same isAd and isBuy test to the
    // tap, so change the two together or the mark and the behaviour will disagree.
    if (!config.isBuy && free != nullptr && free->isAd == 1) {
        SetShown(FreeAdIcon, true);
        LogTools::Log("TODO 视频广告准备就绪");
        if (FreeButtonGo) {
            for (engine::Image* image : FreeButtonGo->GetComponentsInChildren<engine::Image>(true)) {
                image->SetMaterial(UITools::GetGrayMat());
            }
        }
    }
}

// Ends in one of four ways: an empty cell for no award or no items, a chest for two or more items,
// the badge for a single premium item with id 0, or an icon for any other single item.
void HonorPassReward::FillCell(std::int32_t type, engine::Transform& cell)
{
    // Without this each refresh would stack another icon on the last one.
    EngineExtension::DestroyAllChild(&cell);
    const HonorPassLevelConfigItem* item = PassLevelConfigItem();
    const HonorPassAwardsItem* award = item != nullptr ? item->Award(type) : nullptr;
    // This image sits on the cell itself, so clearing the children does not remove it. It is
    // disabled here and enabled again only for a chest.
    auto* picture = cell.GetGameObject().GetComponent<engine::Image>();
    if (picture != nullptr) {
        picture->SetEnabled(false);
    }
    if (award == nullptr) {
        return;
    }
    const auto list = award->GetRewardData();
    if (list && list->size() > 1) {
        if (picture == nullptr) {
            picture = &cell.GetGameObject().AddComponent<engine::Image>();
        }
        // A premium bundle gets a chest picture even without a treasureImage text, and then it is
        // picture 0. A free bundle needs the text.
        if (type == 1 || award->treasureImage) {
            picture->SetEnabled(true);
            picture->SetSprite(SpritesTool::GetSpriteByName(
                "honor_pass_box" + std::to_string(BoxIndex(award->treasureImage)), kBoxAtlas));
            picture->SetNativeSize();
        }
        // The row at the player's level is included: at myLevel 5, rows 5 and up get the tip
        // handler here and row 4 does not.
        if (item->level >= myLevel) {
            // The cell's own picture takes the tap that opens the tip; the row's holder keeps the rest.
            picture->SetRaycastTarget(true);
            if (cell.GetGameObject().GetComponent<ButtonEffect>() == nullptr) {
                cell.GetGameObject().AddComponent<ButtonEffect>();
            }
            // The handler outlives this call, so it tests both references when the tap comes, as
            // the row or the cell may be gone by then.
            engine::Ref<HonorPassReward> self(this);
            engine::Ref<engine::Transform> at(&cell);
            UIEventListener::Get(cell.GetGameObject()).onClick = [self, type, at](engine::GameObject&) {
                if (self && at) {
                    self->ShowTip(type, *at);
                }
            };
        }
        return;
    }
    if (!list || list->empty()) {
        return;
    }
    const PropData& prop = list->front();
    if (type == 1 && prop.propsId == 0) {
        if (vipIcon) {
            if (engine::GameObject* badge = engine::Instantiate(*vipIcon, &cell.GetGameObject())) {
                // The clone is switched on explicitly, so it shows even if the template itself is
                // hidden.
                badge->SetActive(true);
                badge->GetTransform().SetLocalPosition({0.0f, -10.0f, 0.0f});
            }
        }
        return;
    }
    if (engine::GameObject* icon = engine::Instantiate(kPreviewProps, &cell.GetGameObject())) {
        icon->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        icon->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        // This inner award is the icon's AwardItem component and hides the config award of the
        // same name above.
        if (auto* award = icon->GetComponent<AwardItem>()) {
            award->Init(static_cast<std::int32_t>(prop.propsId), static_cast<std::int32_t>(prop.count), false);
            award->SetOutlineColor(type == 0 ? kFreeOutline : kPayOutline);
        }
    }
}

// Each track has its own tip, created on the first tap and reused afterwards. Its contents are set
// on every tap.
void HonorPassReward::ShowTip(std::int32_t type, engine::Transform& cell)
{
    const HonorPassLevelConfigItem* item = PassLevelConfigItem();
    const HonorPassAwardsItem* award = item != nullptr ? item->Award(type) : nullptr;
    if (award == nullptr || !award->reward) {
        return;
    }
    engine::Ref<AwardTip>& tip = type == 0 ? m_AwardTipFree : m_AwardTipPay;
    if (!tip) {
        tip = CreatePreviewRewards(GetGameObject(), cell.GetGameObject(), *award->reward);
    }
    if (!tip) {
        return;
    }
    tip->ShowAwards(*award->reward, item->level, AwardTip::FixType::ThreeOneRow);
    // A long list lays itself out instead of three to a row.
    if (engine::GridLayoutGroup* grid = tip->GridLayout();
        grid != nullptr && grid->GetTransform().GetGameObject().ChildCount() > 5) {
        // Applies from six children up; with five or fewer the ThreeOneRow arrangement stays.
        grid->SetConstraint(engine::GridLayoutGroup::Constraint::Flexible);
    }
}

// Puts the claim on the cell's parent, so GetRewards receives the holder and has to look for the
// icon among its children. Assigning onClick replaces the previous handler, so repeated refreshes
// do not add up to several claims per tap.
void HonorPassReward::MakeClaimable(std::int32_t type, engine::Transform& cell)
{
    engine::Transform* holder = cell.Parent();
    if (holder == nullptr) {
        return;
    }
    engine::GameObject& button = holder->GetGameObject();
    if (button.GetComponent<ButtonEffect>() == nullptr) {
        button.AddComponent<ButtonEffect>();
    }
    const HonorPassLevelConfigItem* item = PassLevelConfigItem();
    // Worked out when the handler is made, not when it is tapped. A change of isBuy reaches the
    // tap only through another RefreshUI.
    const bool advert = type == 0 && item != nullptr && item->Award(0) != nullptr && item->Award(0)->isAd == 1 &&
                        !HonorPassManager::Instance().honorPassConfig()->isBuy;
    engine::Ref<HonorPassReward> self(this);
    UIEventListener::Get(button).onClick = [self, type, advert](engine::GameObject& tapped) {
        if (!self) {
            return;
        }
        if (!advert) {
            self->GetRewards(type, tapped);
            return;
        }
        // The claim waits for the loading panel's callback, so the tapped object is held by a
        // reference that can be tested then.
        engine::Ref<engine::GameObject> cellRef(tapped);
        LoadingAdUIPanel::Instance().ShowLoadingUIPanel(
            [self, type, cellRef] {
                if (self && cellRef) {
                    self->GetRewards(type, *cellRef);
                }
            },
            nullptr, "HonorPass");
    };
}

// The order matters: what the views need is gathered first, then the claim is made, and only a
// successful claim is shown.
void HonorPassReward::GetRewards(std::int32_t type, engine::GameObject& go)
{
    // A cell cannot be claimed twice.
    UIEventListener::Get(go).onClick = nullptr;
    const HonorPassLevelConfigItem* item = PassLevelConfigItem();
    const HonorPassAwardsItem* award = item != nullptr ? item->Award(type) : nullptr;
    if (award == nullptr) {
        return;
    }
    // The items and the picture text are copied before the claim changes the live record, and
    // award is not touched after it.
    const HonorPassManager::RewardMap items = award->RewardMap();
    // Both conditions are needed: a single item with a treasureImage is shown like a plain item.
    const bool chest = award->treasureImage.has_value() && items.size() >= 2;
    const std::optional<std::string> treasureImage = award->treasureImage;
    // Inactive children are searched too. The result is null when the cell holds no AwardItem, for
    // instance when it shows the badge.
    AwardItem* icon = go.GetComponentInChildren<AwardItem>(true);
    // The claim grants, marks and saves at once; the views below only show it.
    if (!HonorPassManager::Instance().ClaimAward(levelIndex, type, true)) {
        return;
    }
    if (!chest) {
        // Sent before RefreshUI, which destroys the cell's children and the icon with them. The
        // value is stored as AwardItem*, so a receiver must cast to exactly that type and expect
        // null.
        NotificationController::Instance().SendNotification(NotifyConst::HonorPassGetReward, {std::any(icon)});
        RefreshUI();
        return;
    }
    OpenBoxView::RewardMap shown;
    for (const auto& [id, count] : items) {
        shown[id] = count;
    }
    OpenBoxParam param;
    param.StartPos = go.GetTransform().Position();
    param.JumpStartScale = 0.5f;
    param.JumpEndScale = 1.0f;
    engine::Ref<HonorPassReward> self(this);
    // For a chest this callback is what redraws the row. Until it runs, the row keeps the look it
    // had before the claim.
    param.ClaimCallback = [self] {
        if (self) {
            self->RefreshUI();
        }
    };
    OpenBoxView::ShowView(ChestOf(treasureImage), shown, param);
}

// Leaving plays "01" while the effects move outwards; arriving plays "02" while they move in to
// the middle. A null lineSpine skips only the line animation, and the effects still move.
void HonorPassReward::PlayLineSpine(engine::SkeletonGraphic* lineSpine, bool status)
{
    SetShown(_leftEffect, true);
    SetShown(_rightEffect, true);
    if (lineSpine != nullptr && lineSpine->GetAnimationState() != nullptr) {
        lineSpine->GetAnimationState()->SetAnimation(0, status ? "01" : "02", false);
    }
    // Each effect's tween calls this when it ends. It hides both sides, which is harmless the
    // second time because the tweens last equally long.
    engine::Ref<HonorPassReward> self(this);
    const auto hide = [self] {
        if (self) {
            self->ShowIsHideUpEffect(false);
        }
    };
    for (auto [effect, side] : {std::pair{_leftEffect.Get(), -280.0f}, std::pair{_rightEffect.Get(), 280.0f}}) {
        if (effect == nullptr) {
            continue;
        }
        engine::Transform& t = effect->GetTransform();
        engine::Vector3 local = t.LocalPosition();
        // On arrival the left effect is set to x -280 and moves to 0, the right one from 280 to 0.
        // On leaving they start from where they are and end at -280 and 280. Only x is changed, so
        // y and z keep their values.
        if (!status) {
            local.x = side;
            t.SetLocalPosition(local);
        }
        engine::Tweens::LocalMoveX(t, status ? side : 0.0f, 0.5f).OnComplete(hide);
    }
}

void HonorPassReward::ShowIsHideUpEffect(bool show)
{
    SetShown(_leftEffect, show);
    SetShown(_rightEffect, show);
}

// Adds to the inherited list without checking for duplicates, so each call appends the name once
// more.
std::vector<std::uint32_t>& HonorPassReward::AddNotify()
{
    notifyList.push_back(NotifyConst::HonorPassUnlockAnimation);
    return notifyList;
}

void HonorPassReward::HandleNoti(const Notification& notification)
{
    if (notification.name != NotifyConst::HonorPassUnlockAnimation) {
        return;
    }
    // The steps below run later, and the rows may have been rebuilt by then, so they test the row
    // and its lock when they fire. Both delays count from this notification, not from each other.
    engine::Ref<HonorPassReward> self(this);
    Delay(
        [self] {
            if (self && self->LockImage && self->LockImage->GetAnimationState() != nullptr) {
                self->LockImage->GetAnimationState()->SetAnimation(0, "animation", false);
            }
        },
        0.3f);
    Delay(
        [self] {
            if (self && self->LockImage) {
                self->LockImage->GetGameObject().SetActive(true);
            }
        },
        1.0f);
}
