/*
 * Checks the red point counts from the bottom up: the tree that stores them under paths joined by
 * '|', the list of paths the game builds its tree from, and the badges that show the counts. The
 * tree tests work on a local RedPointTree. The badge tests run in HomeFixture, build a badge by
 * hand, change counts through UserData::bAddRedPoint and then read which of the badge's child
 * objects are active.
 */
#include "home/NodeNames.h"
#include "home/RedPointComponent.h"
#include "home/RedPointManager.h"
#include "home/RedPointTree.h"
#include "tests/home/support/HomeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

TEST(RedPointTreeTest, PathsAreKeptOnceAndDeletedWithTheirNodes)
{
    RedPointTree tree;
    tree.InsertNode("Root|Sale");
    tree.InsertNode("Root|Sale");
    tree.InsertNode("");
    ASSERT_NE(tree.SearchNode("Root|Sale"), nullptr);
    // tree.Root is the top node above the first path part, which is itself named "Root" here.
    // PassCount counts the paths through a node, so neither the repeated path nor the empty one
    // may raise it above 1.
    EXPECT_EQ(tree.Root->PassCount, 1) << "the second insertion is ignored";
    EXPECT_EQ(tree.Root->Children.at("Root")->Children.at("Sale")->PassCount, 1);
    EXPECT_EQ(tree.SearchNode("Root"), nullptr) << "a node that no path ends at is not found";
    EXPECT_EQ(tree.SearchNode(""), nullptr);
    tree.DeleteNode("Root|Sale");
    EXPECT_TRUE(tree.Root->Children.empty()) << "both nodes of the path are gone";
    EXPECT_EQ(tree.Root->PassCount, 0);
    // Deleting has to look for the path first: lowering PassCount without that check would leave
    // -1.
    tree.DeleteNode("Root|Sale");
    EXPECT_EQ(tree.Root->PassCount, 0) << "an absent path is not deleted again";
}

TEST(RedPointTreeTest, CountsAddAlongThePathAndANegativeChangeIsLimited)
{
    RedPointTree tree;
    tree.InsertNode("Root|Sale");
    tree.InsertNode("Root|Turntable");
    std::vector<int> told;
    tree.SetCallBack("Root|Sale", [&told](int count) { told.push_back(count); });
    // This listener would push -100, so its absence from told shows that the first registration
    // for a key stays.
    tree.SetCallBack("Root|Sale", [&told](int) { told.push_back(-100); });
    tree.ChangeRedPointCount("Root|Sale", 2);
    tree.ChangeRedPointCount("Root|Turntable", 1);
    EXPECT_EQ(tree.GetRedPointCount("Root|Sale"), 2);
    EXPECT_EQ(tree.Root->Children.at("Root")->RedPointCount, 3);
    // Sale holds 2, so -5 is cut to -2 before it goes up the path, and the parent falls from 3 to
    // 1. Passing on the full -5 would take the parent to -2 and lose Turntable's 1.
    tree.ChangeRedPointCount("Root|Sale", -5);
    EXPECT_EQ(tree.GetRedPointCount("Root|Sale"), 0);
    EXPECT_EQ(tree.Root->Children.at("Root")->RedPointCount, 1) << "lowered by 2, not by 5";
    EXPECT_EQ(told, (std::vector<int>{2, 0})) << "one listener per key";
    tree.ChangeRedPointCount("Root|Missing", 4);
    EXPECT_EQ(tree.GetRedPointCount("Root|Missing"), 0);
}

class RedPointBadgeTest : public home_test::HomeFixture {
protected:
    // Builds a badge with its child objects and keeps it inactive until m_RedModelType is set, so
    // that the type is in place when the badge first becomes active.
    RedPointComponent& Badge(RedModelType type)
    {
        engine::GameObject& badge = engine::RectTransform::CreateObject("Badge", nullptr).GetGameObject();
        badge.SetActive(false);
        engine::RectTransform& dot = engine::RectTransform::CreateObject("pointIcon", &badge);
        engine::RectTransform::CreateObject("pointNum", &dot.GetGameObject())
            .GetGameObject()
            .AddComponent<engine::Label>();
        engine::RectTransform::CreateObject("exclamationIcon", &badge);
        RedPointComponent& component = badge.AddComponent<RedPointComponent>();
        component.m_RedModelType = type;
        badge.SetActive(true);
        return component;
    }
};

TEST_F(RedPointBadgeTest, TheTwelvePathsInOrderAndTheTreeBuiltFromThem)
{
    const std::vector<std::string> expected{
        "Root",           "Root|RemoveAd",    "Root|Sale",         "Root|WinningRoad",
        "Root|Star",      "Root|GoldReserve", "Root|Turntable",    "Root|CollectTask",
        "Root|GroupRank", "Root|BattlePass",  "Root|PurchaseGift", "Root|ActFreeCoin"};
    EXPECT_EQ(NodeNames::NodeList(), expected);
    ASSERT_TRUE(RedPointManager::HasTree());
    for (const std::string& path : expected) {
        EXPECT_NE(RedPointManager::Tree()->SearchNode(path), nullptr) << path;
    }
    EXPECT_EQ(RedPointComponent::PathOf(RedModelType::ActFreeCoin), "Root|ActFreeCoin");
    EXPECT_EQ(RedPointComponent::PathOf(RedModelType::None), "");
}

TEST_F(RedPointBadgeTest, BadgesFollowTheSavedCountsByKind)
{
    // Empty saved counts give both badges the same start, so the differences below come from their
    // kind alone.
    UserData::SetMapRedPointDict({});
    RedPointComponent& sale = Badge(RedModelType::Sale);
    RedPointComponent& reserve = Badge(RedModelType::GoldReserve);
    EXPECT_FALSE(sale.GetGameObject().ActiveSelf()) << "no count: the badge hides";
    EXPECT_TRUE(reserve.GetGameObject().ActiveSelf()) << "the reserve badge always shows";
    EXPECT_FALSE(reserve.m_ExclamationPointTrans->ActiveSelf());
    UserData::bAddRedPoint(NodeNames::Sale, 1, true);
    UserData::bAddRedPoint(NodeNames::GoldReserve, 1, true);
    EXPECT_TRUE(sale.GetGameObject().ActiveSelf()) << "a hidden badge still hears the change";
    EXPECT_TRUE(sale.m_ExclamationPointTrans->ActiveSelf());
    EXPECT_TRUE(reserve.m_ExclamationPointTrans->ActiveSelf());
    EXPECT_FALSE(reserve.m_RedPointTrans->ActiveSelf());
    UserData::bAddRedPoint(NodeNames::Sale, -1, true);
    EXPECT_FALSE(sale.GetGameObject().ActiveSelf());
}

TEST_F(RedPointBadgeTest, TheStarBadgeShowsTheCollectableAchievements)
{
    // The stock of item 99992 makes achievements collectable. The assertion below rules out 0, for
    // which the number on the badge would prove little.
    UserData::bAddItem(99992, 100000, false);
    const std::int32_t collectable = UserData::AchievmentCanGetNum();
    ASSERT_GT(collectable, 0);
    RedPointComponent& star = Badge(RedModelType::Star);
    UserData::bAddRedPoint(NodeNames::Star, 1, true);
    EXPECT_TRUE(star.m_RedPointTrans->ActiveSelf());
    // The text follows AchievmentCanGetNum(), not the 1 added to the star's path above.
    EXPECT_EQ(star.m_RedPointNumText->Text(), std::to_string(collectable));
    EXPECT_FALSE(star.m_ExclamationPointTrans->ActiveSelf()) << "the number and nothing else";
}

} // namespace
