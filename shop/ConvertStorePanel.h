#pragma once
// ConvertStorePanel: the exchange store's dialog from the default asset package: nine cells exchanged
// for tokens, the balance, the bar of exchanged cells, the final chest, the token pack and a help tip.
// Every change goes through ConvertStoreManager, which commits each grant with its mark. Buying the
// pack flies ten token icons into the shown balance; taps wait while they fly.

#include "foundation/ui_base/DialogBaseEx.h"
#include "shop/ConvertStoreManager.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <optional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class TextGraphic;
class Transform;
} // namespace engine

class AwardItem;
class AwardTip;
class CountDown;

/// One exchange cell.
class ConvertStoreCell : public engine::Component {
public:
    ConvertStoreCell() = default;
    ConvertStoreCell(const ConvertStoreCell& other) : engine::Component(other) {}

    void InitCell(const ConvertStoreCellData& config);
    void ChangeState(int /*boxIndex*/) {}

    engine::Ref<engine::Button> Btn;
    engine::Ref<engine::GameObject> Done;
    engine::Ref<engine::GameObject> Ready;
    engine::Ref<engine::TextGraphic> amountText;
    engine::Ref<AwardItem> awardItem;
    std::function<void(ConvertStoreCell&)> ClickEvent;
    std::optional<ConvertStoreCellData> Config;

protected:
    void Awake() override;
};

class ConvertStorePanel : public DialogBaseEx {
public:
    static constexpr const char* kPath = "Assets/Modules_Res/Bundles/Modules/ConvertStore/Prefabs/ConvertStorePanel";
    static constexpr const char* kNotEnough = "Not enough gloves!";
    static constexpr const char* kCellTitle = "Convert Award";
    static constexpr const char* kPackTitle = "Deluxe Radish Bundle";

    ConvertStorePanel() = default;
    ConvertStorePanel(const ConvertStorePanel& other) : DialogBaseEx(other) {}

    /// Opens the store unless it is open; the argument is not used.
    static void ShowView(bool checkNext);
    void ShowEx() override;
    void DoHide(std::function<void()> cb, bool force) override;

    void InitView();
    void RefreshView();
    void CheckFinalAward();
    void CellClickEvent(ConvertStoreCell& cell);
    void ShowTips(const engine::Vector3& position);
    void OnBuyClick();
    /// Flies `needed` icons of itemId from startPos to targetTrans, each arrival handing step to addCb.
    void PlayItemAni(std::int32_t itemId, std::int32_t itemNum, const engine::Vector3& startPos,
                     engine::Transform* targetTrans, std::function<void()> finishCb,
                     std::function<void(std::int32_t)> addCb);
    void AddItemNum(std::int32_t num);
    /// The shown balance (the pack's flight counts it up).
    std::int32_t ShownBalance() const { return _myCollectionsCount; }
    bool IsPlaying() const { return _bPlaying; }

    engine::Ref<engine::GameObject> helpTipsGo;
    engine::Ref<CountDown> countDown;
    engine::Ref<engine::Transform> buyStartTrans;
    engine::Ref<engine::Transform> buyTargetTrans;
    engine::Ref<engine::TextGraphic> buyAwardCount;
    engine::Ref<engine::Image> progressImage;
    engine::Ref<engine::TextGraphic> progressText;
    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::GameObject> boxOpen;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::TextGraphic> priceText;
    engine::Ref<engine::TextGraphic> collectCount;
    engine::Ref<engine::TextGraphic> cellTips;
    engine::Ref<engine::TextGraphic> propNum;
    AwardTip* _awardTip = nullptr;
    std::vector<engine::Ref<ConvertStoreCell>> _cellList;
    std::vector<engine::Ref<AwardItem>> _awardItems;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;
    void OneSecondExecute() override;

private:
    void ShowProgress();
    void PlayPropNumAni(std::int32_t num);
    void OnPackBought(const ItemCountMap& rewards);

    std::int32_t _popCoinNum = 10;
    std::int32_t _myCollectionsCount = 0;
    bool _bPlaying = false;
};
