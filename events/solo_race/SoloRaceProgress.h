#pragma once
// SoloRaceProgress: the duel's score bar inside the race panel and the win animation: both heads, the
// points, the leader's frame and the blue part of a 320-wide bar that grows with the opponent's share.

#include "events/solo_race/SoloRaceData.h"

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <memory>

namespace engine {
class Image;
class Label;
struct Sprite;
} // namespace engine

namespace SoloRace {

class SoloRaceProgress : public ItemBase {
public:
    SoloRaceProgress() = default;
    SoloRaceProgress(const SoloRaceProgress& other) : ItemBase(other) {}

    /// Shows or hides the opponent's head; returns its image.
    engine::Image* SetImgOtherHeadEnable(bool enable);
    void SetSoloRaceProgress(const Config::Resp::PkUser& pkUser, std::int32_t myProgress);
    void UpdateProgress(std::int32_t myProgress, std::int32_t otherProgress);
    void SetWinnerHeadFrame(bool isMyWin);
    /// Back to the look without an opponent.
    void ResetUI();

    engine::Ref<engine::Image> Img_Blue_Progress_Bar;
    engine::Ref<engine::Image> Img_Icon;
    engine::Ref<engine::Image> Img_MyHead;
    engine::Ref<engine::Image> Img_MyWinHeadFrame;
    engine::Ref<engine::Image> Img_OtherHead;
    engine::Ref<engine::Image> Img_OtherHeadFrame;
    engine::Ref<engine::Image> Img_OtherWinHeadFrame;
    engine::Ref<engine::Image> Img_Red_Progress_Bar;
    engine::Ref<engine::Label> Text_MyScore;
    engine::Ref<engine::Label> Text_OtherName;
    engine::Ref<engine::Label> Text_OtherScore;
    std::shared_ptr<const engine::Sprite> theAvatarIsNotLoaded;

protected:
    void OnItemAwake() override;
    void AutoBindingMembers(AutoBinding& bind) override;

private:
    void ResetHeads();
};

/// The wall of avatars that scrolls up while a search runs.
class HeadVertucalAnimation : public ItemBase {
public:
    HeadVertucalAnimation() = default;
    HeadVertucalAnimation(const HeadVertucalAnimation& other) : ItemBase(other) {}

    void SetSpeed(float speed) { Speed = speed; }

    engine::Ref<engine::GameObject> Content;
    float Speed = 1.0f;
    float maxHight = 4548.0f;

protected:
    void OnItemAwake() override;
    void OneFrameExecute() override;
};

} // namespace SoloRace

using SoloRace::HeadVertucalAnimation;
using SoloRace::SoloRaceProgress;
