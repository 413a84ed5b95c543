// The card collection's core: card codes, the save record and its doubled keys, the first-play step,
// the merge of a received configuration by period, the icon test, the themes of the packaged file (and
// what is cut from a file larger than the record's room), recording drawn cards (stars, new marks, the completion queue), seeing a theme, and the bag entry
// point's fallbacks that keep the bag.
#include "tests/progression_events/support/CardsFixture.h"

#include "tests/services/support/ServicesFixture.h"

#include "engine/assets/AssetPackages.h"
#include "engine/assets/Packaging.h"
#include "engine/json/Json.h"
#include "engine/log/ScopedLogCapture.h"
#include "progression_events/card_collection/CardBagDraw.h"
#include "server/config/RemoteConfigFolder.h"
#include "services/CommonDataService.h"
#include "services/EncryptSet.h"
#include "services/content/HotUpdateAssetsManager.h"
#include "services/content/OfflineAssetsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using cards_test::CardsTest;
using CardsCollect::CardsCollectConfig;

/// The saved text of the record as JSON.
engine::Json SavedJson() { return CommonDataService::Instance().GetData<engine::Json>(CardCollectManager::SaveKey); }

// A code is theme times 100, plus index times 10, plus 1 for a new card: theme 12, index 3, new
// gives 1200 + 30 + 1 = 1231. The index has a single digit to itself, which is enough for the nine
// cards of a theme, while the theme may take two digits.
TEST(CardCode, EncodesAndDecodesThemeIndexAndNewFlag)
{
    struct Case {
        std::int32_t theme, index;
        bool isNew;
        std::int32_t code;
    };
    const Case cases[] = {{12, 3, true, 1231}, {1, 0, false, 100}, {3, 8, true, 381}, {15, 8, false, 1580}};
    for (const Case& c : cases) {
        EXPECT_EQ(CardsCollect::CardCode(c.theme, c.index, c.isNew), c.code);
        EXPECT_EQ(CardsCollect::CodeTheme(c.code), c.theme) << c.code;
        EXPECT_EQ(CardsCollect::CodeIndex(c.code), c.index) << c.code;
        EXPECT_EQ(CardsCollect::CodeIsNew(c.code), c.isNew) << c.code;
    }
}

using CardsRecordTest = CardsTest;

// The record is written with each of its two parts under two keys that differ only in the case of
// the first letter. Both copies must stay equal, because loading accepts either spelling.
TEST_F(CardsRecordTest, ANewRecordSavesBothSpellingsWithFifteenThemesOfNineFalse)
{
    Cards().Load();
    Cards().Save();
    const engine::Json saved = SavedJson();
    for (const char* key :
         {"CardsCollectConfig", "cardsCollectConfig", "PlayerDataCardsCollect", "playerDataCardsCollect"}) {
        ASSERT_TRUE(saved.contains(key)) << key;
    }
    EXPECT_EQ(saved["CardsCollectConfig"], saved["cardsCollectConfig"]);
    EXPECT_EQ(saved["PlayerDataCardsCollect"], saved["playerDataCardsCollect"]);
    const engine::Json& player = saved["playerDataCardsCollect"];
    for (const char* map : {"cardCollectDic", "cardCollectCacheDic"}) {
        ASSERT_EQ(player[map].size(), 15u) << map;
        // Themes are numbered from 1 and stored under their number as text, so the keys run from
        // "1" to "15".
        for (int theme = 1; theme <= 15; ++theme) {
            EXPECT_EQ(player[map][std::to_string(theme)], engine::Json(std::vector<bool>(9, false))) << map << theme;
        }
    }
    EXPECT_EQ(player["haveEnterActivity"], false);
    EXPECT_EQ(player["starCount"], 0);
    EXPECT_TRUE(player["waitCompleteThemeList"].empty());
    const engine::Json& config = saved["cardsCollectConfig"];
    EXPECT_EQ(config["hotUpdateAssetVersion"], "1");
    // Lists that no configuration has set read as null, which keeps an absent list distinct from
    // an empty one.
    for (const char* absent :
         {"starRewards", "themeRewards", "completeRewards", "cardAmountCritical", "prob2", "probSuper"}) {
        EXPECT_TRUE(config[absent].is_null()) << absent;
    }
}

// When the two spellings disagree, the one starting with a small letter wins; the other is used
// only when that one is absent. The differing numbers in the first case show which copy was read.
TEST_F(CardsRecordTest, ReadingTakesTheFieldKeyElseTheProperty)
{
    struct Case {
        const char* name;
        const char* text;
        std::int64_t periods;
        std::int32_t stars;
    };
    const Case cases[] = {
        {"both: the field key wins",
         R"({"CardsCollectConfig":{"periods":4},"cardsCollectConfig":{"periods":5},)"
         R"("PlayerDataCardsCollect":{"starCount":1},"playerDataCardsCollect":{"starCount":2}})",
         5, 2},
        {"only the property spelling",
         R"({"CardsCollectConfig":{"periods":4},"PlayerDataCardsCollect":{"starCount":7}})", 4, 7},
        {"only the field spelling", R"({"cardsCollectConfig":{"periods":6},"playerDataCardsCollect":{"starCount":3}})",
         6, 3},
    };
    for (const Case& c : cases) {
        // The text goes straight into the data service, past Save, because Save writes both
        // spellings and could not produce these records.
        CommonDataService::Instance().SetData(CardCollectManager::SaveKey, engine::ParseJson(c.text).value);
        Cards().Load();
        EXPECT_EQ(Cards().Config().periods, c.periods) << c.name;
        EXPECT_EQ(Cards().PlayerData().starCount, c.stars) << c.name;
        EXPECT_EQ(Cards().PlayerData().cardCollectDic.size(), 15u) << c.name << ": a missing map is a new one";
    }
}

TEST_F(CardsRecordTest, TheFirstLoadTakesTheBagsOffThePreLevelSelectionOnce)
{
    // 10011 is not a bag and must stay in the selection; the three bag ids must go.
    UserData::CacheSelectItemIds = {10011, 500001, 500003, 500005};
    SetItem(500001, 2);
    Cards().Load();
    EXPECT_EQ(UserData::CacheSelectItemIds, (std::vector<std::int32_t>{10011}));
    EXPECT_EQ(UserData::GetItemNum(500001), 2) << "counts untouched";
    // The default passed here is 1, so reading 0 proves that the first load stored the key. That
    // stored value is what keeps later loads from repeating the step.
    EXPECT_EQ(EncryptSet::GetInt(CardCollectManager::FirstPlayKey, 1), 0);

    // A bag selected after the first load is the player's own choice, so the second load has to
    // leave it there.
    UserData::CacheSelectItemIds.push_back(500002);
    Cards().Load();
    EXPECT_EQ(UserData::CacheSelectItemIds, (std::vector<std::int32_t>{10011, 500002})) << "only on the first load";
}

using CardsMergeTest = CardsTest;

// The period number decides the merge: an equal one replaces the configuration, a higher one also
// resets the player record, a lower one is ignored. With nothing stored, a running period is taken
// without a reset, even though 2 is higher than 0.
TEST_F(CardsMergeTest, AReceivedConfigurationMergesByPeriod)
{
    struct Case {
        const char* name;
        std::int64_t stored; // 0: none stored
        std::int64_t server;
        bool serverOpen;
        std::int64_t storedAfter;
        bool progressKept;
        bool takesServerTimes;
    };
    const Case cases[] = {
        {"equal: configuration replaced, progress kept", 3, 3, true, 3, true, true},
        {"newer: a new player record", 3, 4, true, 4, false, true},
        {"older: nothing", 4, 3, true, 4, true, false},
        {"none stored, open now: taken", 0, 2, true, 2, true, true},
        {"none stored, not yet begun: nothing", 0, 2, false, 0, true, false},
    };
    for (const Case& c : cases) {
        Cards().Load();
        CardsCollectConfig stored = RunningConfig(c.stored);
        // This end time differs from the one in the received configuration, so comparing end times
        // afterwards tells which of the two is in force.
        stored.endTime = kNow + 100;
        // An empty configuration has period 0, which is how the manager sees that none is stored.
        if (c.stored == 0) {
            stored = {};
        }
        Store(stored);
        Own({{1, 0}, {2, 4}});
        // Every part of the record gets a value that a fresh record would not have, so a reset
        // shows in each of them.
        Cards().PlayerData().starCount = 12;
        Cards().PlayerData().haveEnterActivity = true;
        Cards().PlayerData().waitCompleteThemeList = {2};

        CardsCollectConfig server = RunningConfig(c.server);
        // The stored configuration has no thresholds, so their presence after the merge is a
        // second sign that the received one was taken.
        server.cardAmountCritical = std::vector<std::int32_t>{0, 9};
        if (!c.serverOpen) {
            // Moving the start an hour ahead makes the received period one that has not begun.
            // With nothing stored, that keeps it from being taken.
            server.startTime = kNow + 3600;
        }
        Cards().RefreshConfig(engine::ToJsonText(server));

        EXPECT_EQ(Cards().Config().periods, c.storedAfter) << c.name;
        EXPECT_EQ(Cards().Config().endTime == server.endTime, c.takesServerTimes) << c.name;
        EXPECT_EQ(Cards().Config().cardAmountCritical.has_value(), c.takesServerTimes) << c.name;
        const CardsCollect::PlayerDataCardsCollect& player = Cards().PlayerData();
        EXPECT_EQ(player.starCount, c.progressKept ? 12 : 0) << c.name;
        EXPECT_EQ(Cards().ThemeCardIsCollected(2, 4), c.progressKept) << c.name;
        EXPECT_EQ(player.haveEnterActivity, c.progressKept) << c.name << ": the dot comes back with a new period";
        EXPECT_EQ(player.waitCompleteThemeList.size(), c.progressKept ? 1u : 0u) << c.name;

        // Saved: a new run reads what the merge left.
        const std::int64_t periods = Cards().Config().periods;
        // Loading replaces what is in memory with the saved record, so a merge that was not saved
        // would show here as the old period or the old stars.
        Cards().Load();
        EXPECT_EQ(Cards().Config().periods, periods) << c.name;
        EXPECT_EQ(Cards().PlayerData().starCount, c.progressKept ? 12 : 0) << c.name;
    }
}

// The three texts fail in different ways: broken JSON, a period of the wrong type, and an array
// where an object is expected. In each case the whole text is dropped, and neither the
// configuration nor the player's progress is touched.
TEST_F(CardsMergeTest, ATextThatDoesNotMapChangesNothing)
{
    Store(RunningConfig(3));
    Cards().PlayerData().starCount = 5;
    engine::ScopedLogCapture log;
    for (const char* text : {"{", R"({"periods":"three"})", "[1,2]"}) {
        Cards().RefreshConfig(text);
        EXPECT_EQ(Cards().Config().periods, 3) << text;
        EXPECT_EQ(Cards().PlayerData().starCount, 5) << text;
    }
    EXPECT_TRUE(log.Contains("the configuration does not read", engine::LogLevel::Warning));
}

TEST_F(CardsMergeTest, AShownIconChecksThePackageAndIsShowIconHasNoGrace)
{
    OpenPackage();
    Cards().Load();
    // No configuration has been received, so there is no period to show, whatever the state of the
    // package.
    EXPECT_FALSE(Cards().IsShowIcon(false)) << "periods 0";
    Cards().RefreshConfig(engine::ToJsonText(RunningConfig(1)));
    EXPECT_TRUE(Cards().HotUpdateIsReady) << "the merge checked the package";
    EXPECT_TRUE(Cards().IsShowIcon(true));

    // Clearing the flag by hand separates the two questions: with true the icon also needs the
    // package to be ready, with false only the period and the level count.
    Cards().HotUpdateIsReady = false;
    EXPECT_FALSE(Cards().IsShowIcon(true));
    EXPECT_TRUE(Cards().IsShowIcon(false));

    struct Case {
        const char* name;
        std::int64_t start, end;
        const char* levels;
        bool shown;
    };
    const Case cases[] = {
        {"running", kNow - 10, kNow + 10, "0-10000", true},
        {"ended a second ago, even with bags and stars", kNow - 100, kNow - 1, "0-10000", false},
        {"not yet begun", kNow + 10, kNow + 100, "0-10000", false},
        {"above the play level's range", kNow - 10, kNow + 10, "40-100", false},
    };
    // Owned bags do not keep the icon visible: in the second case the period ended one second ago,
    // and the icon is gone although three bags are left.
    SetItem(500001, 3);
    for (const Case& c : cases) {
        CardsCollectConfig config = RunningConfig(1);
        config.startTime = c.start;
        config.endTime = c.end;
        config.openLevel = c.levels;
        Store(config);
        // Passing false leaves the package out, so each result depends only on the times and the
        // level range.
        EXPECT_EQ(Cards().IsShowIcon(false), c.shown) << c.name;
    }
}

using CardsThemeTest = CardsTest;

// A failed load is not remembered: the count is 0 while no package is open, and the same call
// succeeds once there is one. Callers therefore need no reload of their own after the package
// opens.
TEST_F(CardsThemeTest, ThemesLoadFromThePackageAndAMissingFileIsTriedAgain)
{
    {
        engine::ScopedLogCapture log;
        EXPECT_EQ(Cards().GetThemeCount(), 0) << "no package yet";
        EXPECT_TRUE(log.Contains("Load CardsCollectConfig.txt Fail", engine::LogLevel::Error));
        EXPECT_EQ(Cards().GetTotalProgress(), 0);
    }
    OpenPackage();
    ASSERT_EQ(Cards().GetThemeCount(), 3) << "the next call tries again";
    for (std::int32_t theme = 1; theme <= 3; ++theme) {
        const CardsCollect::CardsThemeConfig* config = Cards().GetThemeConfig(theme);
        ASSERT_NE(config, nullptr);
        EXPECT_FALSE(config->themeName.empty());
        ASSERT_EQ(config->cardsList.size(), 9u);
        // The draw and star tests rely on this shape of the packaged file: nine cards per theme,
        // exactly one of them worth five stars.
        EXPECT_EQ(std::count_if(config->cardsList.begin(), config->cardsList.end(),
                                [](const CardsCollect::CollectCard& card) { return card.star >= 5; }),
                  1)
            << "one five-star card per theme";
        EXPECT_TRUE(std::any_of(config->cardsList.begin(), config->cardsList.end(),
                                [](const CardsCollect::CollectCard& card) { return card.isGold > 0; }));
    }
    engine::ScopedLogCapture log;
    // Theme ids start at 1, so with three themes both 0 and 4 lie just outside the range. Callers
    // get a null pointer for them and must check it.
    EXPECT_EQ(Cards().GetThemeConfig(0), nullptr);
    EXPECT_EQ(Cards().GetThemeConfig(4), nullptr);
    EXPECT_TRUE(log.Contains("GetThemeConfig error, themeid:4", engine::LogLevel::Error));
}

// The record has room for 15 themes of 9 cards, so whatever the file holds beyond that is dropped
// on loading. If it were kept, cards could be drawn that the record has no place for.
TEST_F(CardsThemeTest, ThemesPastFifteenAndCardsPastNineAreCutWithOneWarning)
{
    constexpr const char* kCut = "the theme file holds more than 15 themes of 9 cards; the rest is ignored";
    struct Case {
        const char* name;
        std::vector<std::size_t> cards; // per theme, in file order
        std::vector<std::size_t> kept;
        bool warned;
    };
    const std::vector<std::size_t> fifteenOfNine(15, 9);
    std::vector<std::size_t> sixteenOfNine(16, 9);
    std::vector<std::size_t> sixteenOneLong = sixteenOfNine;
    // Theme 3 gets 12 cards in a list that already has a theme too many, so one file calls for
    // both cuts and must still give a single warning.
    sixteenOneLong[2] = 12;
    const Case cases[] = {
        {"fifteen themes of nine fill the room", fifteenOfNine, fifteenOfNine, false},
        {"a sixteenth theme is left out", sixteenOfNine, fifteenOfNine, true},
        {"cards past index 8 are left out", {9, 11, 10}, {9, 9, 9}, true},
        {"both at once warn once", sixteenOneLong, fifteenOfNine, true},
        {"a short theme keeps its own cards", {9, 5}, {9, 5}, false},
    };
    // The theme file alone, packaged as the default package the boot opens.
    services_test::TempFolder folder("cards-themes");
    // A destructor resets the root, so it also happens when an ASSERT leaves the test early. Being
    // declared after the folder, it runs before the folder goes away, and later tests do not
    // inherit a root inside it.
    struct RestoreRoot {
        ~RestoreRoot() { engine::assets::AssetPackages::SetBuildinRoot({}); }
    } restore;
    int row = 0;
    for (const Case& c : cases) {
        engine::Json themes = engine::Json::array();
        for (std::size_t t = 0; t < c.cards.size(); ++t) {
            engine::Json list = engine::Json::array();
            for (std::size_t i = 0; i < c.cards[t]; ++i) {
                // The five-star card sits at index 8, the last one that is kept, as in a regular
                // theme. Longer themes only gain one-star cards after it.
                list.push_back({{"name", "Card " + std::to_string(t + 1) + "." + std::to_string(i)},
                                {"star", i == 8 ? 5 : 1},
                                {"isGold", 0}});
            }
            themes.push_back({{"themeName", "Theme " + std::to_string(t + 1)}, {"cardsList", list}});
        }
        const std::string source = "source" + std::to_string(row);
        // The location must be the manager's own ThemeFile, because that is the name the manager
        // asks the package for.
        folder.Write(source + "/package.json",
                     std::string(R"({"PackageName": "DefaultPackage", "Bundles": [{"BundleName": "cards_collect_data",
                         "Assets": [{"File": "CardsCollectConfig.txt", "Location": ")") +
                         CardCollectManager::ThemeFile + R"("}]}]})");
        folder.Write(source + "/CardsCollectConfig.txt", themes.dump(1));
        // The number is raised only here, after the source folder has used it, so both folders of
        // a case share one number and no case builds over another's files.
        const std::filesystem::path built = folder.Path() / ("built" + std::to_string(row++));
        ASSERT_TRUE(engine::assets::Packaging::BuildPackage(folder.Path() / source, built / "DefaultPackage", 0).ok)
            << c.name;
        // The package opened for the previous case has to be shut down and its managers reset
        // before the root changes; otherwise that package could go on serving the old theme file.
        engine::assets::AssetPackages::Destroy();
        OfflineAssetsManager::Instance().Reset();
        HotUpdateAssetsManager::ResetForTests();
        engine::assets::AssetPackages::SetBuildinRoot(built);
        OpenPackage();

        engine::ScopedLogCapture log;
        // The themes are loaded explicitly, because those of the previous case may still be held.
        // The log capture has to start before this call, since the warning is written while
        // loading.
        Cards().LoadConfig();
        ASSERT_EQ(Cards().GetThemeCount(), static_cast<std::int32_t>(c.kept.size())) << c.name;
        for (std::size_t t = 0; t < c.kept.size(); ++t) {
            EXPECT_EQ(Cards().GetThemeConfig(static_cast<std::int32_t>(t + 1))->cardsList.size(), c.kept[t])
                << c.name << ": theme " << t + 1;
        }
        std::size_t warnings = 0;
        for (const engine::LogEntry& entry : log.Entries()) {
            // The condition adds 1 for each matching entry and 0 otherwise. Counting, instead of
            // only searching the log, is what catches a second warning when both cuts apply.
            warnings += entry.level == engine::LogLevel::Warning && entry.message.find(kCut) != std::string::npos;
        }
        EXPECT_EQ(warnings, c.warned ? 1u : 0u) << c.name;
    }
}

TEST_F(CardsThemeTest, RecordingACardAddsStarsForDuplicatesAndMarksNewCards)
{
    OpenPackage();
    Cards().Load();
    Store(RunningConfig());
    // The expected stars are taken from the packaged file, so the cases follow its values. The
    // reference points into the manager's loaded themes, which must not be loaded again while it
    // is in use.
    const CardsCollect::CardsThemeConfig& theme1 = *Cards().GetThemeConfig(1);
    struct Case {
        const char* name;
        std::int32_t theme, index;
        bool ownedBefore;
        std::int32_t code;
        std::int32_t starsAdded;
    };
    // A code goes in without the new flag and comes back with it set only if the card was new: 130
    // returns as 131, while the duplicate 180 returns as 180. Theme 16 comes back as 1610,
    // unflagged, because nothing is recorded for it.
    const Case cases[] = {
        {"a duplicate of the five-star card", 1, 8, true, 180, theme1.cardsList[8].star},
        {"a duplicate of a two-star card", 1, 2, true, 120, theme1.cardsList[2].star},
        {"a new card", 1, 3, false, 131, 0},
        {"a theme past the record's room stays as it is", 16, 1, false, 1610, 0},
    };
    // These checks pin the two star values, so the duplicate cases cannot pass by adding zero.
    ASSERT_EQ(theme1.cardsList[8].star, 5);
    ASSERT_EQ(theme1.cardsList[2].star, 2);
    for (const Case& c : cases) {
        Cards().PlayerData() = {};
        if (c.ownedBefore) {
            Own({{c.theme, c.index}});
        }
        EXPECT_EQ(Cards().RecordCard(CardsCollect::CardCode(c.theme, c.index)), c.code) << c.name;
        EXPECT_EQ(Cards().PlayerData().starCount, c.starsAdded) << c.name;
        // The record has no list for theme 16, so there is nothing to look up for that case.
        if (c.theme <= 15) {
            EXPECT_TRUE(Cards().ThemeCardIsCollected(c.theme, c.index)) << c.name;
            EXPECT_EQ(Cards().PlayerData().cardCollectCacheDic[c.theme][static_cast<std::size_t>(c.index)],
                      !c.ownedBefore)
                << c.name << ": only a new card is marked new";
        }
    }
}

TEST_F(CardsThemeTest, TheNinthCardQueuesItsThemeOnlyWithAThemeReward)
{
    OpenPackage();
    Cards().Load();
    CardsCollectConfig config = RunningConfig();
    // Rewards are matched to themes by position, so two entries cover themes 1 and 2 only.
    config.themeRewards = std::vector<std::string>{"99991,200", "99991,300"}; // none for theme 3
    Store(config);
    // Each theme is left with eight of its nine cards, lacking index 4, so one more card completes
    // it.
    for (std::int32_t theme : {2, 3, 1}) {
        OwnTheme(theme);
        Cards().PlayerData().cardCollectDic[theme][4] = false;
    }
    Cards().RecordCard(CardsCollect::CardCode(2, 4));
    Cards().RecordCard(CardsCollect::CardCode(3, 4));
    Cards().RecordCard(CardsCollect::CardCode(1, 4));
    EXPECT_TRUE(Cards().ThemeIsComplete(3)) << "it counts without a reward";
    // The themes were completed in the order 2, 3, 1. Theme 3 is left out because it has no
    // reward, and the others keep the order of completion and are not sorted by number.
    EXPECT_EQ(Cards().PlayerData().waitCompleteThemeList, (std::vector<std::int32_t>{2, 1})) << "in draw order";
    EXPECT_EQ(Cards().GetTotalProgress(), 27);
    // The big award needs all 27 cards. It does not depend on the theme rewards, since theme 3
    // counts here without having one.
    EXPECT_TRUE(Cards().CheckCanFetchBigAward());
    Cards().PlayerData().isGetBigBox = true;
    EXPECT_FALSE(Cards().CheckCanFetchBigAward()) << "claimed once for the period";

    Cards().PlayerData() = {};
    // An absent list must behave like one without an entry for the theme: the theme completes, but
    // nothing is queued.
    Cards().Config().themeRewards.reset(); // the list absent, as by default
    OwnTheme(1);
    Cards().PlayerData().cardCollectDic[1][0] = false;
    Cards().RecordCard(CardsCollect::CardCode(1, 0));
    EXPECT_TRUE(Cards().ThemeIsComplete(1));
    EXPECT_TRUE(Cards().PlayerData().waitCompleteThemeList.empty());
}

// New marks live in cardCollectCacheDic until the theme is seen, then become plain ownership in
// cardCollectDic. Index 5 was already owned and 1 and 7 were marked new, so theme 2 ends with
// exactly those three, and its progress of 3 counts each card once.
TEST_F(CardsThemeTest, SeeingAThemeMovesItsNewMarksAndSaves)
{
    Cards().Load();
    Cards().PlayerData().cardCollectCacheDic[2][1] = true;
    Cards().PlayerData().cardCollectCacheDic[2][7] = true;
    Cards().PlayerData().cardCollectCacheDic[3][0] = true;
    Own({{2, 5}});
    Cards().SeeTheme(2);
    Cards().Load(); // what was saved
    const CardsCollect::PlayerDataCardsCollect& player = Cards().PlayerData();
    EXPECT_EQ(player.cardCollectCacheDic.at(2), std::vector<bool>(9, false));
    EXPECT_EQ(player.cardCollectDic.at(2),
              (std::vector<bool>{false, true, false, false, false, true, false, true, false}));
    EXPECT_TRUE(player.cardCollectCacheDic.at(3)[0]) << "another theme keeps its marks";
    EXPECT_EQ(Cards().GetThemeProgress(2), 3);
}

TEST_F(CardsThemeTest, ThemeProgressReadsShortOrMissingListsAsUnowned)
{
    // Both maps are present in this text, so they are kept as they are and not replaced by new
    // ones with fifteen themes. That leaves theme 1 with a list of two, theme 2 with no list, and
    // the cache with no entries.
    CommonDataService::Instance().SetData(
        CardCollectManager::SaveKey,
        engine::ParseJson(R"({"playerDataCardsCollect":{"cardCollectDic":{"1":[true,true]},"cardCollectCacheDic":{}}})")
            .value);
    Cards().Load();
    EXPECT_EQ(Cards().GetThemeProgress(1), 2);
    EXPECT_EQ(Cards().GetThemeProgress(2), 0);
    // Index 8 lies past the end of the two stored values and must read as not owned instead of
    // reaching outside the list.
    EXPECT_FALSE(Cards().ThemeCardIsCollected(1, 8));
    // The card is not owned, so a recorded draw would return 121. The plain 120 tells the caller
    // that the card was not marked as new.
    EXPECT_EQ(Cards().RecordCard(CardsCollect::CardCode(1, 2)), 120)
        << "no cache entry for the theme: nothing recorded";
}

using ShowCardBagTest = CardsTest;

TEST_F(ShowCardBagTest, CallsBackOnceAndKeepsTheBagWhenNothingCanOpen)
{
    struct Case {
        const char* name;
        bool shown;
        bool package;
        bool ownsBag;
    };
    // The case without a package has to come first: once opened, the package stays open for the
    // cases after it.
    const Case cases[] = {
        {"no theme (no package open)", true, false, true},
        {"hidden", false, true, true},
        {"no bag owned", true, true, false},
    };
    bool opened = false;
    for (const Case& c : cases) {
        if (c.package && !opened) {
            OpenPackage();
            opened = true;
        }
        Cards().Load();
        CardsCollectConfig config = RunningConfig();
        if (!c.shown) {
            // A start in the future hides the event, although the package is open and a bag is
            // owned.
            config.startTime = kNow + 3600;
        }
        Store(config);
        // The flag is set by hand so that package readiness is not what stops the bag; only the
        // condition named by the case is left to do so.
        Cards().HotUpdateIsReady = true;
        SetItem(500002, c.ownsBag ? 1 : 0);
        int calls = 0;
        Cards().ShowCardBag(500002, engine::Vector3{100, 200, 0}, [&] { ++calls; });
        // The caller waits for this callback to go on, so it has to run exactly once even when no
        // bag opens.
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(UserData::GetItemNum(500002), c.ownsBag ? 1 : 0) << c.name << ": the bag stays";
        Cards().ShowCardBag(500002, engine::Vector3{}, nullptr); // no callback: nothing to run
    }
}

} // namespace

namespace {

using cards_test::CardsTest;

using CardsSampleTest = CardsTest;

// The sample configuration goes the same way as a received one: read from its file, its dates
// resolved, then merged as text by RefreshConfig. A mistake in the file therefore shows here
// before the event is played.
TEST_F(CardsSampleTest, TheServedSampleOpensAPeriodWithTablesAsLongAsTheirBags)
{
    std::string problem;
    const auto file = gameserver::ReadRemoteConfigFile(
        std::filesystem::path(ANT_RESOURCES_DIR) / "Configs/Remote/CardsCollect.json", &problem);
    ASSERT_TRUE(file.has_value()) << problem;
    // The dates are resolved against the test's own clock with a season that starts today, so the
    // period is running at kNow whatever the real date is.
    const auto resolved = gameserver::ResolveConfigDates(
        file->value, gameserver::ConfigSeason::StartingToday(kNow, gameserver::kDefaultSeasonDays), &problem);
    ASSERT_TRUE(resolved.has_value()) << problem;

    Cards().Load();
    Cards().RefreshConfig(resolved->dump());
    const CardsCollect::CardsCollectConfig& config = Cards().Config();
    EXPECT_EQ(config.periods, 1);
    EXPECT_TRUE(Cards().IsShowIcon(false));
    // All four lists are checked for presence first, because the checks below read their contents
    // directly.
    ASSERT_TRUE(config.starRewards && config.themeRewards && config.completeRewards && config.cardAmountCritical);
    EXPECT_EQ(config.starRewards->size(), 3u);
    EXPECT_EQ(config.themeRewards->size(), 3u);
    EXPECT_EQ(*config.completeRewards, "99991,2000;10011,2;500000,1");
    // Three thresholds divide the 27 cards into steps of nine: an owned total of 10 is past 9 but
    // not 18, so it uses the second row.
    EXPECT_EQ(*config.cardAmountCritical, (std::vector<std::int32_t>{0, 9, 18}));
    for (std::int64_t bag = 500001; bag <= 500005; ++bag) {
        const std::optional<CardsCollect::DrawTable>* table = CardsCollect::BagTable(config, bag);
        // There are two ways to have no table: a null pointer when the id is not a bag, and an
        // empty optional when the configuration lacks that table. Both are ruled out before the
        // double dereference below.
        ASSERT_TRUE(table != nullptr && table->has_value()) << bag;
        for (const std::vector<std::int32_t>& row : **table) {
            // A row shorter than its bag would not fail when drawn; its missing positions would go
            // by pool sizes instead of the intended percentages.
            EXPECT_EQ(static_cast<std::int32_t>(row.size()), CardsCollect::BagCardCount(bag)) << bag;
        }
        // The first row is all 100, so a player with fewer than nine cards gets only new ones from
        // any bag.
        EXPECT_EQ((**table).front(),
                  std::vector<std::int32_t>(static_cast<std::size_t>(CardsCollect::BagCardCount(bag)), 100))
            << bag;
    }
}

} // namespace
