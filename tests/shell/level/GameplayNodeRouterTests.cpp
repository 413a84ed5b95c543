// The router holds one current node: a later registration replaces it, a stale one cannot remove it.
#include "shell/level/GameplayNodeRouter.h"

#include <gtest/gtest.h>

namespace {

class Node : public IGameplayNode {
public:
    void InitGame() override {}
    void ReStartGame() override {}
    void GameRevive() override {}
    void ExitGame() override {}
};

class PropsNode : public Node, public IPropsHandler {
public:
    bool OnPropActivate(int) override { return true; }
};

TEST(GameplayNodeRouter, TheLastRegisteredNodeIsCurrentAndOnlyItCanUnregister)
{
    GameplayNodeRouter::SetCurrent(nullptr);
    Node first;
    PropsNode second;
    GameplayNodeRouter::Unregister(&first); // nothing registered: no change
    EXPECT_EQ(GameplayNodeRouter::Current(), nullptr);
    GameplayNodeRouter::Register(&first);
    EXPECT_EQ(GameplayNodeRouter::CurrentProps(), nullptr) << "a node without props";
    GameplayNodeRouter::Register(&second);
    GameplayNodeRouter::Unregister(&first);
    EXPECT_EQ(GameplayNodeRouter::Current(), &second);
    EXPECT_EQ(GameplayNodeRouter::CurrentProps(), &second);
    GameplayNodeRouter::Unregister(&second);
    EXPECT_EQ(GameplayNodeRouter::Current(), nullptr);
}

} // namespace
