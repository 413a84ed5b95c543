#pragma once
// The pick-one offer: several packs side by side and one option that buys them all; one purchase an
// edition ("periods"), after which the offer is over until a newer edition arrives. The manager keeps
// the record (saved whole under "PickOneConfig") and sells its options for the view: the grant and the
// bought mark are one step at the store's completion, whatever the view does meanwhile.

#include "events/ActivityBase.h"
#include "services/ShopModel.h"
#include "services/UserData.h"

#include "foundation/tools/Singleton.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// One pack of the offer.
struct PickOnePack {
    std::string shopId;
    /// "id,count" entries joined by ";".
    std::string awards;
    /// The price as shown ("$1.99").
    std::string price;
};

template <class Archive>
void JsonFields(Archive& a, PickOnePack& r)
{
    a("shopId", r.shopId)("awards", r.awards)("price", r.price);
}

/// The offer's configuration.
class PickOneConfig : public corvane::Modules::ActivityBase {
public:
    /// The buy-all option: its product and price; its own awards are not used.
    PickOnePack allPack;
    /// The packs in display order.
    std::vector<PickOnePack> packs;
    /// One of the options was bought in this edition.
    bool isBuy = false;

    /// Open now and nothing bought.
    bool IsShowIcon() const { return IsOpen(0) && !isBuy; }
};

template <class Archive>
void JsonFields(Archive& a, PickOneConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("allPack", r.allPack)("packs", r.packs)("isBuy", r.isBuy);
}

class PickOneManager : public Kestrel::Tools::Singleton<PickOneManager> {
public:
    static constexpr const char* SaveKey = "PickOneConfig";
    static constexpr const char* BadSaveKey = "PickOneConfig_bad";
    /// The reward list's title.
    static constexpr const char* kTitle = "Pick One";
    /// Which option: a pack's index, or every pack at once.
    static constexpr int kAllPacks = -1;

    /// Loads the record and tells the store how to finish a purchase of an earlier run.
    void OnInit() override;
    void Load();
    void Save() const;
    /// A remote configuration: read, merged by edition, saved. A text that does not read changes nothing.
    void RefreshConfig(const std::string& json);
    void DataCheck(const ::PickOneConfig& serverConfig);

    const ::PickOneConfig& PickOneConfig() const { return m_Config; }
    ::PickOneConfig& PickOneConfig() { return m_Config; }

    /// The option's pack (kAllPacks: the buy-all one); null when there is none.
    const PickOnePack* Option(int option) const;
    /// What the option grants: its pack's awards, or for the buy-all option every pack's summed; none
    /// when there is no such option or a reward text does not read.
    std::optional<ItemCountMap> Rewards(int option) const;
    /// Buys an option through the store: at the completion its rewards are granted and the offer marked
    /// bought, then onBought(rewards) runs while screenExists answers true. False (nothing asked) when
    /// the offer is over, the option has no product or rewards, or another purchase is pending.
    bool Buy(int option, std::function<void(const ItemCountMap&)> onBought, std::function<bool()> screenExists);

private:
    friend class Kestrel::Tools::Singleton<PickOneManager>;
    PickOneManager() = default;

    static ShopModel Pack(const PickOnePack& pack);
    void GrantAndMark(std::int64_t periods, const ItemCountMap& rewards);

    ::PickOneConfig m_Config;
};
