#pragma once
// The gift chain: boxes taken strictly one after the other, each free or paid, configured remotely
// ("ContinuousGift") and saved whole through CommonDataService ("ContinuousGiftConfig"). A claimed box is
// marked, saved and granted in one commit, so a kill never loses or repeats it.

#include "events/ActivityBase.h"
#include "services/ShopModel.h"
#include "services/UserData.h"

#include "services/content/HotUpdateAssetsAbstractSingleton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ContinuousGift {

/// One box of the chain.
struct ContinuousGiftConfigItem {
    std::int32_t id = 0;
    /// Product id; empty: a free box.
    std::string sku;
    /// Carried, never read.
    std::string AppleItemId;
    bool IsGet = false;
    std::string rewards;
    /// Chest skin number of a box of more than two rewards; empty reads as "1".
    std::string boxImg;
    bool unLock = false;
    std::string price;

    bool IsFree() const { return sku.empty(); }
};

template <class Archive>
void JsonFields(Archive& a, ContinuousGiftConfigItem& r)
{
    a("id", r.id)("sku", r.sku)("AppleItemId", r.AppleItemId)("IsGet", r.IsGet)("rewards", r.rewards)(
        "boxImg", r.boxImg)("unLock", r.unLock)("price", r.price);
}

class ContinuousGiftConfig : public corvane::Modules::ActivityBase {
public:
    std::optional<std::vector<ContinuousGiftConfigItem>> continuousGiftConfigItems;

    bool IsPop() const;
    bool IsGetReward() const;
};

template <class Archive>
void JsonFields(Archive& a, ContinuousGiftConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("continuousGiftConfigItems", r.continuousGiftConfigItems);
}

} // namespace ContinuousGift

class ContinuousGiftManager : public HotUpdateAssetsAbstractSingleton<ContinuousGiftManager> {
public:
    static constexpr const char* SaveName = "ContinuousGiftConfig";

    void OnInit() override;
    void Load();
    void Save();
    /// A configuration text that does not map changes nothing.
    void RefreshConfig(const std::string& json);
    void DataCheck(const ContinuousGift::ContinuousGiftConfig& serverConfig);
    bool IsShowIcon(bool isCheckHotUpdate) const;

    /// The box of that id, or null.
    ContinuousGift::ContinuousGiftConfigItem* FindItem(std::int32_t id);
    /// A paid box as the store sells it.
    static ShopModel PackModel(const ContinuousGift::ContinuousGiftConfigItem& item);
    /// Claims an unclaimed box: marked, saved and granted in one commit; false (nothing) for a box that
    /// is missing or already claimed.
    bool ClaimBox(std::int32_t id);

    ContinuousGift::ContinuousGiftConfig& ContinuousGiftConfig() { return m_Config; }
    const ContinuousGift::ContinuousGiftConfig& ContinuousGiftConfig() const { return m_Config; }

private:
    friend class Kestrel::Tools::Singleton<ContinuousGiftManager>;
    ContinuousGiftManager() = default;

    ContinuousGift::ContinuousGiftConfig m_Config;
};
