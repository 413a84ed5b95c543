/*
 * Opens the chest reward dialog, grants its rewards and takes it through to closing. ShowView
 * loads the screen and hands over to ShowElse, which binds the parts, picks the box, credits one
 * share and schedules ShowChestItems. The claim button goes straight to Hide, while the video
 * button first credits a second share; the end of the hide animation runs OnClose. The flags
 * m_Bound, m_Credited, m_Doubled and m_Closed keep their steps from happening twice. Callbacks
 * that run later hold a Ref and test it, since the dialog may be gone by then.
 */
#include "rewards/OpenChest.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/tools/AudioManager.h"
#include "foundation/ui_root/UIManager.h"
#include "home/EnergyController.h"
#include "home/LoadingAdUIPanel.h"
#include "rewards/ChestItem.h"
#include "rewards/ChestItemRow.h"
#include "services/UserData.h"

namespace {

constexpr const char* kLogTag = "[OpenChest] ";
// Indexed by OpenChestFields::Field, so the order here must follow that enum entry for entry.
// ReadTemplate uses the names as template keys and Bind uses them in its warnings; a swapped pair
// would load one part's path into another's slot.
constexpr const char* kFields[] = {"ClaimTran",       "StartTran",      "EndTran",     "LeftTran",
                                   "RightTran",       "AdTrans",        "m_giftSpine", "m_winningSpine",
                                   "m_commonGiftBox", "m_groupRankBox", "BtnClaim"};
constexpr std::int32_t kCoins = 99991;
constexpr std::int32_t kLives = 99995;
constexpr std::int32_t kLivesTime = 99993;
constexpr float kItemsDelay = 0.8f;

void SetShown(engine::SkeletonGraphic* box, bool shown)
{
    if (box != nullptr) {
        box->GetGameObject().SetActive(shown);
    }
}

} // namespace

void OpenChest::ReadTemplate(engine::TemplateReader& reader, OpenChest& chest)
{
    for (int i = 0; i < kFieldCount; ++i) {
        reader(kFields[i], chest.m_Paths[i]);
    }
}

// ----- opening -----

OpenChest* OpenChest::ShowView(const std::vector<ChestItemInfo>& rewards, bool isDouble, const std::string& skinName,
                               bool isCommomGiftBox, bool credited)
{
    // Without a screen there is no ShowElse to grant the rewards, so they are credited here,
    // unless the caller has already done it. Callers must be ready for the null result.
    engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
    if (screen == nullptr) {
        engine::Log::Error(std::string(kLogTag) + kPath + " did not load; the rewards are credited without the dialog");
        if (!credited) {
            CreditRewards(rewards);
        }
        return nullptr;
    }
    OpenChest& chest = screen->GetOrAddComponent<OpenChest>();
    // Must come before ShowElse, which credits when the mark is still false. The "or" keeps a mark
    // that is already set on a component that GetOrAddComponent found rather than added.
    chest.m_Credited = chest.m_Credited || credited;
    chest.ShowElse(rewards, isDouble, skinName, isCommomGiftBox);
    return &chest;
}

OpenChest* OpenChest::ShowRankRewardView(const std::vector<ChestItemInfo>& rewards, const std::string& skinName)
{
    // Passing true for isDouble takes the branch of ShowElse that applies no skin. The box it
    // shows is then replaced by the group-rank box, the one that gets skinName. The rewards are
    // credited inside this call, as ShowView's credited keeps its default of false.
    OpenChest* chest = ShowView(rewards, true, "", false);
    if (chest != nullptr) {
        SetShown(chest->m_giftSpine.Get(), false);
        SetShown(chest->m_winningSpine.Get(), false);
        SetShown(chest->m_commonGiftBox.Get(), false);
        SetShown(chest->m_groupRankBox.Get(), true);
        ApplySkin(chest->m_groupRankBox.Get(), skinName);
    }
    return chest;
}

void OpenChest::OnItemAwake() { Bind(); }

void OpenChest::Bind()
{
    // Both OnItemAwake and ShowElse call this, in whichever order they come. A second pass would
    // subscribe the click handlers again, and one click would then run them twice.
    if (m_Bound) {
        return;
    }
    m_Bound = true;
    engine::GameObject& self = GetGameObject();
    // Finds a part by its template path. An empty path counts as a missing part, and a missing
    // part is logged but not fatal: its Ref stays null and the users of that Ref test it. AdTrans
    // may be absent without a warning.
    auto object = [&](Field field) -> engine::GameObject* {
        engine::GameObject* found = m_Paths[field].empty() ? nullptr : self.Find(m_Paths[field]);
        if (found == nullptr && field != kAdTrans) {
            engine::Log::Warning(std::string(kLogTag) + "the template lacks " + kFields[field]);
        }
        return found;
    };
    auto transform = [&](Field field) -> engine::Transform* {
        engine::GameObject* found = object(field);
        return found != nullptr ? &found->GetTransform() : nullptr;
    };
    auto skeleton = [&](Field field) -> engine::SkeletonGraphic* {
        engine::GameObject* found = object(field);
        return found != nullptr ? found->GetComponent<engine::SkeletonGraphic>() : nullptr;
    };
    ClaimTran = transform(kClaimTran);
    StartTran = transform(kStartTran);
    EndTran = transform(kEndTran);
    LeftTran = transform(kLeftTran);
    RightTran = transform(kRightTran);
    AdTrans = transform(kAdTrans);
    m_giftSpine = skeleton(kGift);
    m_winningSpine = skeleton(kWinning);
    m_commonGiftBox = skeleton(kCommon);
    m_groupRankBox = skeleton(kRank);
    engine::Ref<OpenChest> chest(this);
    if (engine::GameObject* claim = object(kClaimButton)) {
        m_ClaimButton = &claim->GetOrAddComponent<engine::Button>();
        m_ClaimButton->OnClick().Subscribe([chest] {
            if (OpenChest* open = chest.Get()) {
                open->OnClaimClick();
            }
        });
    }
    // The video button has no path of its own in the template; it is looked up by name below the
    // claim area, so ClaimTran has to be bound before this point. A template without it leaves
    // m_AdButton null.
    if (engine::GameObject* ad = ClaimTran ? ClaimTran->GetGameObject().Find("BtnClaimAd") : nullptr) {
        m_AdButton = &ad->GetOrAddComponent<engine::Button>();
        m_AdButton->OnClick().Subscribe([chest] {
            if (OpenChest* open = chest.Get()) {
                open->OnAdClaimClick();
            }
        });
    }
}

// The skin is set as the initial one and the skeleton is then initialised with force, in that
// order, so that the new start picks it up. An empty name leaves the box with the skin it has.
void OpenChest::ApplySkin(engine::SkeletonGraphic* box, const std::string& skinName)
{
    if (box != nullptr && !skinName.empty()) {
        box->SetInitialSkinName(skinName);
        box->Initialize(true);
    }
}

void OpenChest::ShowElse(const std::vector<ChestItemInfo>& rewards, bool isDouble, const std::string& skinName,
                         bool isCommomGiftBox)
{
    Bind();
    isMaskClose = false;
    ShowEx();
    // The dialog keeps its own copy: the delayed item display, the second share and the close
    // messages read it long after the caller's list may have gone.
    Rewards = rewards;
    m_nMult = 1;
    if (engine::Transform* claim = ClaimTran.Get()) {
        claim->GetGameObject().SetActive(false);
    }
    // The boxes are reset first, then one is chosen. With isDouble it is the gift box and
    // isCommomGiftBox has no effect; otherwise it is the winning box, or the common one in its
    // place. The skin goes to whichever of those two ends up in use.
    SetShown(m_groupRankBox.Get(), false);
    SetShown(m_commonGiftBox.Get(), false);
    SetShown(m_giftSpine.Get(), isDouble);
    SetShown(m_winningSpine.Get(), !isDouble);
    if (!isDouble) {
        engine::SkeletonGraphic* used = m_winningSpine.Get();
        if (isCommomGiftBox) {
            SetShown(m_winningSpine.Get(), false);
            SetShown(m_commonGiftBox.Get(), true);
            used = m_commonGiftBox.Get();
        }
        ApplySkin(used, skinName);
    }
    // Credited now, once: a scene load or a kill before the close must not lose what the caller already
    // counted as given.
    if (!m_Credited) {
        m_Credited = true;
        CreditRewards(Rewards);
    }
    engine::Ref<OpenChest> chest(this);
    Delay(
        [chest] {
            if (OpenChest* open = chest.Get()) {
                open->ShowChestItems();
            }
        },
        kItemsDelay);
}

// Static, so that ShowView can grant without a dialog. Plain lives and lives time go to the energy
// controller and other ids to the item store. The transaction object lives until the function
// returns and so spans the whole loop.
void OpenChest::CreditRewards(const std::vector<ChestItemInfo>& rewards)
{
    engine::PrefsTransaction grant;
    for (const ChestItemInfo& reward : rewards) {
        if (reward.Id == kLives) {
            EnergyController::Instance().bAddEnergy(reward.Num);
        } else if (reward.Id == kLivesTime) {
            EnergyController::Instance().AddEnergyVipTime(reward.Num, true);
        } else {
            UserData::bAddItem(reward.Id, reward.Num, false);
        }
    }
}

// ----- the items -----

void OpenChest::ShowChestItems()
{
    if (Rewards.empty()) {
        return;
    }
    engine::Transform* frame = m_FrameTrans.Get();
    // The items hang below the dialog's frame when there is one, otherwise below the dialog
    // itself. The marker positions read next are local ones, and a missing marker counts as 0.
    engine::Transform* parent = frame != nullptr ? frame : &GetTransform();
    const float left = LeftTran ? LeftTran->LocalPosition().x : 0.0f;
    const float right = RightTran ? RightTran->LocalPosition().x : 0.0f;
    const engine::Vector3 line = EndTran ? EndTran->LocalPosition() : engine::Vector3(0.0f, 0.0f, 0.0f);
    const engine::Vector3 start = StartTran ? StartTran->LocalPosition() : engine::Vector3(0.0f, 0.0f, 0.0f);
    engine::Ref<OpenChest> chest(this);
    m_Items = ChestItemRow::Spread(Rewards, *parent, start, left, right, line,
                                   [chest](std::size_t index, engine::Transform&) {
                                       OpenChest* open = chest.Get();
                                       // Acts for the first item and ignores the other indexes, so
                                       // the claim area is opened once for the row. The video
                                       // button is enabled or disabled by ad availability before
                                       // the area becomes visible.
                                       if (open == nullptr || index != 0) {
                                           return;
                                       }
                                       if (engine::Button* ad = open->m_AdButton.Get()) {
                                           ad->SetInteractable(AdMediationManager::Instance().IsCanShow());
                                       }
                                       if (engine::Transform* claim = open->ClaimTran.Get()) {
                                           claim->GetGameObject().SetActive(true);
                                       }
                                   });
    AudioManager::Instance().Play("Reward", false);
}

// ----- claiming and closing -----

void OpenChest::OnClaimClick()
{
    if (Interactable()) {
        Hide();
    }
}

void OpenChest::OnAdClaimClick()
{
    if (!Interactable()) {
        return;
    }
    engine::Ref<OpenChest> chest(this);
    LoadingAdUIPanel::Instance().ShowLoadingUIPanel(
        [chest] {
            OpenChest* open = chest.Get();
            // The dialog may have gone while the video played, and m_Doubled stops a repeated
            // success from paying again. With a reward of 50 coins, 50 were granted at the opening
            // and 50 are added here, making 100; Rewards itself still holds 50.
            if (open == nullptr || open->m_Doubled) {
                return;
            }
            open->m_Doubled = true;
            open->m_nMult = 2;
            CreditRewards(open->Rewards);
            open->Hide();
        },
        nullptr, kVideoPlacement);
}

void OpenChest::Hide()
{
    engine::Ref<OpenChest> chest(this);
    DoHide(
        [chest] {
            if (OpenChest* open = chest.Get()) {
                open->OnClose();
            }
        },
        false);
}

void OpenChest::OnClose()
{
    if (m_Closed) {
        return;
    }
    m_Closed = true;
    // Lives and lives time send nothing here; another reward sends one message, carrying the coin
    // id. For coins, lives and one more item that makes two messages.
    for (const ChestItemInfo& reward : Rewards) {
        if (reward.Id != kLives && reward.Id != kLivesTime) {
            AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::ItemChange), kCoins);
        }
    }
    engine::Log::Info("OnClose");
    // Runs before Destroy, so listeners are called while the dialog object is still there.
    CloseCallback.Invoke();
    engine::Destroy(GetGameObject());
    CloseCallback.Clear();
}
