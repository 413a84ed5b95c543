#include "engine/json/Json.h"

#include <gtest/gtest.h>

namespace {

TEST(Json, FirstOfARepeatedKeyWinsAtEveryDepth)
{
    const engine::JsonParseResult parsed =
        engine::ParseJson(R"({"a":1,"b":{"x":1,"x":2,"y":[{"k":1,"k":2},{"k":3}]},"a":2,"c":{"a":5}})");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.value["a"], 1);
    EXPECT_EQ(parsed.value["b"]["x"], 1);
    EXPECT_EQ(parsed.value["b"]["y"][0]["k"], 1);
    EXPECT_EQ(parsed.value["b"]["y"][1]["k"], 3);
    EXPECT_EQ(parsed.value["c"]["a"], 5);
    EXPECT_EQ(parsed.value.size(), 3u);
    // A repeated key whose later value is a whole object is dropped with its contents.
    const engine::JsonParseResult nested = engine::ParseJson(R"({"k":{"a":1},"k":{"b":{"c":2}},"z":0})");
    ASSERT_TRUE(nested.Ok());
    EXPECT_EQ(engine::DumpJson(nested.value), R"({"k":{"a":1},"z":0})");
}

TEST(Json, KeepsTextOrderAndWritesCompactly)
{
    const auto parsed = engine::TryParseJson(R"({ "zeta" : 1, "alpha" : [1, 2, null], "mid": "文字" })");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(engine::DumpJson(*parsed), R"({"zeta":1,"alpha":[1,2,null],"mid":"文字"})");
}

TEST(Json, ParseErrorsAreValues)
{
    for (const char* text : {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1}x", "\"\xff\""}) {
        const engine::JsonParseResult parsed = engine::ParseJson(text);
        EXPECT_FALSE(parsed.Ok()) << text;
        EXPECT_FALSE(parsed.error.empty()) << text;
        EXPECT_FALSE(engine::TryParseJson(text).has_value()) << text;
    }
}

TEST(Json, TreeHelpers)
{
    const engine::Json j = *engine::TryParseJson(R"({"n":12,"s":"abc","f":1.5,"b":true,"z":null,"o":{}})");
    EXPECT_EQ(engine::JsonScalarText(j["n"]), "12");
    EXPECT_EQ(engine::JsonScalarText(j["s"]), "abc");
    EXPECT_EQ(engine::JsonScalarText(j["f"]), "1.5");
    EXPECT_EQ(engine::JsonScalarText(j["b"]), "true");
    EXPECT_EQ(engine::JsonScalarText(j["z"]), "");
    EXPECT_NE(engine::FindMember(j, "z"), nullptr);
    EXPECT_EQ(engine::FindMember(j, "missing"), nullptr);
    EXPECT_EQ(engine::FindMember(j["n"], "x"), nullptr);
    EXPECT_TRUE(engine::IsNonEmptyObject(j));
    EXPECT_FALSE(engine::IsNonEmptyObject(j["o"]));
    EXPECT_EQ(engine::DumpJson(engine::Json("a\xff")), "\"a\xEF\xBF\xBD\"");
}

} // namespace
