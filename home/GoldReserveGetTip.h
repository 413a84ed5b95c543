#pragma once
// GoldReserveGetTip ("UIManager/GoldReserve/GoldReseverGetTip"): the closing tip of the coin reserve.
// The moment it is made it credits the whole reserve to the coins, empties the reserve and moves on
// to the next reserve configuration; it shows the amount, fades the continue button in after 0.5 s,
// and on close flies the coins to the coin counter and, when the home dialog queue opened it, hands
// control back once the flight ends.

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>
#include <optional>

namespace engine {
class Button;
class FadeGroup;
class GameObject;
class TextGraphic;
class Transform;
} // namespace engine

/// The coin reserve's closing tip.
class GoldReserveGetTip : public ItemBase {
public:
    static constexpr const char* kPath = "UIManager/GoldReserve/GoldReseverGetTip";

    GoldReserveGetTip() = default;
    GoldReserveGetTip(const GoldReserveGetTip& other) : ItemBase(other) {}

    /// Opens the tip (taking the reserve when it is made); checkNext hands back to the dialog queue.
    static void ShowView(bool checkNext);
    /// Opens the tip for a reserve of paid coins already taken (a bought reserve): it shows the amount
    /// and takes nothing more.
    static void ShowPaid(bool checkNext, std::int32_t paid);
    /// The open tip, or null.
    static GoldReserveGetTip* Instance() { return mInstance.Get(); }

    /// Shows the amount and starts the continue button's fade.
    void ShowGoldResrveGetSpine(bool checkNext);
    /// Destroys the tip and flies the coins; once per tip.
    void CloseUI() override;

    std::int32_t AmassCoinNum() const { return amassCoinNum; }
    /// The mask closes the tip (from the end of the continue button's fade on).
    bool IsMaskBound() const { return m_MaskBound; }

    engine::Ref<engine::GameObject> m_Mask;
    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::TextGraphic> m_AmassNum;
    engine::Ref<engine::Button> m_TapBtn;
    engine::Ref<engine::Button> m_MaskBtn;
    engine::Ref<engine::GameObject> m_TipNode;
    engine::Ref<engine::FadeGroup> m_CanvasGroup;

    static constexpr int popCoinNum = 10;
    static constexpr float popCoinOffX = 0.4f;
    static constexpr float popCoinOffY = 0.03f;
    static constexpr float createCoinDealy = 0.15f;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    void Init(engine::Transform& root);

    std::int32_t amassCoinNum = 0;
    bool isCheckNext = false;
    bool m_MaskBound = false;
    bool m_Closed = false;
    static inline engine::Ref<GoldReserveGetTip> mInstance;
    /// The amount ShowPaid hands to the tip it makes.
    static inline std::optional<std::int32_t> s_Paid;
};
