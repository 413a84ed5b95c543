#pragma once
// ShopCatalogue: the list of shop goods that both shop screens show (the shop dialog and the home shop
// page), built by the same rules from the same entry templates and carrying the same operations. The
// screen owns one, hands it its list content and coin label, and lets it listen while the screen
// lives. Every buy goes through PurchaseManager; the goods are granted at the store's completion even
// when the screen closed meanwhile, and the screen's presentation follows only while it exists.
// Main thread.

#include "services/ShopModel.h"

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/tools/StringTools.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class TextGraphic;
class Transform;
class VerticalLayoutGroup;
} // namespace engine

class Notification;

/// A timed entry's countdown.
struct ShopItemTimeExpire {
    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::TextGraphic> m_TimeText;
    std::int32_t m_nTime = 0;
};

/// An ad-removal entry and its pack.
struct AdClass {
    engine::Ref<engine::Transform> m_Trans;
    ShopModel m_ShopModel;
};

/// The catalogue list of one shop screen.
class ShopCatalogue {
public:
    using RewardMap = FlatTextMap<std::int32_t, std::int32_t>;
    static constexpr const char* ShopAtlas = "ShopAtlas";

    /// isDialog: the shop dialog's list (its "got" effect and report); otherwise the home page's.
    explicit ShopCatalogue(bool isDialog);
    ~ShopCatalogue();
    ShopCatalogue(const ShopCatalogue&) = delete;
    ShopCatalogue& operator=(const ShopCatalogue&) = delete;

    /// Where entries go and which label shows the coins.
    void Bind(engine::Transform* content, engine::TextGraphic* coinLabel);
    /// The build step: lays the list out and creates every entry that shows now.
    void BuildList();
    /// Starts or stops the messenger, notification and per-frame listeners; stopping also stops the
    /// countdown.
    void RegisterListeners(bool bRegister);
    /// Runs after the ad removal was bought: the home page's refresh, passed on by the screen.
    std::function<void()> onRemoveAdBought;

    // ----- the entries -----
    void InitBundleItem(engine::Transform& t, const ShopModel& shopModel);
    void InitRemoveAdItem(engine::Transform& t, const ShopModel& shopModel, bool isBuySuccess);
    void InitCoinItem(engine::Transform& t, const ShopModel& shopModel);
    void InitWatchAd(engine::Transform& t, const ShopModel& shopModel);
    void InitRemoveAdAndAddCoinItem(engine::Transform& t, const ShopModel& shopModel, bool isBuySuccess);
    void InitHonorPassItem(engine::Transform& t, const ShopModel& shopModel);

    void AddButPriceToMap(engine::TextGraphic* text, const ShopModel* sp);
    void InitAllPrices();
    void AddAdElement(std::int32_t nType, engine::Transform* t, const ShopModel& sm);
    const AdClass* GetAdElement(std::int32_t Type) const;
    void AddShopTimeExpireItem(engine::Transform* t, engine::TextGraphic* txt, std::int32_t nLeftTime);
    void RegisterTimerCountDown(bool bReg);
    void TimeMinus();
    void RefreshItemId(std::int32_t nID);
    void RegisterAdStatus(bool bAdd);
    void AdStatusChange();
    void RefreshWatchAdElement();
    void RemoveAdSuccess(bool bShowBuySuccessAni);
    void OnBuyResult(const ShopModel& shopModel);
    void InitStarPackRewardTransList(const ShopModel& starPack, const RewardMap& rewardDict, std::int32_t type);
    void GetAd2Gold(const RewardMap& rewardDic);
    void OnHonorPassPurchase();
    void OnHonorPassUnlock(const Notification& notific);
    static std::int32_t TryGetValue(const RewardMap& map, std::int32_t nID);
    bool bCaAdContinueClick() const;

    /// The list content.
    engine::Transform* Content() const { return m_Content.Get(); }
    const std::vector<ShopItemTimeExpire>& Countdowns() const { return m_listShopItemExpireCountDown; }
    bool IsCountingDown() const { return static_cast<bool>(m_Repeat); }
    /// The entry of catalogue id, or null.
    engine::Transform* Entry(std::int32_t id) const;

private:
    /// Makes t the list's last child, scale 1, named with the id.
    void Place(engine::Transform& t, const ShopModel& shopModel) const;
    /// Buys the pack through the store; the grant, then OnBuyResult while this list lives.
    void Buy(const ShopModel& shopModel);
    /// The "got" mark grows in (and, in the dialog, the gold effect plays on it).
    void PlayGot(engine::Transform& mark) const;
    /// Shrinks the entry away in 0.5 s and hides it.
    static void ShrinkAway(engine::Transform& t);
    /// The reward list after 0.02 s, while this list lives.
    void ShowRewardsLater(RewardMap rewards, std::string title);
    void OnItemChange(int id);
    void OnShopWatchAd();

    bool m_IsDialog;
    engine::Ref<engine::Transform> m_Content;
    engine::Ref<engine::TextGraphic> m_CoinLabel;
    engine::Ref<engine::VerticalLayoutGroup> m_verLayoutGroup;
    std::vector<std::pair<engine::Ref<engine::TextGraphic>, ShopModel>> m_mapShopBuyItemPrice;
    std::map<std::int32_t, AdClass> m_mapAdElementDict;
    std::vector<ShopItemTimeExpire> m_listShopItemExpireCountDown;
    engine::RoutineHandle m_Repeat;
    bool m_bHaveAd = false;
    double fAdTime = 0.0;
    engine::Ref<engine::Transform> mHonorPassTrans;
    RewardMap m_CurRewardDict;
    std::string m_CurGoodsName;
    bool m_Listening = false;
    bool m_AdStatusOn = false;
    /// Gone with the list: delayed steps and purchase presentations test it.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
