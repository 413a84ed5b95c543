/*
 * Parses JSON text into a tree, writes it back and checks what is refused. ParseJson returns a
 * result holding the value or an error text, and TryParseJson gives the same outcome as an
 * optional. DumpJson is used as the way to compare whole trees, since it keeps the order of the
 * keys. The limits on depth and NUL bytes are tested right at their edges, with the byte position
 * in the message.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

namespace {

TEST(Json, FirstOfARepeatedKeyWinsAtEveryDepth)
{
    // Repeats are judged per object: "k" is 1 in the first array element, while the 3 in the
    // second is its own first "k".
    const engine::JsonParseResult parsed =
        engine::ParseJson(R"({"a":1,"b":{"x":1,"x":2,"y":[{"k":1,"k":2},{"k":3}]},"a":2,"c":{"a":5}})");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.value["a"], 1);
    EXPECT_EQ(parsed.value["b"]["x"], 1);
    EXPECT_EQ(parsed.value["b"]["y"][0]["k"], 1);
    EXPECT_EQ(parsed.value["b"]["y"][1]["k"], 3);
    EXPECT_EQ(parsed.value["c"]["a"], 5);
    // The members are a, b and c; the second "a" adds none.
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
    // Empty text is an error and not a null value. The last two cases are text after a complete
    // value and a byte that is not valid UTF-8.
    for (const char* text : {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1}x", "\"\xff\""}) {
        const engine::JsonParseResult parsed = engine::ParseJson(text);
        EXPECT_FALSE(parsed.Ok()) << text;
        EXPECT_FALSE(parsed.error.empty()) << text;
        EXPECT_FALSE(engine::TryParseJson(text).has_value()) << text;
    }
}

TEST(Json, NestingAndNulBytesFromOutsideAreRefused)
{
    const auto nested = [](int depth, char open, char close) {
        return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
    };
    struct Case {
        std::string Text;
        bool Ok;
        const char* Says;
    };
    using namespace std::string_literals;
    // With a limit of 512, bracket number 513 sits at zero-based byte 512. An object counts as a
    // level too, so it may hold only 511 arrays. Both NUL cases have seven bytes before the NUL,
    // hence byte 7, and the `s` suffix keeps the text from ending there.
    const Case cases[] = {
        {nested(engine::kMaxJsonDepth, '[', ']'), true, ""},
        {nested(engine::kMaxJsonDepth + 1, '[', ']'), false, "nested deeper than 512 levels at byte 512"},
        {"{\"a\":" + nested(engine::kMaxJsonDepth - 1, '[', ']') + "}", true, ""},
        {"{\"a\":" + nested(engine::kMaxJsonDepth, '[', ']') + "}", false, "nested deeper than 512"},
        // Brackets inside texts do not nest.
        {"[\"" + std::string(2000, '[') + "\\\"\"]", true, ""},
        {nested(100000, '[', ']'), false, "nested deeper than 512"},
        {"{\"a\":1}\0garbage"s, false, "a NUL byte at byte 7"},
        {"{\"a\":\"x\0y\"}"s, false, "a NUL byte at byte 7"},
    };
    for (const Case& c : cases) {
        const engine::JsonParseResult parsed = engine::ParseJson(c.Text);
        EXPECT_EQ(parsed.Ok(), c.Ok) << c.Text.substr(0, 40) << ": " << parsed.error;
        // An empty Says is found at position 0, so this check passes for the accepted cases
        // whatever the error holds.
        EXPECT_NE(parsed.error.find(c.Says), std::string::npos) << parsed.error;
        if (c.Ok) {
            // What is accepted can be walked, copied and written back whole.
            const engine::Json copy = parsed.value;
            EXPECT_EQ(engine::DumpJson(copy), c.Text);
        }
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
    // A member holding null is still found; only a missing key, or a value that is not an object,
    // gives nullptr.
    EXPECT_NE(engine::FindMember(j, "z"), nullptr);
    EXPECT_EQ(engine::FindMember(j, "missing"), nullptr);
    EXPECT_EQ(engine::FindMember(j["n"], "x"), nullptr);
    EXPECT_TRUE(engine::IsNonEmptyObject(j));
    EXPECT_FALSE(engine::IsNonEmptyObject(j["o"]));
    // The parser refuses the byte FF, but the writer replaces it: EF BF BD is the UTF-8 form of
    // U+FFFD, the replacement character.
    EXPECT_EQ(engine::DumpJson(engine::Json("a\xff")), "\"a\xEF\xBF\xBD\"");
}

} // namespace
