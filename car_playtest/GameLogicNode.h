#pragma once
// GameLogicNode: the scene node of "GameScene" that plays a car level. It builds the board from the
// current level record, parks tapped cars in the slot row and hands them to the passenger queues,
// decides win and fail through the level run, runs the three props and the developer keys. Its taps
// come from BlockClickController. Every board reset starts a new board generation: the tweens and
// routines of the old board are killed, and a completion that still arrives for it does nothing.

#include "car_playtest/BlocksMap.h"
#include "car_playtest/ICarPuzzleNode.h"
#include "car_playtest/SlotItem.h"
#include "car_playtest/TrashManager.h"
#include "car_playtest/rules/InsertionOrderedMap.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "shell/level/GameLevelConfig.h"
#include "shell/level/GameplayNodeRouter.h"
#include "shell/ui/GameUIPanel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class TemplateReader;
class Transform;
} // namespace engine

class BlockItemBase;
class GridMapManager;
class WallManager;

/// The car puzzle's gameplay node.
class GameLogicNode : public engine::Component,
                      public ICarPuzzleNode,
                      public IGameplayNode,
                      public IPropsHandler,
                      public ISkillTargetChooser {
public:
    GameLogicNode() = default;
    GameLogicNode(const GameLogicNode& other);

    static constexpr float kTrashFrontY = 6.0f;
    static constexpr float kGridTopY = -8.0f;
    static constexpr float kContentTopY = 16.0f;
    static constexpr float kCameraBottomMargin = 8.0f;
    static constexpr float kFlightTime = 0.35f;
    static constexpr float kSwapTime = 0.2f;
    static constexpr float kResortWait = 0.2f;
    static constexpr const char* kSwapElementTemplate = "Prefabs/Machines/SwapElement";
    static constexpr const char* kLinkElementTemplate = "Prefabs/Machines/LinkElement";

    engine::Ref<GridMapManager> gridMapManager;
    engine::Ref<TrashManager> trashManager;
    engine::Ref<WallManager> wallManager;
    engine::Ref<engine::Transform> gridLayer;
    engine::Ref<engine::Transform> blockLayer;
    engine::Ref<engine::Transform> slotLayer;
    engine::Ref<engine::Transform> trashLayer;
    engine::Ref<engine::Transform> wallLayer;
    engine::Ref<engine::Transform> belt;
    /// Set by the scene.
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> carCamera;
    std::shared_ptr<GameLevelConfig> _gameLevelConfig;
    engine::Ref<GameUIPanel> _gameUIPanel;
    bool IsQuickFull = false;
    bool IsQuickPark = false;
    BlocksMap blocksMap;
    CarRules::InsertionOrderedMap<int, engine::Ref<engine::GameObject>> linksMap;
    CarRules::InsertionOrderedMap<int, std::vector<engine::Ref<BlockItemBase>>> groupBlockMap;
    SlotItemList slotItems;
    SlotItemList alreadySlotItems;

    /// The live node, or null.
    static GameLogicNode* Instance() { return s_Instance.Get(); }

    // The level run.
    void InitGame() override;
    void ReStartGame() override { InitGame(); }
    void GameRevive() override;
    void ExitGame() override {}
    // The prop buttons.
    bool OnPropActivate(int skillId) override;
    // The HUD.
    void HideSkillChoose() override;
    // The pieces and the passenger queues.
    BlockItemBase* CreateBlock(std::shared_ptr<BlockConfig> blockConfig, bool withAnim) override;
    bool CheckBlockCanMoveOut(BlockItemBase& block) override;
    bool IsCellOccupied(const std::string& key) override { return blocksMap.contains(key); }
    /// Won when the columns are empty; otherwise the fail check follows (a car has just left).
    void CheckWin() override;
    /// Lost when nothing can move any more: every slot holds a car that is not full and none of them
    /// has a passenger waiting, or a slot is free but every slot is quiet, no tap would send a car and no
    /// passenger can board.
    void CheckFail() override;
    /// Whether a tap would send a piece of the board to a slot.
    bool HasPieceToSend() const;

    /// Sends a car (and the rest of its link group) to the first free usable slots.
    void AddBlockToSlot(BlockItemBase* car);
    /// The car itself first, then the other members of a positive group in map order.
    std::vector<engine::Ref<BlockItemBase>> GetGroupBlocks(BlockItemBase& car) const;
    /// Turns on CanMoveOut of pieces whose path the removed car opened (never turns one off).
    void CheckAroundBlocksIncremental(BlockItemBase& removed);
    /// Exchanges the two members of every swap pair.
    void SwapGroupBlock();
    /// The quick fill of a parked car, and the prop's use.
    void QuickFullBlock(BlockItemBase& car);
    /// The quick park of a car whatever its path, and the prop's use.
    void QuickParkBlock(BlockItemBase& car);
    /// The resort prop.
    engine::Routine QuickSortTrash();
    bool SkillResortTrash();
    void SkillQuickFull();
    void SkillQuickPark();
    void CancelSkill();
    void HideGuide();
    void FitCamera();
    void OnBlockMoveRemoveOut(BlockItemBase& block);
    static float EstimateDefaultStep(const std::vector<engine::Vector3>* points);

    /// The usable slots' row centred on x 0, 2.2 apart.
    void ArrangeSlotsCentered();
    /// Half the row's width plus a margin (9 without slots).
    float GetSlotsHalfWidth() const;
    /// The first usable slot that is free, or null.
    SlotItem* GetEmptySlot() const;
    /// Orthographic size and camera y that fit the content between the two heights.
    std::pair<float, float> CalculateCameraForObjectPosition(float objectTopY, float objectBottomY,
                                                             float bottomMargin) const;

    void LoadPreviousLevel();
    void LoadNextLevel();
    /// Counts board resets; completions of an older board compare it and stop.
    std::uint64_t BoardGeneration() const { return m_BoardGeneration; }

    static void ReadTemplate(engine::TemplateReader& reader, GameLogicNode& node);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ResetGame();
    void BuildGroupElements();
    void OnBlockMoveOnSlot(BlockItemBase& block);
    void OnBlockMoveOnSlotAfter(BlockItemBase& block);
    void FlyToSlot(BlockItem& car, const engine::Ref<SlotItem>& slot);
    void SwitchLevel(int delta);
    std::vector<engine::Ref<BlockItemBase>> PieceSnapshot() const;
    void UsePropDone(int skillId);

    std::uint64_t m_BoardGeneration = 0;
    bool m_Started = false;

    static inline engine::Ref<GameLogicNode> s_Instance;
};
