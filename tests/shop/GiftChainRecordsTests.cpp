// Both gift chains' records: the gate and merge of a remote configuration (claims follow the box id; a
// new edition waits behind a free box), the icon tests, and a claim that grants once with its mark.
#include "tests/shop/support/OfferEventsFixture.h"

#include "home/EnergyController.h"
#include "services/CommonDataService.h"
#include "services/EncryptSet.h"

#include "engine/json/JsonRecord.h"

#include <gtest/gtest.h>

#include <functional>

namespace gift_chain_records_tests {

using shop_test::OfferEventsTest;

using GiftChainRecordsTest = OfferEventsTest;

/// One chain seen the same way for both managers.
struct ChainView {
    // The two managers use different config types, item lists and save places. Each difference is
    // hidden in a function here, so one test body can run the same steps on both chains.
    const char* name;
    // Writes the record straight into the manager, past the gate and the merge, to set a known
    // starting point. Periods of 0 stand for no stored chain, and the open flag has no effect
    // here.
    std::function<void(std::int64_t periods, int boxes, std::vector<int> claimed, bool open)> store;
    // Sends a record in as JSON text, the way a remote configuration arrives. With open false its
    // level range shuts the player out.
    std::function<void(std::int64_t periods, int boxes, bool reorder, bool open)> refresh;
    std::function<std::vector<std::pair<int, bool>>()> claims;
    std::function<std::int64_t()> periods;
    std::function<std::int64_t()> endTime;
    std::function<bool()> showIcon;
    std::function<std::string()> saved;
};

// The item list is named by a pointer to member because the two configs call it differently; the
// loop body then works for both.
template <class Config, class Items>
void MarkClaimed(Config& config, Items Config::* items, const std::vector<int>& claimed)
{
    for (auto& item : *(config.*items)) {
        // Sets every mark, not just the listed ones, so a box whose id is missing from the list
        // ends up unclaimed whatever it was before.
        item.IsGet = std::find(claimed.begin(), claimed.end(), item.id) != claimed.end();
    }
}

TEST_F(GiftChainRecordsTest, BothChainsMergeBehindTheGateByPeriodsAndKeepClaimsById)
{
    using HConfig = ContinuousGift::ContinuousGiftConfig;
    using VConfig = ContinuousGiftVerticalConfig;
    // Reversing turns ids 1, 2, 3, 4 into 4, 3, 2, 1. A merge that matched boxes by position would
    // then put the claim on the wrong one.
    const auto reorder = [](auto& list) { std::reverse(list.begin(), list.end()); };
    const ChainView views[] = {
        {"chain",
         [&](std::int64_t p, int n, std::vector<int> claimed, bool /*open*/) {
             HConfig c = Chain(p, n);
             MarkClaimed(c, &HConfig::continuousGiftConfigItems, claimed);
             // For periods 0 the chain just built is dropped and a default config stored in its
             // place.
             Gifts().ContinuousGiftConfig() = p == 0 ? HConfig{} : c;
         },
         [&](std::int64_t p, int n, bool re, bool open) {
             HConfig c = Chain(p, n);
             // An end time that no stored record has, so the test can tell whether the refresh
             // brought its own end in.
             c.endTime = kNow + 999;
             if (re) {
                 reorder(*c.continuousGiftConfigItems);
             }
             if (!open) {
                 // A range the test's player is outside of, which is what closes the gate for this
                 // record.
                 c.openLevel = "100-200";
             }
             Gifts().RefreshConfig(engine::ToJsonText(c));
         },
         [&] {
             std::vector<std::pair<int, bool>> out;
             // Keeps the stored order, so front and back of the result also show how the merge
             // arranged the boxes.
             for (const auto& i : *Gifts().ContinuousGiftConfig().continuousGiftConfigItems) {
                 out.emplace_back(i.id, i.IsGet);
             }
             return out;
         },
         [&] { return Gifts().ContinuousGiftConfig().periods; }, [&] { return Gifts().ContinuousGiftConfig().endTime; },
         [&] { return Gifts().IsShowIcon(false); },
         [&] { return CommonDataService::Instance().GetValue<std::string>(ContinuousGiftManager::SaveName, ""); }},
        {"vertical chain",
         [&](std::int64_t p, int n, std::vector<int> claimed, bool /*open*/) {
             // Takes the same steps as the view above. What differs is the item list's member, the
             // icon test, which sits on the config here, and the save, which is read from
             // EncryptSet.
             VConfig c = VerticalChain(p, n);
             MarkClaimed(c, &VConfig::continuousGiftConfigVerticalItems, claimed);
             Vertical().ContinuousGiftVerticalConfig() = p == 0 ? VConfig{} : c;
         },
         [&](std::int64_t p, int n, bool re, bool open) {
             VConfig c = VerticalChain(p, n);
             c.endTime = kNow + 999;
             if (re) {
                 reorder(*c.continuousGiftConfigVerticalItems);
             }
             if (!open) {
                 c.openLevel = "100-200";
             }
             Vertical().RefreshConfig(engine::ToJsonText(c));
         },
         [&] {
             std::vector<std::pair<int, bool>> out;
             for (const auto& i : *Vertical().ContinuousGiftVerticalConfig().continuousGiftConfigVerticalItems) {
                 out.emplace_back(i.id, i.IsGet);
             }
             return out;
         },
         [&] { return Vertical().ContinuousGiftVerticalConfig().periods; },
         [&] { return Vertical().ContinuousGiftVerticalConfig().endTime; },
         [&] { return Vertical().ContinuousGiftVerticalConfig().IsShowIcon(); },
         [&] { return EncryptSet::GetString(ContinuousGiftVerticalManager::SaveKey, ""); }},
    };
    // Every step first stores its own starting record, except the last refresh, which needs the
    // empty state the ignored one left behind.
    for (const ChainView& v : views) {
        // Same edition, boxes reordered and one added: each claim follows its id.
        v.store(4, 3, {1}, true);
        v.refresh(4, 4, true, true);
        const auto claims = v.claims();
        ASSERT_EQ(claims.size(), 4u) << v.name;
        // Stored were boxes 1, 2, 3 with 1 claimed, and 4, 3, 2, 1 came in. Box 4 is new and leads
        // unclaimed; box 1 moved to the back and took its claim along.
        EXPECT_EQ(claims.front(), (std::pair<int, bool>{4, false})) << v.name;
        EXPECT_EQ(claims.back(), (std::pair<int, bool>{1, true})) << v.name;
        // Only the claims come from the stored record; the end time is the incoming one.
        EXPECT_EQ(v.endTime(), kNow + 999) << v.name;
        EXPECT_NE(v.saved().find("\"periods\":4"), std::string::npos) << v.name << ": saved";

        // A new edition while the next box is free: the old chain ends now and keeps its icon.
        v.store(4, 3, {}, true);
        // Box 1 is next and free, so edition 5 has to wait: the periods stay at 4 although a
        // higher number came in, and the end time drops to the present.
        v.refresh(5, 3, false, true);
        EXPECT_EQ(v.periods(), 4) << v.name;
        EXPECT_EQ(v.endTime(), kNow) << v.name;
        EXPECT_TRUE(v.showIcon()) << v.name << ": the free box still waits";
        // ... and the refresh after the free box was claimed brings it in.
        v.store(4, 3, {1, 3}, true); // next unclaimed is box 2, paid
        // The same refresh as before. Only the claims differ, so they alone decide that the
        // edition is now replaced.
        v.refresh(5, 3, false, true);
        EXPECT_EQ(v.periods(), 5) << v.name;
        // Boxes 1 and 3 were claimed in edition 4 and have the same ids in edition 5, yet no claim
        // may carry over between editions.
        for (const auto& [id, got] : v.claims()) {
            EXPECT_FALSE(got) << v.name << " box " << id << ": a fresh set of claims";
        }

        // An older edition keeps the stored one; a server record outside its level range is ignored.
        v.store(6, 3, {1}, true);
        v.refresh(5, 3, false, true);
        EXPECT_EQ(v.periods(), 6) << v.name;
        v.store(0, 0, {}, true);
        v.refresh(7, 3, false, false);
        EXPECT_EQ(v.periods(), 0) << v.name << ": ignored";
        // The same edition as in the ignored refresh, now with an open level range, which shows
        // that the range alone had kept it out.
        v.refresh(7, 3, false, true);
        EXPECT_EQ(v.periods(), 7) << v.name << ": none stored, taken";
    }
}

TEST_F(GiftChainRecordsTest, TheIconFollowsTheNextBoxAndAClaimGrantsOnceWithItsMark)
{
    ContinuousGift::ContinuousGiftConfig chain = Chain(1, 3);
    Gifts().ContinuousGiftConfig() = chain;
    EXPECT_TRUE(Gifts().ContinuousGiftConfig().IsPop());
    EXPECT_TRUE(Gifts().ContinuousGiftConfig().IsGetReward());
    // One second past the end: offering the chain by pop-up stops, while a free box that is next
    // can still be collected.
    Gifts().ContinuousGiftConfig().endTime = kNow - 1;
    EXPECT_FALSE(Gifts().ContinuousGiftConfig().IsPop()) << "ended";
    EXPECT_TRUE(Gifts().IsShowIcon(false)) << "the free box keeps the icon";
    EXPECT_FALSE(Gifts().IsShowIcon(true)) << "the package is not ready";

    // The balance is taken once before three claims: the first is good, the second repeats it and
    // the third names no box. A total gain of 10 shows that the refused ones granted nothing.
    const std::int32_t coins = UserData::m_nCoin();
    EXPECT_TRUE(Gifts().ClaimBox(1));
    EXPECT_FALSE(Gifts().ClaimBox(1)) << "once";
    EXPECT_FALSE(Gifts().ClaimBox(99));
    EXPECT_EQ(UserData::m_nCoin(), coins + 10);
    EXPECT_FALSE(Gifts().IsShowIcon(false)) << "ended, and the next box is paid";
    // Reads the saved record back, so the mark checked next has to come from storage.
    Gifts().Load();
    EXPECT_TRUE(Gifts().FindItem(1)->IsGet) << "saved with the grant";

    // Unlimited lives in a box run from the claim.
    ContinuousGiftVerticalConfig vertical = VerticalChain(1, 1);
    (*vertical.continuousGiftConfigVerticalItems)[0].rewards = "99993,3600;99991,5";
    Vertical().ContinuousGiftVerticalConfig() = vertical;
    // Both reads use the same default of 0, so the comparison also holds if the key was never
    // written.
    const std::int32_t cached = EncryptSet::GetInt("CacheEnergyNum", 0);
    EXPECT_TRUE(Vertical().ClaimBox(1));
    EXPECT_EQ(EncryptSet::GetInt("CacheEnergyNum", 0), cached) << "not left for the home screen";
    // The claim itself starts the unlimited time, so it has to be running without any visit to the
    // home screen.
    EXPECT_TRUE(EnergyController::Instance().bIsEnergyViping());
    // The chain has a single box, so after its claim there is no next box for the icon to stand
    // for.
    EXPECT_FALSE(Vertical().ContinuousGiftVerticalConfig().IsShowIcon()) << "every box claimed";

    // A chain without boxes has no next box, and both questions have to answer no instead of
    // reaching for a first entry.
    ContinuousGiftVerticalConfig empty = VerticalChain(1, 0);
    EXPECT_FALSE(empty.IsPop());
    EXPECT_FALSE(empty.IsGetReward());
}

} // namespace gift_chain_records_tests
