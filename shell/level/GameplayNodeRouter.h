#pragma once
// How the level run and the HUD reach whichever gameplay node is loaded (the ant scene node or the car
// play-test node) without knowing its type: the node registers itself while its scene lives, and the
// router holds exactly one current node. Main thread only.

/// A gameplay scene's node, as the level run calls it.
class IGameplayNode {
public:
    virtual ~IGameplayNode() = default;
    /// The run was set up again for the next or a chosen level.
    virtual void InitGame() = 0;
    /// The same level is replayed.
    virtual void ReStartGame() = 0;
    /// A revive was granted.
    virtual void GameRevive() = 0;
    /// The run is left (before its state is cleared).
    virtual void ExitGame() = 0;
};

/// A node with props.
class IPropsHandler {
public:
    virtual ~IPropsHandler() = default;
    /// Starts the prop with the item id; answers whether it was taken up.
    virtual bool OnPropActivate(int skillId) = 0;
};

/// The one current gameplay node.
class GameplayNodeRouter {
public:
    GameplayNodeRouter() = delete;

    static IGameplayNode* Current() { return s_Current; }
    static void SetCurrent(IGameplayNode* node) { s_Current = node; }
    /// Makes node current, replacing any other.
    static void Register(IGameplayNode* node) { s_Current = node; }
    /// Clears Current only when node is the current one, so a stale node cannot remove its successor.
    static void Unregister(IGameplayNode* node)
    {
        if (node != nullptr && s_Current == node) {
            s_Current = nullptr;
        }
    }
    /// The current node's props, when it has any.
    static IPropsHandler* CurrentProps() { return dynamic_cast<IPropsHandler*>(s_Current); }

private:
    static inline IGameplayNode* s_Current = nullptr;
};
