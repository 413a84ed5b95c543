#pragma once
// The vertical gift chain: a second chain with its own configuration ("ContinuousGiftVertical") and save
// key ("ContinuousGiftConfigVertical"), shown three boxes at a time. It merges as the gift chain does,
// without log lines and without an asset package.

#include "events/ActivityBase.h"
#include "services/ShopModel.h"

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One box of the vertical chain.
struct ContinuousGiftConfigVerticalItem {
    std::int32_t id = 0;
    std::string sku;
    /// Carried, never read.
    std::int32_t type = 0;
    std::string price;
    bool IsGet = false;
    std::string rewards;
    /// "Box_1".."Box_4" or empty.
    std::string boxImg;
    /// "bg_1".."bg_3" or empty.
    std::string bg;
    bool unLock = false;

    bool IsFree() const { return sku.empty(); }
};

template <class Archive>
void JsonFields(Archive& a, ContinuousGiftConfigVerticalItem& r)
{
    a("id", r.id)("sku", r.sku)("type", r.type)("price", r.price)("IsGet", r.IsGet)("rewards", r.rewards)(
        "boxImg", r.boxImg)("bg", r.bg)("unLock", r.unLock);
}

class ContinuousGiftVerticalConfig : public corvane::Modules::ActivityBase {
public:
    std::optional<std::vector<ContinuousGiftConfigVerticalItem>> continuousGiftConfigVerticalItems;

    bool IsPop() const;
    bool IsGetReward() const;
    bool IsShowIcon() const { return IsPop() || IsGetReward(); }
};

template <class Archive>
void JsonFields(Archive& a, ContinuousGiftVerticalConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("continuousGiftConfigVerticalItems", r.continuousGiftConfigVerticalItems);
}

class ContinuousGiftVerticalManager : public Kestrel::Tools::Singleton<ContinuousGiftVerticalManager> {
public:
    static constexpr const char* SaveKey = "ContinuousGiftConfigVertical";
    static constexpr const char* BadSaveKey = "ContinuousGiftConfigVertical_bad";

    /// Loads the record; a box paid for in a run killed before its claim is claimed at the store's answer.
    void OnInit() override;
    void Load();
    void Save();
    /// A configuration text that does not map changes nothing.
    void RefreshConfig(const std::string& json);
    void DataCheck(const ::ContinuousGiftVerticalConfig& serverConfig);

    ContinuousGiftConfigVerticalItem* FindItem(std::int32_t id);
    static ShopModel PackModel(const ContinuousGiftConfigVerticalItem& item);
    /// Claims an unclaimed box: marked, saved and granted in one commit; false (nothing) otherwise.
    bool ClaimBox(std::int32_t id);

    ::ContinuousGiftVerticalConfig& ContinuousGiftVerticalConfig() { return m_Config; }
    const ::ContinuousGiftVerticalConfig& ContinuousGiftVerticalConfig() const { return m_Config; }

private:
    friend class Kestrel::Tools::Singleton<ContinuousGiftVerticalManager>;
    ContinuousGiftVerticalManager() = default;

    ::ContinuousGiftVerticalConfig m_Config;
};
