#pragma once
// The limited-time pack: one remotely configured pack that grants two reward lists, on sale inside its
// window and level range to everybody, to payers or to players who never paid, bought at most once an
// edition ("periods"). The manager keeps the stored configuration (saved whole under "LimitedTimePack"
// after every change) and sells the pack for both screens that offer it (its dialog and the lose
// panel's page): the grant and the bought mark are one step at the store's completion.

#include "events/ActivityBase.h"
#include "services/ShopModel.h"
#include "services/UserData.h"

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

/// The limited-time pack's configuration (JSON keys are the field names).
class LimitedTimePackConfig : public corvane::Modules::ActivityBase {
public:
    std::string productId;
    /// The price text of the configuration, shown on the buy buttons.
    std::string productPrice;
    /// The main rewards: "id,count" entries joined by ";".
    std::string bigRewards;
    /// The further rewards, same layout.
    std::string smallRewards;
    /// Who is offered the pack: 1 everybody, 2 payers, 3 players who never paid; anything else nobody.
    std::int32_t userType = 0;
    /// Bought in this edition.
    bool isBuy = false;

    /// Open now, not bought, and offered to this player.
    bool IsShowIcon() const;
};

template <class Archive>
void JsonFields(Archive& a, LimitedTimePackConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("productId", r.productId)("productPrice", r.productPrice)("bigRewards", r.bigRewards)(
        "smallRewards", r.smallRewards)("userType", r.userType)("isBuy", r.isBuy);
}

class LimitedTimePackManager : public Kestrel::Tools::Singleton<LimitedTimePackManager> {
public:
    static constexpr const char* SaveKey = "LimitedTimePack";
    /// Where an unreadable save is kept aside.
    static constexpr const char* BadSaveKey = "LimitedTimePack_bad";
    /// The reward list's title and the pack's name.
    static constexpr const char* kTitle = "ONE-TIME OFFER";
    /// The buy label of a configuration without a price.
    static constexpr const char* kDefaultPrice = "$9.99";

    /// Loads the stored configuration and tells the store how to finish a purchase of an earlier run.
    void OnInit() override;
    void Load();
    void Save() const;
    /// A remote configuration: read, merged by edition, saved. A text that does not read changes nothing.
    void RefreshConfig(const std::string& json);
    /// Merges a server copy into the stored configuration, then saves.
    void DataCheck(const LimitedTimePackConfig& serverConfig);

    const LimitedTimePackConfig& Config() const { return mConfig; }
    LimitedTimePackConfig& Config() { return mConfig; }

    /// Both reward lists in one map (a repeated id summed, first-listed order); none when one does not read.
    static std::optional<ItemCountMap> Rewards(const LimitedTimePackConfig& config);
    /// The buy buttons' label: the configured price, or the default one when none is configured.
    static std::string PriceLabel(const LimitedTimePackConfig& config);
    /// The pack as the store sells it.
    static ShopModel Pack(const LimitedTimePackConfig& config);

    /// Buys the stored pack through the store: at the completion the rewards are granted and the pack
    /// marked bought, then onBought(rewards) runs while screenExists answers true. False (nothing asked)
    /// when the pack is not on offer, its rewards do not read, or another purchase is pending.
    bool Buy(std::function<void(const ItemCountMap&)> onBought, std::function<bool()> screenExists);

private:
    friend class Kestrel::Tools::Singleton<LimitedTimePackManager>;
    LimitedTimePackManager() = default;

    /// The store completed a purchase of the edition's product: grant and mark, once.
    void GrantAndMark(std::int64_t periods, const ItemCountMap& rewards);

    LimitedTimePackConfig mConfig;
};
