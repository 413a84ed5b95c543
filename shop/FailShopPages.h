#pragma once
// The pages of the lose panel's offer carousel, one component family: each page shows its pack's
// contents on the reward nodes named by item id under "Rewards", its price on "BtnBuy/Txt" and, for
// a timed pack, a countdown; a tap on the page or its buy button buys the pack through the store. The
// grant and the pack's bought mark are one step at the completion (whatever the panel does
// meanwhile); then, while the page exists, the reward list opens 0.02 s later and the carousel is told
// to rebuild (RefreshFailShopItems). A page whose guard fails shows nothing and sells nothing.

#include "services/ShopModel.h"
#include "services/UserData.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class TextGraphic;
class Transform;
} // namespace engine

class CountDown;

/// The carousel's page kinds, in the order they can appear; the name ends the template path.
enum class ShopItemType { ShopItem_Discount = 0, ShopItem_Limit = 1, ShopItem_Star = 2, ShopItem_Normal = 3 };

/// The page kind's name ("ShopItem_Limit").
const char* ShopItemTypeName(ShopItemType type);

/// What the four pages share; Kind says which one this is.
class FailShopPage : public engine::Component {
public:
    static constexpr const char* kTemplateFolder = "UIManager/FailShop/";

    std::map<std::string, engine::Ref<engine::Transform>> awardTrans;
    engine::Ref<engine::Transform> addImg;
    engine::Ref<engine::Button> btn_buy;
    engine::Ref<engine::TextGraphic> btn_buyText;
    engine::Ref<CountDown> countDown;
    ItemCountMap awardDict;
    std::optional<ShopModel> mShopModel;

    /// Which page this is.
    virtual ShopItemType Kind() const = 0;
    /// The page's set-up (at its start): guard, buy taps, contents, price, countdown, extras.
    void InitPurchase();
    /// A tap on the page or its buy button; false when nothing was asked of the store.
    bool Buy();
    /// True once the guard held at the set-up.
    bool IsOffered() const { return m_Offered; }

protected:
    FailShopPage() = default;
    FailShopPage(const FailShopPage& other) : engine::Component(other) {}
    void Awake() override;
    void Start() override;

private:
    struct PageState {
        bool alive = true;
        /// The pack sold on this page (until the carousel rebuilds).
        bool sold = false;
    };
    bool m_Offered = false;
    std::shared_ptr<PageState> m_State = std::make_shared<PageState>();
    void OnDestroy() override { m_State->alive = false; }
    /// The contents on the reward nodes; an item without a node is granted but not shown.
    void ShowContents(const ItemCountMap& contents);
};

class ShopItem_Discount : public FailShopPage {
public:
    ShopItemType Kind() const override { return ShopItemType::ShopItem_Discount; }
};

class ShopItem_Limit : public FailShopPage {
public:
    ShopItemType Kind() const override { return ShopItemType::ShopItem_Limit; }
};

class ShopItem_Star : public FailShopPage {
public:
    ShopItemType Kind() const override { return ShopItemType::ShopItem_Star; }
};

class ShopItem_Normal : public FailShopPage {
public:
    ShopItemType Kind() const override { return ShopItemType::ShopItem_Normal; }
};
