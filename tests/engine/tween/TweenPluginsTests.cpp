/*
 * Checks text that appears as if typed. One test asks for prefixes of a given number of visible
 * characters, the other drives the plugin as a tween would and records what it shows.
 */
#include "engine/tween/TweenPlugins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(TypedTextTests, TheTextGrowsByWholeCharactersAndWholeTags)
{
    struct Case {
        std::string text;
        bool rich;
        std::size_t characters;
        std::string expected;
    };
    // Tags count as no characters when rich is set, so an opening tag appears even at 0. Chinese
    // characters count as one each despite taking several bytes, and a lone < is ordinary text.
    const std::vector<Case> cases = {
        {"Your Cards", true, 0, ""},
        {"Your Cards", true, 4, "Your"},
        {"<color=red>Moves 5</color>", true, 0, "<color=red>"},
        {"<color=red>Moves 5</color>", true, 3, "<color=red>Mov"},
        {"<color=red>Moves 5</color>", true, 7, "<color=red>Moves 5</color>"},
        {"<b>x</b>", false, 2, "<b"},
        {"卡牌收集", true, 2, "卡牌"},
        {"a < b", true, 3, "a <"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.characters));
        EXPECT_EQ(TypedTextPlugin::Prefix(c.text, c.characters, c.rich), c.expected);
    }
    EXPECT_EQ(TypedTextPlugin::VisibleLength("<color=red>Moves 5</color>", true), 7u);
    EXPECT_EQ(TypedTextPlugin::VisibleLength("卡牌收集", false), 4u);
}

TEST(TypedTextTests, ATypedTextEndsOnTheWholeText)
{
    std::vector<std::string> shown;
    TypedTextPlugin plugin([&](const std::string& text) { shown.push_back(text); }, "Your Cards", true);
    plugin.Capture();
    // Half of ten characters is five, the space included.
    plugin.Apply(0.5, 0);
    plugin.Apply(1.0, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"Your ", "Your Cards"}));
}

} // namespace
} // namespace engine
