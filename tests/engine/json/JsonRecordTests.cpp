/*
 * Reads and writes plain structs as JSON text and checks the rules for input that does not fit
 * them. A struct takes part through a JsonFields overload that lists its keys and members once,
 * and FromJsonText and ToJsonText both work from that list. Reward is nested inside Record, so
 * lists, optionals and maps are covered together with a struct inside a struct. The member
 * initialisers matter: they are what an absent key leaves behind.
 */
#include "engine/json/JsonRecord.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// The gap at 1 shows that the number itself is stored: 2 has to read as Running, though it is the
// second enumerator.
enum class State { Idle = 0, Running = 2 };

struct Reward {
    int ID = 0;
    int Count = 1;
};

// The object passed as `a` decides whether the members are filled or written, so they are taken by
// non-const reference. The order of the calls is the order of the keys in the written text.
template <class A>
void JsonFields(A& a, Reward& r)
{
    a("ID", r.ID)("Count", r.Count);
}

struct Record {
    int level = 7;
    std::int64_t stamp = 0;
    float scale = 1.0f;
    bool isDone = false;
    std::string name = "default";
    State state = State::Idle;
    std::optional<int> bonus;
    std::optional<std::vector<Reward>> rankList; // absent stays apart from empty
    std::vector<std::optional<Reward>> slots;    // null entries survive
    std::map<int, std::vector<bool>> flags;
};

template <class A>
void JsonFields(A& a, Record& r)
{
    a("level", r.level)("stamp", r.stamp)("scale", r.scale)("isDone", r.isDone)("name", r.name)("state", r.state);
    a("bonus", r.bonus)("rankList", r.rankList)("slots", r.slots)("flags", r.flags);
}

TEST(JsonRecord, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored)
{
    Record r;
    // 4294967296123 does not fit in 32 bits, so a stamp read through an int would come back
    // changed.
    ASSERT_TRUE(engine::FromJsonText(R"({"stamp":4294967296123,"Level":99,"extra":{"deep":[1]},"state":2})", r));
    EXPECT_EQ(r.level, 7); // keys are case-sensitive
    EXPECT_EQ(r.stamp, 4294967296123);
    EXPECT_EQ(r.name, "default");
    EXPECT_EQ(r.state, State::Running);
    EXPECT_FALSE(r.rankList.has_value());
    EXPECT_FALSE(r.bonus.has_value());
}

TEST(JsonRecord, AbsentEmptyAndNullListsStayApart)
{
    Record absent;
    Record empty;
    Record nulled;
    ASSERT_TRUE(engine::FromJsonText(R"({})", absent));
    ASSERT_TRUE(engine::FromJsonText(R"({"rankList":[]})", empty));
    ASSERT_TRUE(engine::FromJsonText(R"({"rankList":null,"name":null})", nulled));
    EXPECT_FALSE(absent.rankList.has_value());
    ASSERT_TRUE(empty.rankList.has_value());
    EXPECT_TRUE(empty.rankList->empty());
    EXPECT_FALSE(nulled.rankList.has_value());
    EXPECT_EQ(nulled.name, "default"); // null into a plain field reads as absent

    Record withNulls;
    ASSERT_TRUE(engine::FromJsonText(R"({"slots":[{"ID":3},null,{"Count":4}]})", withNulls));
    ASSERT_EQ(withNulls.slots.size(), 3u);
    EXPECT_EQ(withNulls.slots[0]->ID, 3);
    EXPECT_EQ(withNulls.slots[0]->Count, 1);
    EXPECT_FALSE(withNulls.slots[1].has_value());
    EXPECT_EQ(withNulls.slots[2]->Count, 4);
}

TEST(JsonRecord, WrongShapesFailNamingTheFieldAndLeaveTheRecordUnchanged)
{
    // 4294967296 is 2^32, which would wrap to 0 in 32 bits, and 3.5 is refused rather than cut to
    // 3. A null entry fails in rankList because its elements are plain Rewards, while slots holds
    // optionals and accepts it.
    const struct {
        const char* text;
        const char* mention;
    } cases[] = {
        {R"({"level":"3"})", "\"level\""},           {R"({"level":3.5})", "\"level\""},
        {R"({"level":4294967296})", "out of range"}, {R"({"isDone":1})", "\"isDone\""},
        {R"({"rankList":{}})", "\"rankList\""},      {R"({"rankList":[null]})", "entry 0 is null"},
        {R"({"rankList":[{"ID":"x"}]})", "\"ID\""},  {R"({"flags":{"a":[true]}})", "not a number"},
        {R"([1,2])", "expected an object"},          {R"({"level":)", "parse"},
    };
    for (const auto& c : cases) {
        Record r;
        // 11 is not the default 7, so both a half-applied read and a reset to defaults would show.
        r.level = 11;
        std::string error;
        EXPECT_FALSE(engine::FromJsonText(c.text, r, &error)) << c.text;
        EXPECT_NE(error.find(c.mention), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(r.level, 11) << c.text;
    }
}

TEST(JsonRecord, WritesEveryFieldInOrderAndReadsItBack)
{
    Record r;
    // Widened to double, 0.1f is about 0.10000000149. The expected "0.1" therefore needs the
    // float's own shortest form.
    r.scale = 0.1f;
    r.bonus = std::nullopt;
    r.rankList = std::vector<Reward>{{1, 2}};
    r.slots = {Reward{5, 6}, std::nullopt};
    // The map sorts by number, so "2" is written before "10"; sorted as text they would swap.
    r.flags = {{2, {true, false}}, {10, {}}};
    r.name = "名字 \"quoted\"";
    const std::string text = engine::ToJsonText(r);
    EXPECT_EQ(
        text,
        R"({"level":7,"stamp":0,"scale":0.1,"isDone":false,"name":"名字 \"quoted\"","state":0,"bonus":null,)"
        R"("rankList":[{"ID":1,"Count":2}],"slots":[{"ID":5,"Count":6},null],"flags":{"2":[true,false],"10":[]}})");
    Record back;
    ASSERT_TRUE(engine::FromJsonText(text, back));
    // Record has no equality operator, so the round trip is compared through its text.
    EXPECT_EQ(engine::ToJsonText(back), text);
    EXPECT_EQ(back.scale, 0.1f);
}

TEST(JsonRecord, IntegralFloatsReadAsIntegers)
{
    Reward r;
    ASSERT_TRUE(engine::FromJsonText(R"({"ID":3.0,"Count":-0.0})", r));
    EXPECT_EQ(r.ID, 3);
    EXPECT_EQ(r.Count, 0);
}

} // namespace
