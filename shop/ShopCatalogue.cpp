/*
 * Fills a content transform with one entry for each shop pack that is on offer, and takes a tap on
 * an entry through the purchase to the reward list. Bind comes first, then BuildList, which also
 * records the price labels, the two ad-removal entries and the timed packs for later refreshes.
 * RegisterListeners connects the list to coin changes, watch-ad updates and the honour pass
 * unlock. A tap leaves its rewards and title in members, Buy hands an order to PurchaseManager,
 * and OnBuyResult reads those members back. Delayed callbacks hold the shared m_Alive flag weakly
 * and test it before they touch the list.
 */
#include "shop/ShopCatalogue.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/timing/IEnumeratorHelper.h"
#include "foundation/tools/AudioManager.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/ui_root/UIManager.h"
#include "home/EnergyController.h"
#include "home/I18n.h"
#include "home/LoadingAdUIPanel.h"
#include "home/MainUIPanel.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "progression_events/honour_pass/HonorPassPannel.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "rewards/UIParticalHelper.h"
#include "services/ConfigConstants.h"
#include "services/GameConfig.h"
#include "services/ItemConfig.h"
#include "services/ModelManager.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shop/PurchaseManager.h"
#include "shop/RemoveAdManager.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kTag = "[Shop] ";

// These values are compared with ShopModel::Type, so they must keep the numbers used in the pack
// data.
enum Kind : std::int32_t {
    kBundle = 1,
    kRemoveAd = 2,
    kCoin = 3,
    kWatchAd = 4,
    kRemoveAdAddCoin = 5,
    kHonorPass = 6,
};

// A null result makes BuildList skip the pack, so a type without a template never reaches the Init
// methods.
const char* TemplateOf(std::int32_t type)
{
    switch (type) {
    case kBundle: return "UIManager/MainUI/MainUI_Shop_Bundle";
    case kRemoveAd: return "UIManager/MainUI/MainUI_Shop_RemoveAd";
    case kCoin: return "UIManager/MainUI/MainUI_Shop_Coin";
    case kWatchAd: return "UIManager/MainUI/MainUI_Shop_WatchAd";
    case kRemoveAdAddCoin: return "UIManager/MainUI/MainUI_Shop_RemoveAdAddCoin";
    case kHonorPass: return "UIManager/MainUI/MainUI_Shop_HonorPass";
    default: return nullptr;
    }
}

// Decides by configuration whether a kind of pack is shown at all. Both ad-removal kinds depend on
// GameConfig::ShowRemoveAd alone; whether adverts are already off is left to their Init methods,
// which then show the "got" mark in place of the buy button.
bool IsListed(std::int32_t type)
{
    switch (type) {
    case kBundle:
    case kCoin:
    case kWatchAd: return true;
    case kRemoveAd:
    case kRemoveAdAddCoin: return GameConfig::ShowRemoveAd;
    case kHonorPass: {
        const HonorPassConfig* pass = HonorPassManager::Instance().honorPassConfig();
        return pass != nullptr && pass->IsOpen(0) && !pass->isBuy;
    }
    default: return false;
    }
}

// May return null when a template has no such part. The helpers below accept null, so an entry
// whose template lacks a label or image is still built without it.
engine::GameObject* Child(engine::Transform& t, const char* path) { return t.GetGameObject().Find(path); }

template <class T>
T* ComponentAt(engine::Transform& t, const char* path)
{
    engine::GameObject* object = Child(t, path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

void SetShown(engine::GameObject* object, bool shown)
{
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

void SetText(engine::TextGraphic* label, const std::string& text)
{
    if (label != nullptr) {
        label->SetText(text);
    }
}

void ShowShopSprite(engine::Image* image, const std::string& name)
{
    if (image == nullptr) {
        return;
    }
    // The native size is taken from the sprite in use, so the sprite has to be set before
    // SetNativeSize.
    image->SetSprite(SpritesTool::GetSpriteByName(name, ShopCatalogue::ShopAtlas, false));
    image->SetNativeSize();
}

std::string CoinsTitle() { return I18n::GetValueOr("Coins", "Coins"); }

/// The pack's contents as the reward list shows them.
ShopCatalogue::RewardMap Contents(const ShopModel& pack)
{
    ShopCatalogue::RewardMap rewards;
    for (const auto& [id, count] : pack.GetRewardDict()) {
        rewards[id] = count;
    }
    return rewards;
}

/// The buy button's tap handlers, all replaced by one.
void ReplaceTap(engine::Button* button, std::function<void()> tap)
{
    if (button == nullptr) {
        return;
    }
    // The watch-ad and ad-removal Init methods run again on entries that already exist. Without
    // the clear, each refresh would add one more handler and a single tap would run them all.
    button->OnClick().Clear();
    button->OnClick().Subscribe(std::move(tap));
}

void PlayClick() { AudioManager::Instance().Play("ButtonClick", false); }

} // namespace

// The flag changes three things: a dialog list plays gold particles in PlayGot, leaves the coin
// part of the ad-removal-with-coins entry as its template has it, and sends a "mainShop" report
// after a watched advert.
ShopCatalogue::ShopCatalogue(bool isDialog) : m_IsDialog(isDialog) {}

// The flag is cleared first so that callbacks still waiting see a dead list and do nothing.
// RegisterListeners(false) then also stops the countdown, even when the listeners are already off.
ShopCatalogue::~ShopCatalogue()
{
    *m_Alive = false;
    RegisterListeners(false);
}

// Must run before BuildList. A null content leaves the layout group null too, and BuildList then
// only logs an error.
void ShopCatalogue::Bind(engine::Transform* content, engine::TextGraphic* coinLabel)
{
    m_Content = content;
    m_CoinLabel = coinLabel;
    m_verLayoutGroup =
        content != nullptr ? content->GetGameObject().GetComponent<engine::VerticalLayoutGroup>() : nullptr;
}

engine::Transform* ShopCatalogue::Entry(std::int32_t id) const
{
    engine::Transform* content = m_Content.Get();
    if (content == nullptr) {
        return nullptr;
    }
    // Place names each entry after its pack ID, so pack 12 is found as the child "12". The result
    // is null when that pack has no entry.
    engine::GameObject* entry = content->GetGameObject().Find(std::to_string(id));
    return entry != nullptr ? &entry->GetTransform() : nullptr;
}

// Walks the pack table in its own order and filters before creating anything, so a skipped pack
// leaves no object behind. The records are reset here, but entries already under the content are
// not touched.
void ShopCatalogue::BuildList()
{
    engine::Transform* content = m_Content.Get();
    if (content == nullptr) {
        engine::Log::Error(std::string(kTag) + "the list has no content to build into");
        return;
    }
    if (engine::VerticalLayoutGroup* layout = m_verLayoutGroup.Get()) {
        layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
        layout->SetSpacing(15.0f);
        // The padding is copied, changed and written back so that the other three sides keep the
        // template's values.
        engine::RectOffset padding = layout->Padding();
        padding.top = 25;
        layout->SetPadding(padding);
    }
    // AddAdElement keeps the first record of each kind, so without this reset a rebuild would go
    // on pointing at the entries of the earlier build.
    m_mapShopBuyItemPrice.clear();
    m_mapAdElementDict.clear();
    m_listShopItemExpireCountDown.clear();
    // Puts the present balance on the coin label at once; after this it changes only through
    // ItemChange messages.
    RefreshItemId(ItemConfig::Item_CoinID);
    if (ModelManager::m_mapShopItemDict) {
        for (const auto& [id, pack] : *ModelManager::m_mapShopItemDict) {
            if (!UserData::bCanBeBought(&pack)) {
                continue;
            }
            // A timed pack needs at least one whole second left: with 1 it is listed, with 0 it is
            // skipped. Untimed packs pass whatever the second value is.
            const auto [timed, left] = UserData::GetShopItemExpire(&pack);
            if (timed && left < 1) {
                continue;
            }
            const char* path = TemplateOf(pack.Type);
            if (path == nullptr || !IsListed(pack.Type)) {
                continue;
            }
            engine::GameObject* entry = engine::Templates::Instantiate(path, &content->GetGameObject());
            if (entry == nullptr) {
                engine::Log::Warning(std::string(kTag) + "entry " + std::to_string(id) + ": \"" + path +
                                     "\" cannot be created; skipped");
                continue;
            }
            engine::Transform& t = entry->GetTransform();
            // TemplateOf has already turned away unknown types, so the default branch can only be
            // the honour pass. The false arguments mean "not just bought", which keeps the "got"
            // mark from playing its animation during a build.
            switch (pack.Type) {
            case kBundle: InitBundleItem(t, pack); break;
            case kRemoveAd: InitRemoveAdItem(t, pack, false); break;
            case kCoin: InitCoinItem(t, pack); break;
            case kWatchAd: InitWatchAd(t, pack); break;
            case kRemoveAdAddCoin: InitRemoveAdAndAddCoinItem(t, pack, false); break;
            default: InitHonorPassItem(t, pack); break;
            }
        }
    }
    // The timer runs only when at least one listed pack has an expiry, since only those entries
    // show a countdown.
    if (!m_listShopItemExpireCountDown.empty()) {
        RegisterTimerCountDown(true);
    }
    // The Init methods merely record their price labels; the texts are written here in one pass
    // once all entries exist.
    InitAllPrices();
}

void ShopCatalogue::Place(engine::Transform& t, const ShopModel& shopModel) const
{
    if (engine::Transform* content = m_Content.Get(); content != nullptr && t.Parent() != content) {
        t.SetParent(content, false);
    }
    // Each new entry goes to the end, so building in table order gives the list that same order.
    // The name set below is the one Entry searches for.
    t.SetAsLastSibling();
    t.SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    t.GetGameObject().SetName(std::to_string(shopModel.ID));
}

// ----- the entries -----

void ShopCatalogue::InitBundleItem(engine::Transform& t, const ShopModel& shopModel)
{
    Place(t, shopModel);
    // The same flag picks the visible title here and the label read at the tap, so the reward list
    // carries the title the player saw.
    const bool star = shopModel.bIsStarPack();
    SetShown(Child(t, "StarBundle"), star);
    SetShown(Child(t, "OtherBundle"), !star);
    shopModel.SetDes(Child(t, star ? "StarBundle/TxtTitle" : "OtherBundle/TxtTitle"));

    const FlatTextMap<std::int32_t, std::int32_t> contents = shopModel.GetRewardDict();
    // Board1 is for exactly two contents, coins and energy VIP. Coins, energy VIP and a third item
    // make a size of 3 and therefore use Board2, as does any pair other than those two.
    const bool board1 = contents.size() == 2 && contents.count(ItemConfig::Item_CoinID) > 0 &&
                        contents.count(ItemConfig::Item_EnergyVIP) > 0;
    SetShown(Child(t, "Board1"), board1);
    SetShown(Child(t, "Board2"), !board1);
    if (engine::GameObject* rewards = Child(t, "Rewards")) {
        // The template holds a cell for each possible reward, so all are hidden first and only
        // those matching the contents are switched on. A content without a cell is left out of the
        // picture but stays in the reward list.
        for (std::size_t i = 0; i < rewards->ChildCount(); ++i) {
            rewards->GetTransform().GetChild(i)->GetGameObject().SetActive(false);
        }
        for (const auto& [id, count] : contents) {
            std::string name = std::to_string(id);
            if (id == ItemConfig::Item_EnergyVIP && board1) {
                // Board1 has its own energy cell, named with the item id and "_2"; on Board2 the
                // plain id is used.
                name += "_2";
            }
            engine::GameObject* cell = rewards->FindChild(name);
            if (cell == nullptr) {
                continue;
            }
            cell->SetActive(true);
            engine::Transform& c = cell->GetTransform();
            // Coins show the bare count, such as 500, endless items show their count as a duration
            // text, and other items show a multiplier such as "x3".
            if (id == ItemConfig::Item_CoinID) {
                ShowShopSprite(ComponentAt<engine::Image>(c, "ImgIcon"), shopModel.CoinImg);
                SetText(ComponentAt<engine::TextGraphic>(c, "Txt"), std::to_string(count));
            } else if (ItemConfig::bIsEndlessItem(id)) {
                SetText(ComponentAt<engine::TextGraphic>(c, "Txt"), StringTools::GetEnergyVIP(count));
            } else {
                SetText(ComponentAt<engine::TextGraphic>(c, "Txt"), "x" + std::to_string(count));
            }
        }
    }
    AddButPriceToMap(ComponentAt<engine::TextGraphic>(t, "BtnBuy/Txt"), &shopModel);
    if (auto* buy = ComponentAt<engine::Button>(t, "BtnBuy")) {
        engine::Ref<engine::Transform> entry(&t);
        // The handler is added without clearing earlier ones, so this method may run only once per
        // entry. It captures a copy of the pack, which keeps it independent of the model table,
        // and a Ref that yields null if the entry is gone; the title then falls back to PackDes.
        buy->OnClick().Subscribe([this, shopModel, entry, star] {
            engine::TextGraphic* title =
                entry ? ComponentAt<engine::TextGraphic>(*entry, star ? "StarBundle/TxtTitle" : "OtherBundle/TxtTitle")
                      : nullptr;
            m_CurGoodsName = title != nullptr ? title->Text() : shopModel.PackDes;
            // The rewards must be stored before Buy, because OnBuyResult takes them from
            // m_CurRewardDict.
            InitStarPackRewardTransList(shopModel, Contents(shopModel), 1);
            PlayClick();
            Buy(shopModel);
        });
    }
    shopModel.InitItemDiscount(Child(t, "ImgDiscount"));
    const auto [timed, left] = UserData::GetShopItemExpire(&shopModel);
    SetShown(Child(t, "ImgTime"), timed);
    if (timed) {
        auto* label = ComponentAt<engine::TextGraphic>(t, "ImgTime/TxtTime");
        SetText(label, StringTools::GetTimeStampFromSecond(left));
        // TimeMinus counts this record down from the same number of seconds the label has just
        // shown.
        AddShopTimeExpireItem(&t, label, left);
    }
}

// The mark grows from nothing to 1.2 in 0.2 seconds and settles at 1.0 in another 0.2. The
// callback holds a Ref because the mark may be destroyed before the sequence ends.
void ShopCatalogue::PlayGot(engine::Transform& mark) const
{
    mark.SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    engine::Sequence& grow = engine::Tweens::NewSequence();
    grow.Append(engine::Tweens::Scale(mark, 1.2f, 0.2f));
    grow.Append(engine::Tweens::Scale(mark, 1.0f, 0.2f));
    if (m_IsDialog) {
        engine::Ref<engine::Transform> at(&mark);
        grow.AppendCallback([at] {
            if (at) {
                UIParticalHelper::ShowUIParticleEffect("Ef_Gold", at->Position(), 5);
            }
        });
    }
}

void ShopCatalogue::InitCoinItem(engine::Transform& t, const ShopModel& shopModel)
{
    Place(t, shopModel);
    ShowShopSprite(ComponentAt<engine::Image>(t, "ImgCoinIcon"), shopModel.CoinImg);
    // A pack without coins shows 0 here, since TryGetValue returns 0 for a missing id.
    SetText(ComponentAt<engine::TextGraphic>(t, "Text"),
            std::to_string(TryGetValue(Contents(shopModel), ItemConfig::Item_CoinID)));
    AddButPriceToMap(ComponentAt<engine::TextGraphic>(t, "BtnBuy/Txt"), &shopModel);
    if (auto* buy = ComponentAt<engine::Button>(t, "BtnBuy")) {
        buy->OnClick().Subscribe([this, shopModel] {
            m_CurGoodsName = CoinsTitle();
            InitStarPackRewardTransList(shopModel, Contents(shopModel), 3);
            PlayClick();
            Buy(shopModel);
        });
    }
    shopModel.InitItemDiscount(Child(t, "ImgDiscount"));
}

// Runs once at the build and again from RemoveAdSuccess on the same entry, so each step must bear
// repeating: AddAdElement and AddButPriceToMap ignore a second record, and ReplaceTap swaps the
// handler.
void ShopCatalogue::InitRemoveAdItem(engine::Transform& t, const ShopModel& shopModel, bool isBuySuccess)
{
    AddAdElement(1, &t, shopModel);
    Place(t, shopModel);
    shopModel.SetDes(Child(t, "TxtTitle"));
    engine::GameObject* buy = Child(t, "BtnBuy");
    engine::GameObject* got = Child(t, "ImgGot");
    shopModel.InitItemDiscount(Child(t, "ImgDiscount"));
    if (!RemoveAdManager::Instance().IsAdRemoved()) {
        AddButPriceToMap(ComponentAt<engine::TextGraphic>(t, "BtnBuy/Txt"), &shopModel);
        ReplaceTap(buy != nullptr ? buy->GetComponent<engine::Button>() : nullptr, [this, shopModel] {
            // This pack shows no reward list. Rewards left from an earlier tap, say on a coin pack
            // whose purchase was cancelled, would otherwise pop up in OnBuyResult.
            m_CurRewardDict.clear();
            PlayClick();
            Buy(shopModel);
        });
        SetShown(buy, true);
        SetShown(got, false);
        return;
    }
    SetShown(got, true);
    SetShown(buy, false);
    if (isBuySuccess && got != nullptr) {
        PlayGot(got->GetTransform());
    }
}

// When an ad-removal entry was built earlier, this one becomes its child and the two share one
// place in the list. It therefore depends on the table order, as the first entry must already be
// recorded under key 1.
void ShopCatalogue::InitRemoveAdAndAddCoinItem(engine::Transform& t, const ShopModel& shopModel, bool isBuySuccess)
{
    AddAdElement(2, &t, shopModel);
    if (const AdClass* first = GetAdElement(1)) {
        if (engine::Transform* host = first->m_Trans.Get(); host != nullptr && t.Parent() != host) {
            t.SetParent(host, false);
        }
    } else {
        // Without an ad-removal entry before it, the pack still shows: last in the list.
        Place(t, shopModel);
    }
    // Place does this only in the branch above, so the nested entry needs its scale and its name
    // set here.
    t.SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    t.GetGameObject().SetName(std::to_string(shopModel.ID));
    shopModel.SetDes(Child(t, "TxtTitle"));
    if (!m_IsDialog) {
        ShowShopSprite(ComponentAt<engine::Image>(t, "CoinReward"), shopModel.CoinImg);
        SetText(ComponentAt<engine::TextGraphic>(t, "CoinReward/TxtCoin"),
                "x" + std::to_string(TryGetValue(Contents(shopModel), ItemConfig::Item_CoinID)));
    }
    shopModel.InitItemDiscount(Child(t, "ImgDiscount"));
    engine::GameObject* buy = Child(t, "BtnBuy");
    engine::GameObject* got = Child(t, "ImgGot");
    if (!RemoveAdManager::Instance().IsAdRemoved()) {
        AddButPriceToMap(ComponentAt<engine::TextGraphic>(t, "BtnBuy/Txt"), &shopModel);
        ReplaceTap(buy != nullptr ? buy->GetComponent<engine::Button>() : nullptr, [this, shopModel] {
            m_CurRewardDict.clear();
            PlayClick();
            RewardMap rewards = Contents(shopModel);
            // Adds the ad removal to the list shown beside the coins. It is for display only: what
            // is granted comes from the pack itself in Buy.
            rewards[ItemConfig::Item_RemoveAd] = 1;
            // A list of its own title rather than the last bundle's.
            m_CurGoodsName = CoinsTitle();
            InitStarPackRewardTransList(shopModel, rewards, 2);
            Buy(shopModel);
        });
        SetShown(buy, true);
        SetShown(got, false);
        return;
    }
    SetShown(got, true);
    SetShown(buy, false);
    if (isBuySuccess && got != nullptr) {
        PlayGot(got->GetTransform());
    }
}

// Also serves as the refresh for an existing entry, through RefreshWatchAdElement, so the
// remaining views and the button state are written anew each time.
void ShopCatalogue::InitWatchAd(engine::Transform& t, const ShopModel& shopModel)
{
    Place(t, shopModel);
    ShowShopSprite(ComponentAt<engine::Image>(t, "ImgCoinIcon"), shopModel.CoinImg);
    SetText(ComponentAt<engine::TextGraphic>(t, "Text"),
            std::to_string(TryGetValue(Contents(shopModel), ItemConfig::Item_CoinID)));
    SetText(ComponentAt<engine::TextGraphic>(t, "BtnBuy/Image1/Image2/Text"),
            std::to_string(UserData::m_nShopWatchAdLeftTime));
    auto* buy = ComponentAt<engine::Button>(t, "BtnBuy");
    // The answer is kept so that AdStatusChange can compare later ones with the state the button
    // now shows.
    m_bHaveAd = AdMediationManager::Instance().IsCanShow();
    if (buy != nullptr) {
        buy->SetInteractable(UserData::m_nShopWatchAdLeftTime > 0 && m_bHaveAd);
    }
    std::weak_ptr<bool> alive = m_Alive;
    ReplaceTap(buy, [this, shopModel, alive] {
        if (!bCaAdContinueClick() || UserData::m_nShopWatchAdLeftTime <= 0) {
            return;
        }
        // Blocks further taps until the gap has passed: a tap at 100 seconds with a gap of 3 is
        // followed by the next accepted one at 103. Real time is used, so a changed time scale
        // does not stretch the gap.
        fAdTime = engine::Time::RealtimeSinceStartup() + ShopAdConfig::fClickAdGap;
        PlayClick();
        // Copied now because the advert can end after the list is destroyed, when m_IsDialog may
        // no longer be read.
        const bool isDialog = m_IsDialog;
        LoadingAdUIPanel::Instance().ShowLoadingUIPanel(
            [this, shopModel, alive, isDialog] {
                // These two calls use no member of the list, so a watched advert counts even when
                // the list has gone. Only the reward list below needs it alive.
                UserData::bMinusWatchAdLeftTime(-1);
                UserData::AddShopItem(&shopModel);
                const auto shown = alive.lock();
                if (shown && *shown) {
                    GetAd2Gold(Contents(shopModel));
                }
                if (isDialog) {
                    AppArchitecture::Interface().SendEvent(EvtReportUIEvent{"mainShop"});
                }
            },
            nullptr, "ShopVideo");
    });
}

void ShopCatalogue::InitHonorPassItem(engine::Transform& t, const ShopModel& shopModel)
{
    // Kept so that the entry can be removed from outside, by TimeMinus when the pass closes or by
    // OnHonorPassUnlock after the purchase.
    mHonorPassTrans = &t;
    Place(t, shopModel);
    AddButPriceToMap(ComponentAt<engine::TextGraphic>(t, "TxtPrice"), &shopModel);
    if (auto* buy = ComponentAt<engine::Button>(t, "BtnBuy")) {
        buy->OnClick().Subscribe([this, shopModel] { Buy(shopModel); });
    }
}

// ----- prices, records -----

void ShopCatalogue::AddButPriceToMap(engine::TextGraphic* text, const ShopModel* sp)
{
    if (text == nullptr || sp == nullptr) {
        return;
    }
    // One record per label: a refresh that passes the same label again leaves the first record in
    // place. The pack is stored as a copy, so the caller's pointer is not needed afterwards.
    for (const auto& [label, pack] : m_mapShopBuyItemPrice) {
        if (label.Get() == text) {
            return;
        }
    }
    m_mapShopBuyItemPrice.emplace_back(engine::Ref<engine::TextGraphic>(text), *sp);
}

void ShopCatalogue::InitAllPrices()
{
    for (const auto& [label, pack] : m_mapShopBuyItemPrice) {
        // The price is text and is used as it stands, so "4.99" becomes "US$ 4.99". A label
        // destroyed since it was recorded gives null and is passed over.
        SetText(label.Get(), "US$ " + pack.Price);
    }
}

// The keys are 1 for plain ad removal and 2 for the pack with coins; they are not the Kind values,
// which are 2 and 5. The first entry of each key wins.
void ShopCatalogue::AddAdElement(std::int32_t nType, engine::Transform* t, const ShopModel& sm)
{
    if (m_mapAdElementDict.contains(nType)) {
        return;
    }
    m_mapAdElementDict[nType] = AdClass{engine::Ref<engine::Transform>(t), sm};
}

// The pointer leads into the map, so it must not be kept across a change to it.
const AdClass* ShopCatalogue::GetAdElement(std::int32_t Type) const
{
    const auto it = m_mapAdElementDict.find(Type);
    return it != m_mapAdElementDict.end() ? &it->second : nullptr;
}

void ShopCatalogue::AddShopTimeExpireItem(engine::Transform* t, engine::TextGraphic* txt, std::int32_t nLeftTime)
{
    m_listShopItemExpireCountDown.push_back(
        ShopItemTimeExpire{engine::Ref<engine::Transform>(t), engine::Ref<engine::TextGraphic>(txt), nLeftTime});
}

std::int32_t ShopCatalogue::TryGetValue(const RewardMap& map, std::int32_t nID)
{
    const auto it = map.find(nID);
    return it != map.end() ? it->second : 0;
}

bool ShopCatalogue::bCaAdContinueClick() const { return engine::Time::RealtimeSinceStartup() >= fAdTime; }

// ----- the countdown -----

void ShopCatalogue::RegisterTimerCountDown(bool bReg)
{
    // A running timer is stopped before a new one starts. Two at once would take two seconds off
    // every record per second.
    if (m_Repeat) {
        Nimbus::IEnumeratorHelper::Instance().Stop(m_Repeat);
        m_Repeat = {};
    }
    if (bReg) {
        std::weak_ptr<bool> alive = m_Alive;
        m_Repeat = Nimbus::IEnumeratorHelper::Instance().DelayCallback(
            1.0f,
            [this, alive] {
                if (const auto shown = alive.lock(); shown && *shown) {
                    TimeMinus();
                }
            },
            0);
    }
}

void ShopCatalogue::TimeMinus()
{
    // The pass is checked on each tick and its entry destroyed once the config is missing or no
    // longer open. The reference is cleared so that the next tick does not touch it.
    if (engine::Transform* pass = mHonorPassTrans.Get()) {
        const HonorPassConfig* config = HonorPassManager::Instance().honorPassConfig();
        if (config == nullptr || !config->IsOpen(0)) {
            engine::Destroy(pass->GetGameObject());
            mHonorPassTrans = nullptr;
        }
    }
    // Reached on the tick after the last record left, and stops the timer from within its own
    // callback.
    if (m_listShopItemExpireCountDown.empty()) {
        RegisterTimerCountDown(false);
        return;
    }
    // Every record counts once a tick, also those after one that leaves the list in it.
    std::vector<ShopItemTimeExpire> kept;
    for (ShopItemTimeExpire& record : m_listShopItemExpireCountDown) {
        // A record at 2 drops to 1 and is kept; on the next tick it drops to 0, shows that,
        // shrinks away and leaves the list.
        record.m_nTime -= 1;
        SetText(record.m_TimeText.Get(), StringTools::GetTimeStampFromSecond(record.m_nTime));
        if (record.m_nTime > 0) {
            kept.push_back(record);
        } else if (engine::Transform* entry = record.m_Trans.Get()) {
            ShrinkAway(*entry);
        }
    }
    m_listShopItemExpireCountDown = std::move(kept);
}

// The object is switched off after the half-second tween, not destroyed. The Ref covers the case
// that something else destroys it before the tween completes.
void ShopCatalogue::ShrinkAway(engine::Transform& t)
{
    engine::Ref<engine::GameObject> object(&t.GetGameObject());
    engine::Tweens::Scale(t, 0.0f, 0.5f).OnComplete([object] {
        if (object) {
            object->SetActive(false);
        }
    });
}

// ----- listeners -----

void ShopCatalogue::RefreshItemId(std::int32_t nID)
{
    // Coins are the only item with a label here; changes to other items are ignored.
    if (nID == ItemConfig::Item_CoinID) {
        SetText(m_CoinLabel.Get(), std::to_string(UserData::m_nCoin()));
    }
}

void ShopCatalogue::OnItemChange(int id) { RefreshItemId(id); }

void ShopCatalogue::OnShopWatchAd() { RefreshWatchAdElement(); }

void ShopCatalogue::RegisterListeners(bool bRegister)
{
    // A repeated call with the same value must not add or remove the listeners twice. Switching
    // off still stops the timer, because BuildList can start it without any listener being on.
    if (bRegister == m_Listening) {
        if (!bRegister) {
            RegisterTimerCountDown(false);
        }
        return;
    }
    m_Listening = bRegister;
    engine::Messenger& messenger = AppMessenger::Instance();
    messenger.AddOrRemoveListener<int>(static_cast<int>(MessageDefines::ItemChange),
                                       engine::Delegate<void(int)>::Of(this, &ShopCatalogue::OnItemChange), bRegister);
    messenger.AddOrRemoveListener<>(static_cast<int>(MessageDefines::ShopWatchAd),
                                    engine::Delegate<void()>::Of(this, &ShopCatalogue::OnShopWatchAd), bRegister);
    // Removal has to name the same object and method as registration, so one delegate serves both
    // branches.
    const NotificationDelegate unlock = NotificationDelegate::Of(this, &ShopCatalogue::OnHonorPassUnlock);
    if (bRegister) {
        NotificationController::Instance().RegisterNotify(NotifyConst::HonorPassUnlockAnimation, unlock);
    } else {
        NotificationController::Instance().RemoveEventListener(NotifyConst::HonorPassUnlockAnimation, unlock);
        // The countdown ends with the listeners, but switching them on does not start it again;
        // only BuildList does.
        RegisterTimerCountDown(false);
    }
    RegisterAdStatus(bRegister);
}

void ShopCatalogue::RegisterAdStatus(bool bAdd)
{
    // Has its own flag, so the panel action is added and removed at most once per change.
    if (bAdd == m_AdStatusOn) {
        return;
    }
    m_AdStatusOn = bAdd;
    UIManager::Instance().AddPanelAction(PageAction::Of(this, &ShopCatalogue::AdStatusChange), bAdd);
}

void ShopCatalogue::AdStatusChange()
{
    const bool ready = AdMediationManager::Instance().IsCanShow();
    // Refreshes the entry only when availability has changed since the button was last set, not on
    // every call.
    if (ready != m_bHaveAd) {
        m_bHaveAd = ready;
        RefreshWatchAdElement();
    }
}

void ShopCatalogue::RefreshWatchAdElement()
{
    if (!ModelManager::m_mapShopItemDict) {
        return;
    }
    for (const auto& [id, pack] : *ModelManager::m_mapShopItemDict) {
        // Only the first watch-ad pack in the table is refreshed; the search ends there even when
        // that pack has no entry.
        if (pack.Type == kWatchAd) {
            if (engine::Transform* entry = Entry(id)) {
                InitWatchAd(*entry, pack);
            }
            return;
        }
    }
}

// Either purchase takes adverts away for both entries, so both are set up again. RemoveAdManager
// must already report the removal by now, or the Init methods would show the buy buttons once
// more.
void ShopCatalogue::RemoveAdSuccess(bool bShowBuySuccessAni)
{
    if (!GameConfig::ShowRemoveAd) {
        return;
    }
    if (const AdClass* second = GetAdElement(2)) {
        if (engine::Transform* t = second->m_Trans.Get()) {
            // Copied before the Init method runs, because that method calls AddAdElement on the
            // map this record lives in.
            const ShopModel pack = second->m_ShopModel;
            InitRemoveAdAndAddCoinItem(*t, pack, bShowBuySuccessAni);
        }
    }
    if (const AdClass* first = GetAdElement(1)) {
        if (engine::Transform* t = first->m_Trans.Get()) {
            const ShopModel pack = first->m_ShopModel;
            InitRemoveAdItem(*t, pack, bShowBuySuccessAni);
        }
    }
}

// ----- buying -----

void ShopCatalogue::InitStarPackRewardTransList(const ShopModel& /*starPack*/, const RewardMap& rewardDict,
                                                std::int32_t /*type*/)
{
    if (CommonHomeGetRewardTip::IsShow()) {
        CommonHomeGetRewardTip::TryClose();
        UserData::bAddCoin(0);
        EnergyController::Instance().AddEnergyVipTime(0, true);
    }
    // The map's entries cannot be assigned one by one; the whole map is moved in.
    RewardMap rewards(rewardDict);
    // Replaces whatever an earlier tap left, so a cancelled purchase's rewards cannot appear with
    // the next one.
    m_CurRewardDict = std::move(rewards);
    CommonHomeGetRewardTip::TryClose();
}

// Splits a purchase into two parts. grantAndMark captures only the pack or nothing, so it can run
// without this list, while present uses the list and is valid only as long as screenExists returns
// true.
void ShopCatalogue::Buy(const ShopModel& shopModel)
{
    std::weak_ptr<bool> alive = m_Alive;
    const auto exists = [alive] {
        const auto shown = alive.lock();
        return shown && *shown;
    };
    PurchaseManager::Order order;
    order.pack = shopModel;
    if (shopModel.Type == kHonorPass) {
        // The premium track is owned at once; its entry leaves through the unlock notification.
        order.grantAndMark = [] { HonorPassManager::Instance().BuyVipSuccess(); };
        order.present = [this] { OnHonorPassPurchase(); };
    } else {
        order.grantAndMark = [shopModel] { PurchaseManager::GrantCataloguePack(shopModel); };
        order.present = [this, shopModel] { OnBuyResult(shopModel); };
    }
    order.screenExists = exists;
    PurchaseManager::Instance().Buy(std::move(order));
}

void ShopCatalogue::OnBuyResult(const ShopModel& shopModel)
{
    // Ad-removal entries stay and change to their "got" mark, and the owner is told through
    // onRemoveAdBought. Other packs leave the list only when they cannot be bought again, so a
    // repeatable coin pack remains.
    if (shopModel.Type == kRemoveAd || shopModel.Type == kRemoveAdAddCoin) {
        RemoveAdSuccess(true);
        if (onRemoveAdBought) {
            onRemoveAdBought();
        }
    } else if (!UserData::bCanBeBought(&shopModel)) {
        // The purchase was counted at the completion; a sold-out pack leaves this list.
        if (engine::Transform* entry = Entry(shopModel.ID)) {
            ShrinkAway(*entry);
        }
    }
    // Empty after a plain ad removal, whose tap cleared the map, so no reward list opens for it.
    if (!m_CurRewardDict.empty()) {
        ShowRewardsLater(m_CurRewardDict, m_CurGoodsName);
    }
}

// The rewards and title are taken by value and moved into the callback, so a tap during the short
// delay may overwrite the members without changing this list. The callback does not capture the
// list itself, only its flag.
void ShopCatalogue::ShowRewardsLater(RewardMap rewards, std::string title)
{
    std::weak_ptr<bool> alive = m_Alive;
    Nimbus::IEnumeratorHelper::Instance().DelayCallback(
        0.02f,
        [alive, rewards = std::move(rewards), title = std::move(title)] {
            if (const auto shown = alive.lock(); shown && *shown) {
                CommomRewardPopTip::ShowRewardPopUIPanel(rewards, title, [] {}, {}, nullptr, true);
            }
        },
        1);
}

// Passes the rewards straight on without storing them in m_CurRewardDict, so an advert's coins do
// not overwrite the rewards of a purchase still under way.
void ShopCatalogue::GetAd2Gold(const RewardMap& rewardDic) { ShowRewardsLater(rewardDic, CoinsTitle()); }

void ShopCatalogue::OnHonorPassPurchase()
{
    // The premium track is owned already and its entry has left through the unlock notification.
    HonorPassPannel::ShowView(false);
}

void ShopCatalogue::OnHonorPassUnlock(const Notification& /*notific*/)
{
    if (engine::Transform* pass = mHonorPassTrans.Get()) {
        engine::Destroy(pass->GetGameObject());
    }
    // Cleared even when the entry was already gone, so a repeated notification or a later tick
    // finds nothing to destroy.
    mHonorPassTrans = nullptr;
}
