/*
 * Runs ReviveManager through whole revive sequences and checks the price and advert offer it
 * answers with next. Tests may first write a pricing table or plant a saved cache. They then
 * report revives and declines, and read the offer back as text such as "HasAd:1,Discount:1.00".
 * The position on the discount ladder is saved through EncryptSet, so restarting on the same data
 * folder shows what survives a process and what a new UTC day clears. A table has to be written
 * before the query or restart that is meant to see it.
 */
#include "shell/level/ReviveManager.h"

#include "LevelFixture.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"

#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// In milliseconds, like the clock value given to Restart, so multiples can be added to a start
// time directly.
constexpr std::int64_t kDay = 86'400'000;

// Each list is a comma-separated string of price factors. The text is pasted in unescaped, so a
// list must hold no quote or backslash. balance is the coin holding from which a 0 step stops
// offering an advert.
std::string Model(const std::string& list1, const std::string& list2, const std::string& list3, int balance = 5000)
{
    return "{\"type\":1,\"discountInfo1\":\"" + list1 + "\",\"discountInfo2\":\"" + list2 + "\",\"discountInfo3\":\"" +
           list3 + "\",\"diamondBalance\":" + std::to_string(balance) + ",\"maxReviveNum\":3,\"unlockStage\":0}";
}

// Both configs of a section get the same model, so results do not depend on which of the two is
// read. Each optional part brings its own leading comma, which keeps the JSON valid for either
// flag.
std::string Table(const std::string& slot, bool withTime = true, bool withExtra = true)
{
    std::string text = "{\"Slot\":{\"reviveConfig\":" + slot + ",\"reviveConfigIAP\":" + slot + "}";
    if (withTime) {
        text += ",\"Time\":{\"reviveConfig\":" + slot + ",\"reviveConfigIAP\":" + slot + "}";
    }
    if (withExtra) {
        text += ",\"Extra\":{\"timeLv\":10,\"timeAd1\":1,\"timeAd2\":2,\"slotLv\":10,\"slotAd1\":1,\"slotAd2\":2}";
    }
    return text + "}";
}

class RevivePricing : public level_test::LevelTest {
protected:
    RevivePricing() { Restart(1'700'000'000'000); }
    ReviveManager& Pricing() { return ReviveManager::Instance(); }
    ReviveInfo Slot() { return Pricing().GetReviveInfo(ReviveType::Slot); }
    /// A new process on the kept data folder and this copy of the resources.
    void Restart(std::int64_t unixMilliseconds)
    {
        services_test::StartAt at;
        at.resources = resources.Path();
        // The saved ladder position lives in this folder; with a fresh one, no test could see it
        // carried over a restart.
        at.data = keptData.Path();
        at.unixMilliseconds = unixMilliseconds;
        Start(at);
        level_test::ResetLevelState();
    }
};

TEST_F(RevivePricing, AFreshDayOffersTheAdvertAtFullPriceThenWalksListOne)
{
    EXPECT_EQ(Slot().ToString(), "HasAd:1,Discount:1.00");
    EXPECT_TRUE(Slot().Enable);
    Pricing().MoneyRevive(ReviveType::Slot);
    EXPECT_EQ(Slot().ToString(), "HasAd:1,Discount:1.00") << "a coin revive during the offer moves nothing";
    Pricing().AdRevive(ReviveType::Slot);
    // Each pass checks the current step and then pays to move on: 0.80, 0.60, then full price,
    // which stays once the list is used up.
    const char* ladder[] = {"HasAd:0,Discount:0.80", "HasAd:0,Discount:0.60", "HasAd:0,Discount:1.00",
                            "HasAd:0,Discount:1.00"};
    for (const char* step : ladder) {
        EXPECT_EQ(Slot().ToString(), step);
        Pricing().MoneyRevive(ReviveType::Slot);
    }
    EXPECT_EQ(Pricing().GetExtraAd(ReviveType::Slot), 1) << "level 1 is at or below slotLv";
}

TEST_F(RevivePricing, AnAdvertOnAZeroEntryMovesOnAndRichPlayersSkipAdvertSteps)
{
    // The advert revive passes the leading 0 and lands on 0.5; the coin revive then moves to the
    // second 0, which is an advert step again.
    WriteResource("Configs/ReviveConfig.json", Table(Model("0,0.5,0,0.7", "0.9", "")));
    Pricing().AdRevive(ReviveType::Slot);
    EXPECT_EQ(Slot().ToString(), "HasAd:0,Discount:0.50") << "the 0 at the position was passed";
    Pricing().MoneyRevive(ReviveType::Slot);
    EXPECT_EQ(Slot().ToString(), "HasAd:1,Discount:1.00") << "a 0 entry offers the advert";

    WriteResource("Configs/ReviveConfig.json", Table(Model("0.8,0,0.6", "0.9", "", 100)));
    // Three days later, so the position saved by the first half no longer counts and the walk
    // starts over.
    Restart(1'700'000'000'000 + 3 * kDay);
    // 500 coins cover the balance of 100 in this table, which turns the 0 step into a plain
    // full-price step.
    UserData::bAddCoin(500);
    Pricing().AdRevive(ReviveType::Slot);
    Pricing().MoneyRevive(ReviveType::Slot);
    EXPECT_EQ(Slot().ToString(), "HasAd:0,Discount:1.00") << "holding the balance: the 0 step offers no advert";
    Pricing().MoneyRevive(ReviveType::Slot);
    EXPECT_EQ(Slot().ToString(), "HasAd:0,Discount:0.60");
    Pricing().MoneyRevive(ReviveType::Slot);
    // Six declines are twice the run that brings in the extra list in the next test, and they come
    // after the last entry of list 1 was paid.
    for (int i = 0; i < 6; ++i) {
        Pricing().CloseRevive(ReviveType::Slot);
    }
    const std::string cache = EncryptSet::GetString(ReviveManager::CacheKey);
    // A plain text search, so it relies on DiscType being written as the first member of the Slot
    // entry.
    EXPECT_NE(cache.find("\"Slot\":{\"DiscType\":1,"), std::string::npos) << "never handed over to list 2: " << cache;
}

TEST_F(RevivePricing, ThreeDeclinesInARowPutTheExtraListInForce)
{
    Pricing().AdRevive(ReviveType::Slot);
    Pricing().CloseRevive(ReviveType::Slot);
    Pricing().CloseRevive(ReviveType::Slot);
    // Two declines, a payment, then two more: the count stands at 2 and not 4, so the third
    // decline after the payment is the one that switches lists.
    Pricing().MoneyRevive(ReviveType::Slot);
    Pricing().CloseRevive(ReviveType::Slot);
    Pricing().CloseRevive(ReviveType::Slot);
    EXPECT_FALSE(Slot().HasAd) << "a payment restarted the count";
    Pricing().CloseRevive(ReviveType::Slot);
    EXPECT_TRUE(Slot().HasAd) << "the extra list's first entry 0 offers the advert";
    Pricing().AdRevive(ReviveType::Slot);
    EXPECT_EQ(Slot().ToString(), "HasAd:0,Discount:0.50");
}

TEST_F(RevivePricing, TheLadderHoldsForTheUtcDayAndStartsAgainOnTheNext)
{
    Pricing().AdRevive(ReviveType::Slot);
    Pricing().MoneyRevive(ReviveType::Slot);
    EXPECT_FLOAT_EQ(Slot().Discount, 0.6f);
    // The start time is 22:13:20 UTC, so one hour later is 23:13:20 on the same day and two hours
    // later is 00:13:20 on the next.
    Restart(1'700'000'000'000 + 3'600'000);
    EXPECT_EQ(Slot().ToString(), "HasAd:0,Discount:0.60") << "later the same UTC day";
    Restart(1'700'000'000'000 + 2 * 3'600'000);
    EXPECT_EQ(Slot().ToString(), "HasAd:1,Discount:1.00") << "past 00:00 UTC";
}

TEST_F(RevivePricing, ABrokenCacheIsReplacedAndAKindOutsideTheTableKeepsItsEntry)
{
    {
        engine::ScopedLogCapture log;
        EncryptSet::SetString(ReviveManager::CacheKey, "{not json");
        EXPECT_EQ(Slot().ToString(), "HasAd:1,Discount:1.00");
        EXPECT_TRUE(log.Contains("ReviveCache does not read", engine::LogLevel::Warning));
        EXPECT_TRUE(ReviveManager::CacheFromJson(EncryptSet::GetString(ReviveManager::CacheKey)).has_value());
    }
    // The values differ from those of a new entry, and the text has the exact member order and
    // spacing of the saved form because it is searched for literally below.
    const std::string time = "\"Time\":{\"DiscType\":2,\"DiscIdx\":1,\"CloseCount\":0,\"DiscExType\":0,"
                             "\"DiscExIdx\":0,\"CloseExCount\":2,\"AdCount\":0}";
    // DateTime is in seconds and names the same instant as the restart below, so the cache belongs
    // to the current day and is kept.
    EncryptSet::SetString(ReviveManager::CacheKey,
                          "{\"DateTime\":1700000000,\"DataMap\":{\"Slot\":{\"AdCount\":1}," + time + "}}");
    WriteResource("Configs/ReviveConfig.json", Table(Model("0.8,0.6", "0.9", ""), false));
    Restart(1'700'000'000'000);
    EXPECT_FALSE(Pricing().GetReviveInfo(ReviveType::Time).Enable) << "no Time model";
    // A revive of the Slot kind makes the manager save again, so the search below looks at
    // rewritten text and not at the planted string.
    Pricing().AdRevive(ReviveType::Slot);
    EXPECT_NE(EncryptSet::GetString(ReviveManager::CacheKey).find(time), std::string::npos);
}

TEST_F(RevivePricing, WithoutATableOrExtraEveryKindIsDisabled)
{
    WriteResource("Configs/ReviveConfig.json", Table(Model("0.8", "", ""), true, false));
    EXPECT_EQ(Pricing().GetExtraAd(ReviveType::Slot), 0);
    resources.Remove("Configs/ReviveConfig.json");
    Restart(1'700'000'000'000 + 5 * kDay);
    const ReviveInfo info = Slot();
    EXPECT_FALSE(info.Enable);
    EXPECT_FALSE(info.HasAd);
    EXPECT_FLOAT_EQ(info.Discount, 1.0f);
    // Five pieces give three factors: spaces around a number are dropped, and the empty pieces and
    // the x together leave a single 0.
    EXPECT_EQ(ReviveData::ParseFactors(" 0.8,,x, 1 ,"), (std::vector<float>{0.8f, 0.0f, 1.0f}));
}

} // namespace
