/*
 * Draws both sides of a duel from values handed in. Waking binds the widgets, remembers the
 * opponent's placeholder picture and sets both heads. After that SetSoloRaceProgress fills in an
 * opponent and passes the points on to UpdateProgress, SetWinnerHeadFrame marks the leading side,
 * and ResetUI takes both back before another duel. Widgets are tested before use, so an unbound
 * one is skipped while the rest still update. The scrolling wall of heads moves by itself, frame
 * by frame, and shares no state with the bar.
 */
#include "events/solo_race/SoloRaceProgress.h"

#include "events/solo_race/SoloRaceManage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "foundation/tools/StringUtil.h"
#include "services/UserData.h"

namespace SoloRace {

namespace {

void ShowImage(engine::Image* image, bool shown)
{
    if (image != nullptr) {
        image->GetGameObject().SetActive(shown);
    }
}

void ScaleTo(engine::Image* image, float scale)
{
    if (image != nullptr) {
        image->GetGameObject().GetTransform().SetLocalScale({scale, scale, scale});
    }
}

} // namespace

void SoloRaceProgress::AutoBindingMembers(AutoBinding& bind)
{
    bind(Img_Blue_Progress_Bar, "Img_Blue_Progress_Bar")(Img_Icon, "Img_Icon")(Img_MyHead, "Img_MyHead")(
        Img_MyWinHeadFrame, "Img_MyWinHeadFrame")(Img_OtherHead, "Img_OtherHead")(Img_OtherHeadFrame,
                                                                                  "Img_OtherHeadFrame")(
        Img_OtherWinHeadFrame, "Img_OtherWinHeadFrame")(Img_Red_Progress_Bar, "Img_Red_Progress_Bar")(
        Text_MyScore, "Text_MyScore")(Text_OtherName, "Text_OtherName")(Text_OtherScore, "Text_OtherScore");
}

void SoloRaceProgress::OnItemAwake()
{
    AutoBindingUI();
    if (Img_OtherHead) {
        // Taken before ResetHeads runs, because that call puts this sprite on the opponent's head.
        // In the other order the head would first be set to an empty sprite, and that would be
        // remembered.
        theAvatarIsNotLoaded = Img_OtherHead->GetSprite();
    }
    ResetHeads();
}

void SoloRaceProgress::ResetHeads()
{
    if (Img_MyHead) {
        if (auto sprite = UserData::GetPlayerHeadSprite()) {
            // Without a sprite for the player, the head keeps the picture it already has.
            Img_MyHead->SetSprite(sprite);
        }
        UserData::SetupHonorPassVipFrame(&Img_MyHead->GetGameObject().GetTransform(), UserData::PassVip() == 6, 0.93f,
                                         false);
    }
    if (Img_OtherHead) {
        Img_OtherHead->SetSprite(theAvatarIsNotLoaded);
        UserData::SetupHonorPassVipFrame(&Img_OtherHead->GetGameObject().GetTransform(), false, 0.93f, false);
    }
}

engine::Image* SoloRaceProgress::SetImgOtherHeadEnable(bool enable)
{
    ShowImage(Img_OtherHead.Get(), enable);
    return Img_OtherHead.Get();
}

void SoloRaceProgress::SetSoloRaceProgress(const Config::Resp::PkUser& pkUser, std::int32_t myProgress)
{
    if (Text_OtherName) {
        Text_OtherName->GetGameObject().SetActive(true);
        Text_OtherName->SetText(pkUser.nickName.value_or(""));
    }
    // Just the value 6 counts as premium; a missing passVip reads as 0 and leaves the frame and
    // the name style off.
    const bool premium = pkUser.passVip.value_or(0) == 6;
    if (Img_OtherHead) {
        // The server's text only picks a head number, never a resource name.
        if (auto sprite = UserData::GetPlayerHeadSprite(StringUtil::ParseInt(pkUser.headId.value_or(""), 0))) {
            Img_OtherHead->SetSprite(sprite);
        }
        Img_OtherHead->GetGameObject().SetActive(true);
        UserData::SetupHonorPassVipFrame(&Img_OtherHead->GetGameObject().GetTransform(), premium, 0.93f, false);
    }
    ShowImage(Img_OtherHeadFrame.Get(), true);
    if (Text_OtherName) {
        UserData::SetupHonorPassVipFrameName(&Text_OtherName->GetGameObject(), premium);
    }
    UpdateProgress(myProgress, pkUser.progress);
}

void SoloRaceProgress::UpdateProgress(std::int32_t myProgress, std::int32_t otherProgress)
{
    if (Text_MyScore) {
        Text_MyScore->SetText(std::to_string(myProgress));
    }
    if (Text_OtherScore) {
        Text_OtherScore->SetText(std::to_string(otherProgress));
    }
    if (Img_Blue_Progress_Bar) {
        if (auto* rect = Img_Blue_Progress_Bar->GetGameObject().GetComponent<engine::RectTransform>()) {
            // The width follows the two scores; the height is handed back unchanged.
            rect->SetSizeDelta(
                {SoloRaceManage::GetProgressNormalization(myProgress, otherProgress), rect->SizeDelta().y});
        }
    }
}

// One side gets the winner's frame and the 1.1 scale, the other loses both. There is no neutral
// state here: false marks the opponent, so the caller decides how a tie looks.
void SoloRaceProgress::SetWinnerHeadFrame(bool isMyWin)
{
    ShowImage(Img_MyWinHeadFrame.Get(), isMyWin);
    ShowImage(Img_OtherWinHeadFrame.Get(), !isMyWin);
    ScaleTo(Img_MyHead.Get(), isMyWin ? 1.1f : 1.0f);
    ScaleTo(Img_OtherHead.Get(), isMyWin ? 1.0f : 1.1f);
    if (Text_OtherName) {
        Text_OtherName->GetGameObject().SetActive(true);
    }
}

// The opponent's head stays visible but returns to the placeholder through ResetHeads, while its
// frame, its name and both winner marks disappear.
void SoloRaceProgress::ResetUI()
{
    ShowImage(Img_OtherHead.Get(), true);
    ShowImage(Img_OtherHeadFrame.Get(), false);
    UpdateProgress(0, 0);
    ShowImage(Img_MyWinHeadFrame.Get(), false);
    ShowImage(Img_OtherWinHeadFrame.Get(), false);
    ScaleTo(Img_MyHead.Get(), 1.0f);
    ScaleTo(Img_OtherHead.Get(), 1.0f);
    if (Text_OtherName) {
        Text_OtherName->GetGameObject().SetActive(false);
    }
    ResetHeads();
}

void HeadVertucalAnimation::OnItemAwake()
{
    if (engine::GameObject* content = GetGameObject().Find("Content")) {
        Content = content;
    }
}

void HeadVertucalAnimation::OneFrameExecute()
{
    if (!Content) {
        return;
    }
    auto* rect = Content->GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    engine::Vector2 position = rect->AnchoredPosition();
    position.y += Speed * engine::Time::DeltaTime();
    // Past maxHight the content jumps to the origin and the overshoot is dropped. At a speed of
    // 200, one lap of 4548 units takes about 22.7 seconds whatever the frame rate.
    rect->SetAnchoredPosition(position.y > maxHight ? engine::Vector2{0, 0} : position);
}

} // namespace SoloRace
