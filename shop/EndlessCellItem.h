#pragma once
// EndlessCellItem: one cell of an endless treasure chain, a column of three cells 320 apart of which only
// the top one can be taken. Taking it grants its reward line (free at once, paid at the store's
// completion) and, once the reward list closes, every cell moves one place up in a loop, the taken one
// to the bottom. A cell takes no second tap from a take until its move has ended.

#include "foundation/ui_base/DialogBase.h"
#include "rewards/ItemProp.h"

#include "engine/arch/Delegate.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class HorizontalLayoutGroup;
class Image;
class Sequence;
class SkeletonGraphic;
class TextGraphic;
class Transform;
} // namespace engine

/// One cell's reward line.
struct RewardList {
    std::vector<ItemProp> itemGroup;
    /// Empty for a free line.
    std::string GoogleItemId;
    /// "free", or the price without currency.
    std::string price;
};

struct AwardCellProp {
    std::int32_t AwardId = 0;
    std::int32_t AwardNum = 0;
};

struct EndlessCellData {
    std::int32_t Id = 0;
    std::vector<std::int32_t> AwardIdList;
    std::vector<std::int32_t> AwardNumList;
    std::vector<AwardCellProp> AwardCellList;
    std::int32_t CostNum = 0;
    std::int32_t UnlockType = 0;
};

struct PurchasesData {
    std::string activityId;
    std::int32_t version = 0;
    std::int32_t openLevel = 50;
    std::string startTime;
    std::string endTime;
    std::vector<RewardList> rewardList;
};

enum class EndlessGetType : std::int32_t { None = 0, Free = 1, Coin = 2, Money = 3 };
enum class EndlessUnlockType : std::int32_t { None = 0, PassLevel = 1 };

/// The chain's dialog; it adds nothing to the dialog base.
class EndlessMarathonDialog : public DialogBase {
public:
    EndlessMarathonDialog() = default;
    EndlessMarathonDialog(const EndlessMarathonDialog& other) : DialogBase(other) {}
};

class EndlessCellItem : public engine::Component {
public:
    static constexpr const char* SpriteAtlas = "Endless";
    static constexpr float addLocalOffsetY = 320.0f;
    static constexpr float anchorOffsetY = 156.0f;

    EndlessCellItem() = default;
    EndlessCellItem(const EndlessCellItem& other) : engine::Component(other) {}

    void InitCellIndex(std::int32_t index);
    void NewInitRewardList();
    /// Lays the line out as pooled reward cells: in "itemContent" up to three, else in the detail list
    /// behind a chest picked by the price.
    void InitRewardItemList();
    void InitPrice();
    void OnGetBtnClick();
    void OnDetailsBtnClick();
    void HideItemListDeatil();
    /// Pops the line's reward cells out of the cell (a show only: the line is granted by the take).
    void CreatPopItemCell();
    /// The move of every cell after a take.
    void EndlessGet();
    /// The reward list's title: the localised "EndlessUIDialogTitle", or "Endless  Treasure".
    static std::string Title();

    std::int32_t CurIndex() const { return m_CurIndex; }
    bool IsAniFinish() const { return m_IsAniFinish; }

    engine::Ref<engine::Image> m_TargetIcon;
    engine::Ref<engine::Image> m_OriginIcon;
    engine::Ref<engine::Button> m_GetBtn;
    engine::Ref<engine::TextGraphic> m_priceText;
    engine::Ref<engine::Transform> m_SelectTrans;
    engine::Ref<engine::Image> m_LockImg;
    engine::Ref<engine::Transform> m_ItemConten;
    engine::Ref<engine::Button> m_DetailsBtn;
    engine::Ref<engine::GameObject> m_ItemListMask;
    engine::Ref<engine::GameObject> m_CornerImg;
    engine::Ref<engine::GameObject> m_BoxImg;
    engine::Ref<engine::SkeletonGraphic> m_SkeletonGraphic;
    engine::Ref<engine::GameObject> coinGroup;
    engine::Ref<engine::GameObject> itemGroup;
    engine::Ref<engine::GameObject> endlessGroup;
    engine::Ref<engine::GameObject> energyGroup;
    engine::Ref<engine::HorizontalLayoutGroup> itemContentHLG;
    RewardList m_RewardCellData;
    bool m_IsDetailsShow = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Grant();
    /// Every child of node back to its pool (a reward cell) or destroyed.
    static void RecyleItems(engine::Transform& node);
    void ChangeSprites();
    void MoveEnd();

    std::int32_t m_CurIndex = -1;
    bool m_IsAniFinish = true;
    bool m_Taking = false;
    engine::Delegate<void()> m_GetListener;
    bool m_Listening = false;
};
