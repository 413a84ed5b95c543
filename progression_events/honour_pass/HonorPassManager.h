#pragma once
// The honour pass (season pass). Wins earn pass points; the pass panel turns pending points into pass
// levels; each level offers a free and a premium award. The season comes as the remote entry
// "HonorPass" and is merged into the stored one by its number (periods); the player's progress lives in
// the same record, saved whole under "Module_HonorPassConfig". The pass opens by itself once per
// season through the home dialog queue ("HonorPassTip").
//
// Claims grant, mark and save in one store commit, so a game killed at any point keeps both the items
// and the mark, or neither.

#include "progression_events/honour_pass/HonorPassConfig.h"

#include "engine/json/Json.h"
#include "foundation/tools/Singleton.h"
#include "foundation/tools/StringTools.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class DialogInfo;
struct ShopModel;

/// The honour pass's manager.
class HonorPassManager : public Kestrel::Tools::Singleton<HonorPassManager> {
public:
    static constexpr const char* SaveKey = "Module_HonorPassConfig";
    /// A stored record that did not read is kept here.
    static constexpr const char* BadSaveKey = "Module_HonorPassConfig_bad";
    static constexpr const char* TipKey = "HonorPassTip";

    using RewardMap = FlatTextMap<std::int32_t, std::int32_t>;

    /// Load, then the dialog queue's listener.
    void OnInit() override;
    /// The stored record; a new one without a season when nothing reads.
    void Load();
    void Save() const;
    /// Listens to the home dialog queue's CheckDialog (once, however often asked).
    void RegisterEvents();
    /// A configuration text: mapped and merged; a text that does not map changes nothing.
    void RefreshConfig(const std::string& json);
    void RefreshConfig(const engine::Json& json);
    /// Merges a server season into the live record, then saves.
    void DataCheck(const HonorPassConfig& server);
    void RemoveTipFlag();
    void AddExp(std::int32_t value) { honorPassConfig()->AddExp(value); }

    /// The level run's win hook: WinScore points while the season is open.
    static void GameWin(std::int32_t level);
    /// The points of the latest win (1 unless the level is hard).
    static std::int32_t WinScore() { return s_WinScore; }
    static void ResetStatics() { s_WinScore = 0; }

    /// The premium track is owned in a season that is open now.
    static bool IsVip();
    /// The premium track becomes owned; level 0's premium award counts as claimed.
    void BuyVipSuccess();
    /// The premium track's store pack: the shop table's pass entry (Type 6), its product the season's
    /// sku (the entry's own product when sku is empty); none without the entry.
    std::optional<ShopModel> PremiumPack() const;
    /// The price text of the premium track: "US$ " and the pass entry's price, "$9.99" without one.
    std::string PremiumPriceText() const;
    /// Buys the premium track through the store: the completion owns it (BuyVipSuccess) in the store's
    /// grant step, then onBought runs while screenExists says so. False, and nothing asked, while the
    /// track is owned, without a pack or while another purchase waits.
    bool BuyPremium(std::function<void()> onBought, std::function<bool()> screenExists = {});
    /// The home dialog queue offers its entries; the pass opens itself once per season.
    void OnCheckDialog(DialogInfo* info);

    void SetTempProgress(float value) { mTempProgress = value; }
    float GetTempProgress() const { return mTempProgress; }

    /// The live record; never null.
    HonorPassConfig* honorPassConfig() { return &m_Config; }
    const HonorPassConfig* honorPassConfig() const { return &m_Config; }
    /// Replaces the live record and saves it (tools and tests).
    void SetConfig(const HonorPassConfig& config);

    // ----- claims (each grants, marks and saves in one commit) -----

    /// Claims award type (0 free, 1 premium) of the level at index: marks it claimed, grants its items,
    /// reports "PassRewardGet" "{type}_{level}" and saves. False (nothing granted) for a missing award,
    /// one already claimed, or a premium award while the premium track is not owned.
    bool ClaimAward(std::int32_t levelIndex, std::int32_t type, bool messenger = true);
    /// What the end-of-season panel lists: the unclaimed free awards without advert and, once the
    /// premium track is owned, the unclaimed premium awards, of the levels reached.
    void GetEndTotals(RewardMap& freeTotal, RewardMap& payTotal) const;
    /// The end-of-season claim: every award of the season marked claimed and the totals granted, in one
    /// commit. Returns what was granted (free totals first).
    RewardMap ClaimAllEnd();

private:
    friend class Kestrel::Tools::Singleton<HonorPassManager>;
    HonorPassManager() = default;

    HonorPassConfig m_Config;
    float mTempProgress = 0.0f;
    static inline std::int32_t s_WinScore = 0;
};
