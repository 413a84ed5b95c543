#pragma once
// StarAni: one pooled reward icon that shows up at a start point, plays a short entrance and flies to
// a target (usually a counter), then calls back and returns to its pool. One template holds six
// pictures (star, coin, flower, lives time, item, tip text); the show type picks the picture and the
// motion. The icon does no bookkeeping: its callers decide positions and count in the callback.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>

namespace engine {
class Image;
class TextGraphic;
class Transform;
} // namespace engine

/// Which picture and motion an icon plays.
enum class StarAniShowType : std::int32_t {
    None = 0,
    CleanStar = 1,
    TimeStar = 2,
    Coin = 3,
    Flower = 4,
    EnergyTime = 5,
    UseItem = 6,
    PopTip = 7,
};

/// A flying reward icon.
class StarAni : public engine::Component {
public:
    /// Template and pool key of the icon.
    static constexpr const char* kPath = "UIManager/BattleUI/StarAni";
    static constexpr std::int32_t kPoolMin = 1;
    static constexpr std::int32_t kPoolMax = 15;

    /// An icon from the pool, or null when the template is missing.
    static StarAni* FromPool();

    /// At the end: back to the pool (true) or destroyed.
    bool AutoRecycle = true;
    engine::Ref<engine::Transform> starTrans;
    engine::Ref<engine::Transform> coinTrans;
    engine::Ref<engine::Transform> flowerImg;
    engine::Ref<engine::Transform> energyImg;
    engine::Ref<engine::Image> itemImg;
    engine::Ref<engine::TextGraphic> popTip;

    /// Hides the pictures and plays the motion of the show type.
    void ShowStarGetAni(const engine::Vector3& curPos, const engine::Vector3& targetPos, StarAniShowType type,
                        std::function<void()> cb, std::int32_t itemId = 0, bool isStartPos = false);
    void ShowCleanStarAni(const engine::Vector3& curPos, const engine::Vector3& targetPos, std::function<void()> cb,
                          bool isCoin);
    void ShowTimeStarAni(const engine::Vector3& curPos, const engine::Vector3& targetPos, std::function<void()> cb);
    void ShowCoinAni(const engine::Vector3& curPos, const engine::Vector3& targetPos, std::function<void()> cb);
    void ShowFlowerAni(const engine::Vector3& curPos, const engine::Vector3& targetPos, std::function<void()> cb);
    void ShowEnergyAni(const engine::Vector3& curPos, const engine::Vector3& targetPos, std::function<void()> cb);
    void ShowItemStartPosAni(std::int32_t itemId, const engine::Vector3& curPos, const engine::Vector3& targetPos,
                             std::function<void()> cb);
    /// Pops the item in at curPos and leaves it standing (cb runs then) until ItemJumpAni.
    void ShowItemAni(std::int32_t itemId, const engine::Vector3& curPos, std::function<void()> cb);
    void ShowItemAni1(std::int32_t itemId, const engine::Vector3& curPos, const engine::Vector3& targetPos,
                      std::function<void()> cb);
    void ShowItemAni2(std::int32_t itemId, const engine::Vector3& curPos, const engine::Vector3& targetPos,
                      std::function<void()> cb);
    /// Sends an icon ShowItemAni left standing to targetPos.
    void ItemJumpAni(const engine::Vector3& targetPos, std::function<void()> cb);
    /// The "Star_PopTip" text (or its English fallback) rising at curPos's height.
    void ShowPopTipAni(const engine::Vector3& curPos, const engine::Vector3& targetPos, std::function<void()> cb);

    /// The fallback of an empty "Star_PopTip" text.
    static constexpr const char* kPopTipFallback = "You need to claim previous offer first!";

protected:
    void Awake() override;

private:
    void InitTrans();
    void Finish(const std::function<void()>& cb);
    /// Back to the pool, or destroyed when AutoRecycle is off.
    void Recycle();
    /// The coin-style ending: a dip 0.4 left of start, then the flight to the target, then Finish.
    void DipThenFly(const engine::Vector3& start, const engine::Vector3& targetPos, const std::function<void()>& cb);
    void SetItemPicture(std::int32_t itemId, bool headsAsAvatars);
    static float BannerRaise(float raise);
};
