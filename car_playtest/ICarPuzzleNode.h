#pragma once
// What the car puzzle's pieces and passenger manager ask of the scene node that plays the level. The
// node registers itself as the current one when it starts and leaves when it is destroyed; pieces
// reach it through Instance() and do nothing of the node's part while there is none.

#include <memory>
#include <string>

class BlockItemBase;
struct BlockConfig;

/// The car puzzle's scene node, as its pieces see it.
class ICarPuzzleNode {
public:
    virtual ~ICarPuzzleNode() = default;

    /// Creates one piece from a record entry, places it on its cell and adds it to the piece map;
    /// withAnim pops it in. Null when nothing was created.
    virtual BlockItemBase* CreateBlock(std::shared_ptr<BlockConfig> blockConfig, bool withAnim) = 0;
    /// The live path test: the piece's cell is in the top row, or existing grid cells free of pieces
    /// lead from it to the top row.
    virtual bool CheckBlockCanMoveOut(BlockItemBase& block) = 0;
    /// True when a piece stands on the cell key now (a storage checks its target before releasing).
    virtual bool IsCellOccupied(const std::string& key) = 0;
    /// Every passenger column is empty: the level is won.
    virtual void CheckWin() = 0;
    /// Every usable slot holds a car that is not full and no front passenger fits one: the level is lost.
    virtual void CheckFail() = 0;

    /// The current node, or null.
    static ICarPuzzleNode* Instance();
    /// Makes node the current one unless another is; true when it is the current one afterwards.
    static bool Register(ICarPuzzleNode* node);
    /// Forgets node when it is the current one.
    static void Unregister(ICarPuzzleNode* node);

private:
    static inline ICarPuzzleNode* s_Instance = nullptr;
};
