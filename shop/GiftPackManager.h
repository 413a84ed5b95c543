#pragma once
// The gift pack: one bundle sold once per edition, configured remotely ("GiftPack"). The save record
// "GiftPack" holds the stored configuration and whether this edition's bundle is bought. A configuration
// always replaces the stored one; only a larger activityId starts a new edition (bought again false).

#include "events/ActivityBase.h"
#include "services/ShopModel.h"
#include "services/UserData.h"

#include "services/content/HotUpdateAssetsAbstractSingleton.h"

#include <string>

/// The gift pack's configuration.
class GiftPackConfig : public corvane::Modules::ActivityBase {
public:
    std::string GoogleItemId;
    /// Carried, never read.
    std::string AppleItemId;
    /// "id,count;..."; the first entry is the headline item.
    std::string rewards;
    std::string price;

    const std::string& ProductId() const { return GoogleItemId; }
};

template <class Archive>
void JsonFields(Archive& a, GiftPackConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("GoogleItemId", r.GoogleItemId)("AppleItemId", r.AppleItemId)("rewards", r.rewards)("price", r.price);
}

/// The save record.
struct GiftPackData {
    /// This edition's bundle is bought.
    bool IsDone = false;
    GiftPackConfig giftPackConfig;
};

template <class Archive>
void JsonFields(Archive& a, GiftPackData& r)
{
    a("IsDone", r.IsDone)("GiftPackConfig", r.giftPackConfig);
}

class GiftPackManager : public HotUpdateAssetsAbstractSingleton<GiftPackManager> {
public:
    static constexpr const char* SaveKey = "GiftPack";
    static constexpr const char* BadSaveKey = "GiftPack_bad";

    /// Package start-up, Load, then the package check while the icon would show.
    void OnInit() override;
    void Load();
    void Save();
    /// A configuration text that does not map changes nothing.
    void RefreshConfig(const std::string& json);
    void DataCheck(const ::GiftPackConfig& server);
    bool IsShowIcon(bool isCheckHotUpdate) const;
    void PurchaseDone();
    /// The contents in text order; counts of a repeated id add up.
    ItemCountMap GetPurchaseAwards() const;

    /// The bundle as the store sells it.
    ShopModel PackModel() const;
    /// The bought bundle's grant and its bought mark, in one commit; the contents granted.
    ItemCountMap GrantPurchase();

    ::GiftPackData& GiftPackData() { return _giftPackData; }
    const ::GiftPackConfig& GiftPackConfig() const { return _giftPackData.giftPackConfig; }

private:
    friend class Kestrel::Tools::Singleton<GiftPackManager>;
    GiftPackManager() = default;

    ::GiftPackData _giftPackData;
};
