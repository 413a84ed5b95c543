#pragma once
// GoldReserveTip: the coin reserve's dialog "UIManager/GoldReserve/GoldReserveTip": the reserve's coins
// on a bar up to its cap, the claim threshold, the level badge and the buy button of the current
// reserve level's pack. Buying pays the whole reserve at the store's completion; then the dialog
// closes and the claim view shows that amount.

#include "foundation/ui_base/DialogBase.h"
#include "services/ConfigModels.h"

#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <array>
#include <cstdint>
#include <functional>

namespace engine {
class Button;
class GameObject;
class Image;
class TextGraphic;
class Transform;
} // namespace engine

/// Binds and fills the controls both reserve dialogs share.
struct GoldReserveControls {
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::TextGraphic> tipText;
    engine::Ref<engine::TextGraphic> tipGoldNum;
    engine::Ref<engine::GameObject> rewardIcon1;
    engine::Ref<engine::GameObject> rewardIcon2;
    engine::Ref<engine::Image> proGoldFg;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::TextGraphic> buyText;
    engine::Ref<engine::TextGraphic> proGoldNum1;
    engine::Ref<engine::TextGraphic> proGoldNum2;
    engine::Ref<engine::TextGraphic> proGoldNum3;
    engine::Ref<engine::TextGraphic> getCoinNum;
    engine::Ref<engine::Transform> m_MidCoinTrans;
    engine::Ref<engine::TextGraphic> levelLabel;

    /// Finds every control by name among root's descendants.
    void Bind(engine::GameObject& root);
    /// The amount, the icons, the bar and its numbers, the threshold (also in the tip's text).
    void FillAmount(const GoldReserveData& level) const;
    /// Raises the reserve's two red points, each once: at the threshold and at the cap.
    static void RaiseRedPoints(const GoldReserveData& level);
};

class GoldReserveTip : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/GoldReserve/GoldReserveTip";
    /// Outline colours of the level label by band (levels 1, 2, 3 and above).
    static constexpr std::array<engine::Color, 3> levelTxtColors{
        engine::Color(151 / 255.0f, 75 / 255.0f, 7 / 255.0f, 1.0f),
        engine::Color(57 / 255.0f, 119 / 255.0f, 176 / 255.0f, 1.0f),
        engine::Color(151 / 255.0f, 75 / 255.0f, 7 / 255.0f, 1.0f)};

    GoldReserveTip() = default;
    GoldReserveTip(const GoldReserveTip& other) : DialogBase(other) {}

    /// The open dialog, or null.
    static GoldReserveTip* Instance() { return mInstance.Get(); }
    /// Opens the dialog on the current reserve level (whatever check says; it is kept as CheckSerial).
    static void ShowView(bool checkNext, std::int32_t check);
    /// Opens it as a pop-up of the home sequence; closeCallback runs once when it closes. True when it
    /// opened.
    static bool ShowSeq(std::function<void()> closeCallback);

    /// The band (0, 1, 2) of a reserve level number.
    static int Band(std::int32_t level) { return level <= 1 ? 0 : (level == 2 ? 1 : 2); }

    GoldReserveControls controls;
    engine::Ref<engine::Image> levelImg;
    engine::Ref<engine::GameObject> fullImg2;
    GoldReserveData goldReserveData;
    std::int32_t CheckSerial = -1;

protected:
    void OnItemAwake() override;
    void OnItemDestroy() override;

private:
    void Fill();
    void OnBuyClick();
    /// The reserve was paid: the dialog closes (without its queue step), then the claim view.
    void OnPaid(std::int32_t paid);

    static inline engine::Ref<GoldReserveTip> mInstance;
};
