#pragma once
// The pick-one offer's screens: the view "UIManager/PickOne/PickOneView" (one panel per pack with its
// reward cells and buy button, and the buy-all button), its reward cell, and the home page's button. A
// buy goes through the manager, which grants and marks the offer at the store's completion; the view
// then closes and, once closed, shows the reward list.

#include "foundation/ui_base/DialogBaseEx.h"
#include "foundation/ui_base/ItemBase.h"
#include "rewards/AwardItem.h"
#include "services/UserData.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Label;
class Transform;
} // namespace engine

class CountDown;
struct PickOnePack;

/// A reward cell of a pack panel.
class PickOneItem : public AwardItem {
public:
    PickOneItem() = default;
    PickOneItem(const PickOneItem& other) = default;
    /// The cell with its amount at x 0 for coins and 40 for other items, at fontSize.
    void Init(std::int32_t itemId, std::int32_t itemNum, float fontSize);
};

class PickOneView : public DialogBaseEx {
public:
    static constexpr const char* kPath = "UIManager/PickOne/PickOneView";
    /// The label of a buy button whose pack has no price.
    static constexpr const char* kNoPrice = "$0.01";

    PickOneView() = default;
    PickOneView(const PickOneView& other) : DialogBaseEx(other) {}

    /// Opens the view (the open one, or a new one) with the standard opening.
    static void ShowView();
    /// The same, as a pop-up of a sequence; closeCallback runs once when it closes. True when it opened.
    static bool ShowSeq(std::function<void()> closeCallback);

    /// Buys an option (a pack's index, or every pack); nothing while the view is not interactable.
    void OnBuy(int option);

    engine::Ref<CountDown> countDown;
    engine::Ref<engine::GameObject> m_ItemPrefab;
    std::vector<engine::Ref<engine::Transform>> m_PackNodes;
    engine::Ref<engine::Button> m_BtnBuyAll;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    void FillPanel(int index, const PickOnePack* pack);
    void BindButton(engine::Button* button, const PickOnePack* pack, int option);
    bool m_Built = false;
};

/// The home page's button of the offer: the time left; a tap opens the view.
class PickOneButton : public ItemBase {
public:
    PickOneButton() = default;
    PickOneButton(const PickOneButton& other) : ItemBase(other) {}

    engine::Ref<engine::Label> TimeText;

protected:
    void OnItemStart() override;
    void OneSecondExecute() override;
};
