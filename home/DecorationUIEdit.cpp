// The decoration screen's editing: a tap picks a part's group, the colour bar previews its colours,
// and the choice is confirmed (flowers paid, coins given back, saved, captured again) or cancelled.

#include "home/DecorationUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Label.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "home/AreaCapture.h"
#include "home/DecorationUIControls.h"
#include "home/MoreFlowerTip.h"
#include "rewards/AutoRemoveOnFinish.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "rewards/UIParticalHelper.h"
#include "services/ConfigConstants.h"
#include "services/UserData.h"

namespace {

using DecorationControls::Click;
namespace Home = DecorationControls::Home;

// Coins returned for each flower paid: a price of 30 flowers gives back 150 coins.
constexpr std::int32_t kCoinsPerFlower = 5;
constexpr std::int32_t kCoinId = 99991;

} // namespace

// ----- editing -----

DecoraPic* DecorationUI::GetFirstOfGroup(const PicList& list)
{
    // The first part marked First wins, and later marked ones are ignored. The result is null only
    // for an empty list, so a group handed to ReadyToChangeColor must hold at least one part.
    for (DecoraPic* pic : list) {
        if (pic->m_DecoratePart && pic->m_DecoratePart->m_AreaPartModel.First()) {
            return pic;
        }
    }
    return list.empty() ? nullptr : list.front();
}

// Opens a group for editing: checks that a tap is allowed, swaps the bars, highlights the group,
// fills the colour buttons and records the pending selection with its price. Nothing is paid or
// saved here; that waits for SelectedConfirm.
void DecorationUI::ReadyToChangeColor(DecoraPic* pic)
{
    if (!m_AreasDecorate || pic == nullptr || !pic->m_DecoratePart) {
        return;
    }
    // Taps are off during a replay and the completion flow; such a tap ends here, before the
    // button sound.
    if (!m_bCanAreasPartClick) {
        engine::Log::Info("!this.m_bCanAreasPartClick");
        return;
    }
    Click();
    const std::string group = pic->m_DecoratePart->m_AreaPartModel.GroupName;
    PicList* list = FindGroup(group);
    if (list == nullptr) {
        m_AreasDecorate->Init();
        return;
    }
    // A tap during a pending selection does not open another group. On the same group it does
    // nothing; on a different one it cancels the selection, and a further tap is needed to open
    // that group.
    if (m_AreasDecorate->bReadyToChange()) {
        if (m_AreasDecorate->m_strGroupName != group) {
            SelectedConfirm(false);
        }
        return;
    }
    // From here until SelectedConfirm the pager is held and the colour bar replaces the paint
    // buttons, the bottom bar and the home screen's lower bar.
    Home::EnablePageScroll(false);
    ShowAnimation(1, true, true);
    ShowAnimation(2, false, false);
    ShowAnimation(4, false, false);
    Home::ShowPageDownArea(false, true);
    // All masks are cleared before the group's own are lit, so no highlight remains from another
    // group.
    for (const auto& other : m_Pics) {
        other->ShowOrHideImgMask(false);
    }
    for (DecoraPic* part : *list) {
        part->ShowOrHideImgMask(true);
    }
    DecoraPic* leading = GetFirstOfGroup(*list);
    const std::int32_t saved = leading->SavedIndex();
    InitButtonSelected(saved);
    AreasData* data = AreaData();
    const AreaPartModel& model = leading->m_DecoratePart->m_AreaPartModel;
    for (auto& entry : m_mapButDict) {
        const std::int32_t i = entry.first;
        const auto text = model.GetMaskButImgByIndex(i);
        // In an image area the button shows a sprite, or null when the model has no entry for this
        // index or the area has no data.
        if (EmAreaType() == Enum_Area_Type::Em_Area_Img) {
            entry.second->ChangeButSprite(text && data != nullptr ? data->GetSprite(*text) : nullptr);
            continue;
        }
        // In a colour area the part's own colour for the index is the default, and a non-empty
        // model text overrides it. The text carries no leading hash: "FF8000" is parsed as
        // "#FF8000", and a text that does not parse gives white.
        engine::Color colour = leading->GetIndexColor(i);
        if (text && !text->empty()) {
            engine::Color parsed;
            colour =
                engine::ColorUtility::TryParseHtmlString("#" + *text, parsed) ? parsed : DecorateConfig::ColorWhite;
        }
        entry.second->ChangeColor(colour);
    }
    // A negative saved index means the group has not been painted yet, so the model's flower price
    // applies; changing the colour of a painted group costs 0.
    IntReadyToChangeGroup(group, list, saved < 0 ? model.CostFlower : 0);
}

void DecorationUI::InitButtonSelected(std::int32_t index)
{
    for (auto& entry : m_mapButDict) {
        entry.second->ShowClickOk(index, true);
    }
}

void DecorationUI::IntReadyToChangeGroup(const std::string& group, PicList* list, std::int32_t price)
{
    // Makes sure the optional selection holds a value before the next line dereferences it.
    InitReadyToChangeData();
    m_AreasDecorate->ReadyToChange(group, list, price);
    ShowPrice(price);
}

void DecorationUI::ShowPrice(std::int32_t price)
{
    if (!m_PricePart) {
        return;
    }
    if (engine::GameObject* text = m_PricePart->GetGameObject().Find("TxPrice")) {
        if (engine::Label* label = text->GetComponent<engine::Label>()) {
            label->SetText(std::to_string(price));
        }
    }
    // The price part is hidden at 0, so recolouring a painted group shows no price.
    m_PricePart->GetGameObject().SetActive(price > 0);
}

void DecorationUI::SelecteColorIndex(std::int32_t index)
{
    if (!m_AreasDecorate || !m_AreasDecorate->bReadyToChange()) {
        return;
    }
    // This is only a preview: the index is kept in the pending selection and reaches the saved
    // data through SaveSelectedIndex. Cancelling uses it too, to tell whether there is anything to
    // restore.
    m_AreasDecorate->m_nReadyChangeIndex = index;
    const bool image = EmAreaType() == Enum_Area_Type::Em_Area_Img;
    for (DecoraPic* pic : *m_AreasDecorate->m_listReadyChangeParts) {
        if (image) {
            pic->ShowSpriteWithAni(index, true);
        } else {
            pic->ShowColor(pic->GetIndexColor(index), index);
        }
        // The highlight comes off with the first colour tried, so the preview is seen without the
        // mask over it.
        pic->ShowOrHideImgMask(false);
    }
    InitButtonSelected(index);
}

engine::Vector3 DecorationUI::CoinStart(const PicList& parts) const
{
    // The group's first part normally carries the button; a window listed first has none, so the
    // leading part's button, or the overlay's own coin point, stands in.
    for (DecoraPic* pic : {parts.empty() ? nullptr : parts.front(), GetFirstOfGroup(parts)}) {
        if (pic != nullptr && pic->m_ButClickTrans) {
            return pic->m_ButClickTrans->Position();
        }
    }
    // Reached when neither candidate has a paint button, and for an empty list, where both
    // candidates are null.
    return engine::Vector3(0.0f, 0.0f, -1.0f);
}

void DecorationUI::PlayPaintEffect(DecoraPic& pic)
{
    // The effect needs the view's second child as its holder; a part with fewer than two children
    // is painted without the effect.
    if (!pic.m_Trans || pic.m_Trans->GetGameObject().ChildCount() < 2) {
        return;
    }
    engine::Ref<engine::GameObject> holder(pic.m_Trans->GetGameObject().GetChild(1));
    holder->SetActive(true);
    engine::Transform* effect =
        UIParticalHelper::ShowParticleEffect(kPaintEffect, pic.m_Trans->Position(), "", nullptr, true);
    // With no effect there is nothing to signal the end, so the holder is hidden again right away.
    if (effect == nullptr) {
        holder->SetActive(false);
        return;
    }
    effect->GetGameObject().GetOrAddComponent<AutoRemoveOnFinish>().Init([holder] {
        if (holder) {
            holder->SetActive(false);
        }
    });
}

// Confirming, cancelling and calling with nothing pending all meet in the shared ending, which
// restores the bars and clears the selection. The one early exit is a confirmation that cannot be
// paid.
void DecorationUI::SelectedConfirm(bool bConfirm)
{
    if (!m_AreasDecorate) {
        InitReadyToChangeData();
    }
    AreaDecorate& pending = *m_AreasDecorate;
    bool confirmed = false;
    if (bConfirm && pending.bReadyToChange()) {
        // The flowers paid, the parts painted and the coins they give in one commit.
        engine::PrefsTransaction paint;
        // When the flowers do not suffice, the method returns with the selection and the colour
        // bar untouched, so the player can still cancel or confirm later.
        if (!UserData::bAddFlower(-pending.m_nPrice)) {
            engine::Log::Info("Flower not Enough");
            MoreFlowerTip::ShowView();
            return;
        }
        // Index -1 means no colour was tried. A random one is previewed first, so that -1 is not
        // what gets saved.
        if (pending.m_nReadyChangeIndex == -1) {
            SelecteColorIndex(engine::Random::Range(0, 3));
        }
        // The copy no longer depends on the pending selection, but its pointers still refer to
        // views owned by m_Pics, which must not be rebuilt before the paint effects have started.
        const PicList parts = *pending.m_listReadyChangeParts;
        const std::int32_t coins = pending.m_nPrice * kCoinsPerFlower;
        SaveSelectedIndex();
        UserData::bAddCoin(coins);
        CommonHomeGetRewardTip::Instance().PlayCoinAni(coins, CoinStart(parts), [] {
            AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::ItemChange), kCoinId);
        });
        for (DecoraPic* pic : parts) {
            PlayPaintEffect(*pic);
        }
        confirmed = true;
    } else if (pending.bReadyToChange() && pending.m_nReadyChangeIndex != -1) {
        // Only a group that had a colour previewed needs restoring; at index -1 its look has not
        // changed.
        for (DecoraPic* pic : *pending.m_listReadyChangeParts) {
            pic->RestoreToOld();
        }
    }
    ShowAnimation(1, false, false);
    ShowAnimation(4, true, true);
    ShowAnimation(2, true, true);
    ShowAnimation(3, false, false);
    Home::ShowPageDownArea(true, true);
    Home::EnablePageScroll(true);
    pending.Init();
    if (confirmed) {
        // Captured only after the choice is saved and the masks are off, so the pictures show the
        // new colours without highlights. A cancelled edit changes nothing and skips both the
        // captures and the completion check.
        AreaCapture::Capture(AreaCapture::CaptureType::Preview, m_CurrentDecoraID);
        AreaCapture::Capture(AreaCapture::CaptureType::Thumbnail, m_CurrentDecoraID);
        bSceneCompleted();
    }
}

void DecorationUI::SaveSelectedIndex()
{
    if (!m_AreasDecorate || !m_AreasDecorate->bReadyToChange() || m_AreasDecorate->m_listReadyChangeParts->empty()) {
        return;
    }
    PicList& parts = *m_AreasDecorate->m_listReadyChangeParts;
    // The index is written once for the whole group, through its front part, and only then does
    // each part refresh.
    parts.front()->SaveColorIndex(m_AreasDecorate->m_nReadyChangeIndex);
    for (DecoraPic* pic : parts) {
        pic->RefreshData();
    }
    // Sent last, so listeners react to a choice that is already saved.
    AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::DecorateNumChanged), m_CurrentDecoraID);
}

void DecorationUI::RestoreToOld()
{
    // Covers every view in m_Pics, whereas cancelling in SelectedConfirm restores only the pending
    // group.
    for (const auto& pic : m_Pics) {
        pic->RestoreToOld();
    }
}
