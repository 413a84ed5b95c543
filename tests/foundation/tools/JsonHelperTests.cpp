/*
 * Checks the JSON helpers on three levels: reading a typed model from text, reading and writing
 * single fields of a node, and turning engine values into JSON and back. Reading a model reports
 * failure through an empty result and an error in the log. Field access is more forgiving: it
 * fills in defaults, and the node itself changes when a field is absent. Most checks compare
 * printed JSON, so they also fix the order of fields.
 */
#include "foundation/tools/EngineExtension.h"
#include "foundation/tools/JsonObjectExtenson.h"

#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

namespace {

struct SignModel {
    int day = 0;
    std::string reward;
};

// Ties each key to its member. A member added to SignModel has to be listed here as well, or it
// keeps its default when read.
template <class A>
void JsonFields(A& a, SignModel& r)
{
    a("day", r.day)("reward", r.reward);
}

// Compared as bytes, including the full-width colon at the end, so an ASCII colon would not match.
constexpr const char* kLogPrefix = "Init List Config From String Error：";

TEST(GetJsonData, ReadsTheWholeTextOrOneMember)
{
    engine::ScopedLogCapture log;
    const auto whole = EngineExtension::GetJsonData<SignModel>(R"({"day":3,"reward":"99991,20"})");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->day, 3);

    // The outer day is 1 and the inner one 7, so the value shows which object was read.
    const auto member = EngineExtension::GetJsonData<SignModel>(R"({"day":1,"cfg":{"day":7}})", "cfg");
    ASSERT_TRUE(member);
    EXPECT_EQ(member->day, 7);

    // There is no "cfg" here, so the whole text is read as the model instead of failing.
    const auto fallback = EngineExtension::GetJsonData<SignModel>(R"({"day":2})", "cfg");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->day, 2);

    const auto list = EngineExtension::GetJsonData<std::vector<SignModel>>(R"({"cfg":[{"day":1},{"day":2}]})", "cfg");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2u);
    // Falling back to the whole text must not count as an error either.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST(GetJsonData, FailuresAreLoggedAndGiveNothing)
{
    engine::ScopedLogCapture log;
    EXPECT_FALSE(EngineExtension::GetJsonData<SignModel>(""));
    EXPECT_EQ(log.Entries().size(), 0u); // an empty text is not a failure

    // Four ways to fail: broken syntax, a value of the wrong type, a member asked of an array, and
    // a wrong type inside the chosen member.
    const char* failures[][2] = {
        {"{not json", ""},
        {R"({"day":"three"})", ""},
        {R"([1,2])", "cfg"},
        {R"({"cfg":{"day":[1]}})", "cfg"},
    };
    for (const auto& failure : failures) {
        // Without this, the message of an earlier row would satisfy the check for a later one.
        log.Clear();
        EXPECT_FALSE(EngineExtension::GetJsonData<SignModel>(failure[0], failure[1])) << failure[0];
        EXPECT_TRUE(log.Contains(kLogPrefix, engine::LogLevel::Error)) << failure[0];
    }
}

TEST(JsonObjectExtenson, InitFieldReadsOrWritesTheDefault)
{
    // 9000000000 is above the 32-bit limit of 2147483647, which is why "big" is read with an
    // explicit 64-bit type.
    engine::Json node = engine::Json::parse(R"({"level":12,"name":"ant","on":true,"rate":0.5,"big":9000000000})");
    EXPECT_EQ(JsonObjectExtenson::InitField(node, "level", 0), 12);
    // The type is spelled out because the default "x" alone would be deduced as a character
    // pointer.
    EXPECT_EQ(JsonObjectExtenson::InitField<std::string>(node, "name", "x"), "ant");
    EXPECT_TRUE(JsonObjectExtenson::InitField(node, "on", false));
    EXPECT_FLOAT_EQ(JsonObjectExtenson::InitField(node, "rate", 1.0f), 0.5f);
    EXPECT_EQ(JsonObjectExtenson::InitField<std::int64_t>(node, "big", 0), 9000000000LL);
    // The default of 5 is not used, since the field exists. Nor is it overwritten: the printout
    // below still shows "ant".
    EXPECT_EQ(JsonObjectExtenson::InitField(node, "name", 5), 0); // a field of another kind reads as zero

    // An absent field returns the default and is also stored, at the end of the object.
    EXPECT_EQ(JsonObjectExtenson::InitField(node, "coins", 30), 30);
    EXPECT_EQ(JsonObjectExtenson::ToString(node, false, false),
              R"({"level":12,"name":"ant","on":true,"rate":0.5,"big":9000000000,"coins":30})");

    engine::Json empty; // a null node becomes an object
    EXPECT_EQ(JsonObjectExtenson::InitField<std::string>(empty, "k", "v"), "v");
    EXPECT_EQ(JsonObjectExtenson::ToString(empty, false, false), R"({"k":"v"})");
}

TEST(JsonObjectExtenson, SetFieldByKind)
{
    engine::Json node = engine::Json::object();
    JsonObjectExtenson::SetField(node, "n", 3);
    JsonObjectExtenson::SetField(node, "f", 1.5);
    JsonObjectExtenson::SetField(node, "b", true);
    JsonObjectExtenson::SetField(node, "s", std::string("t"));
    JsonObjectExtenson::SetField(node, "j", engine::Json::parse("[1]"));
    JsonObjectExtenson::SetField(node, "none", nullptr);
    // Setting an existing key keeps its place: "n" still comes first, now with 4.
    JsonObjectExtenson::SetField(node, "n", 4); // replaced in place
    EXPECT_EQ(JsonObjectExtenson::ToString(node, false, false),
              R"({"n":4,"f":1.5,"b":true,"s":"t","j":[1],"none":null})");

    engine::ScopedLogCapture log;
    engine::Json array = engine::Json::array();
    // A node that is not an object is left unchanged, and the call logs a warning instead of
    // throwing.
    JsonObjectExtenson::SetField(array, "x", 1);
    EXPECT_EQ(array.dump(), "[]");
    EXPECT_TRUE(log.Contains("not an object", engine::LogLevel::Warning));
}

TEST(JsonObjectExtenson, SortedPrintingSortsOnlyTheTopLevel)
{
    const engine::Json node = engine::Json::parse(R"({"b":1,"a":{"z":1,"y":2}})");
    // "a" moves before "b", but inside "a" the order z, y stays as parsed.
    EXPECT_EQ(JsonObjectExtenson::ToString(node, false, true), R"({"a":{"z":1,"y":2},"b":1})");
    EXPECT_EQ(JsonObjectExtenson::ToString(node, false, false), R"({"b":1,"a":{"z":1,"y":2}})");
    // Only the presence of a line break is checked, so the width of the indentation is left open.
    EXPECT_NE(JsonObjectExtenson::ToString(node, true, true).find('\n'), std::string::npos);
}

TEST(JsonObjectExtenson, FieldKindTests)
{
    const engine::Json node = engine::Json::parse(R"({"s":"1","n":1,"o":{},"a":[],"b":false,"z":null})");
    EXPECT_TRUE(JsonObjectExtenson::HasFieldString(node, "s"));
    // The stored kind decides, not the content: the string "1" is no number.
    EXPECT_FALSE(JsonObjectExtenson::HasFieldNumber(node, "s"));
    EXPECT_TRUE(JsonObjectExtenson::HasFieldNumber(node, "n"));
    EXPECT_TRUE(JsonObjectExtenson::HasFieldObject(node, "o"));
    EXPECT_TRUE(JsonObjectExtenson::HasFieldArray(node, "a"));
    EXPECT_TRUE(JsonObjectExtenson::HasFieldBool(node, "b"));
    EXPECT_TRUE(JsonObjectExtenson::HasFieldFormType(node, "z", JsonNodeKind::Null));
    // A missing field, or a root that is no object, answers false without throwing; "0" is not
    // taken as an array index.
    EXPECT_FALSE(JsonObjectExtenson::HasFieldNumber(node, "missing"));
    EXPECT_FALSE(JsonObjectExtenson::HasFieldBaked(node, "s"));
    EXPECT_FALSE(JsonObjectExtenson::HasFieldNumber(engine::Json::parse("[1]"), "0"));
}

} // namespace

#include "foundation/tools/JsonRegiter.h"

#include "engine/testing/Driver.h"

namespace {

TEST(JsonObjectExtenson, BoundPropertyKeepsTheFieldUpToDate)
{
    // Both registrations get the same shared node, so both properties write into one object.
    auto node = std::make_shared<engine::Json>(engine::Json::parse(R"({"stars":3})"));
    engine::BindableProperty<int> stars;
    engine::BindableProperty<std::string> title;
    // "stars" is present and its 3 wins over the default 0; "title" is absent, so its default goes
    // into both the property and the node.
    JsonObjectExtenson::InitFieldAndRegister(node, stars, "stars", 0);
    JsonObjectExtenson::InitFieldAndRegister(node, title, "title", std::string("pass"));
    EXPECT_EQ(stars.Value(), 3);
    EXPECT_EQ(title.Value(), "pass");
    EXPECT_EQ(JsonObjectExtenson::ToString(*node, false, false), R"({"stars":3,"title":"pass"})");
    // Setting the property is enough: the registration carries the new value into the node, with
    // no call to SetField.
    stars.SetValue(5);
    title.SetValue("gold");
    EXPECT_EQ(JsonObjectExtenson::ToString(*node, false, false), R"({"stars":5,"title":"gold"})");
}

TEST(JsonRegiter, ConverterFormats)
{
    // Components are written as floating-point numbers, so whole values print with ".0".
    EXPECT_EQ(engine::DumpJson(JsonRegiter::ExportVector3({1, 2, 3})), R"({"x":1.0,"y":2.0,"z":3.0})");
    EXPECT_EQ(engine::DumpJson(JsonRegiter::ExportVector2({1.5f, 2})), R"({"x":1.5,"y":2.0})");
    EXPECT_EQ(engine::DumpJson(JsonRegiter::ExportQuaternion(engine::Quaternion::Identity())),
              R"({"x":0.0,"y":0.0,"z":0.0,"w":1.0})");
    // A null object does not fail but is exported under a fixed placeholder name.
    EXPECT_EQ(engine::DumpJson(JsonRegiter::ExportSceneObject(nullptr)), R"({"name":"Prefab为Null"})");
    engine::testing::Driver driver;
    EXPECT_EQ(engine::DumpJson(Modules::ModulesJsonRegiter::ExportSceneObject(&engine::GameObject::Create("Cell"))),
              R"({"name":"Cell"})");
    // 0.1f widened to double differs slightly from the double 0.1, so the expectation is widened
    // from the float as well.
    EXPECT_EQ(JsonRegiter::ExportFloat(0.1f).get<double>(), static_cast<double>(0.1f));
    EXPECT_EQ(JsonRegiter::ImportFloat(engine::Json(0.25)), 0.25f);
    // A number held in a string is not parsed; the result is empty.
    EXPECT_FALSE(JsonRegiter::ImportFloat(engine::Json("0.25")));
}

} // namespace
