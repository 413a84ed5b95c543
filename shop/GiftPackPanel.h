#pragma once
// GiftPackPanel: the gift pack's dialog from the default asset package: the headline item and its count,
// up to eight further rewards, the price and the time left. Buying it (through the store) grants the
// contents and marks the edition bought at the store's completion, whether or not the dialog is still
// open; the reward list then shows and its close refreshes home and closes the dialog.

#include "foundation/ui_base/DialogBaseEx.h"
#include "services/UserData.h"

#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class SkeletonGraphic;
class TextGraphic;
class Transform;
} // namespace engine

class AwardItem;
class CountDown;

class GiftPackPanel : public DialogBaseEx {
public:
    static constexpr const char* kPath = "Assets/Modules_Res/Bundles/Modules/GiftPack/Prefabs/GiftPackPanel";
    static constexpr const char* kTitle = "Deluxe Radish Bundle";

    GiftPackPanel() = default;
    GiftPackPanel(const GiftPackPanel& other) : DialogBaseEx(other) {}

    /// Opens the dialog unless one is open; the argument is not used.
    static void ShowView(bool checkNext);
    /// The same as a pop-up of the home sequence; true when it opened, and closeCallback then runs once
    /// when it closes. With none opened, false and the callback is not kept.
    static bool ShowSeq(std::function<void()> closeCallback);
    /// Shown at once, without the dialog's opening.
    void ShowEx() override;
    /// The buy button.
    void OnBuyClick();

    engine::Ref<engine::TextGraphic> spCountText;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::TextGraphic> priceText;
    engine::Ref<CountDown> countDown;
    engine::Ref<engine::SkeletonGraphic> spineNode;
    engine::Ref<engine::Transform> awardNode;
    engine::Ref<engine::Transform> closeBtn;
    std::vector<engine::Ref<AwardItem>> _awardItems;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    static GiftPackPanel* Open();
    void PopIn();
    void OnBought(const ItemCountMap& rewards);
};
