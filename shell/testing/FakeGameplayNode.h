#pragma once
// A scripted gameplay node for tests and `antgame --fake-node`, standing in for the ant scene node:
// it registers with the router at its scene's start, records every call the level run and the HUD
// make of it, and plays a script of player moves and outcomes at frames counted from its start:
//   "move@N"      a player move; the first move of a run calls GameStart
//   "start@N"     the same as move
//   "win@N"       the level is won (ShowLevelSuccess)
//   "deadlock@N"  nothing can move (ShowLevelRevive(StepOut))
//   "nostart"     moves never call GameStart (as the ant node does today)
// It is added to "AntGameScene" only by Install, never by the scene itself; Install also registers a
// plain "AntGameScene" of its own in place of the puzzle's scene, so a scene never holds two nodes.

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "shell/level/GameplayNodeRouter.h"
#include "shell/ui/GameUIPanel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Application;
}

class FakeGameplayNode : public engine::Component, public IGameplayNode, public IPropsHandler {
public:
    static constexpr const char* kObjectName = "FakeGameplayNode";
    static constexpr const char* kSceneName = "AntGameScene";

    enum class Action { Move, Win, Deadlock };
    struct Step {
        Action action = Action::Move;
        int frame = 0;
    };
    struct Script {
        std::vector<Step> steps;
        bool callsGameStart = true;
    };

    /// The script of a text such as "start@30,win@90"; nothing (with error set) when it does not read.
    static std::optional<Script> ParseScript(std::string_view text, std::string* error = nullptr);
    /// Adds a node with the script to every "AntGameScene" the application loads; keep the result.
    static engine::ScopedSubscription Install(engine::Application& app, Script script);
    /// The node of the loaded scene, or null.
    static FakeGameplayNode* Current();

    void SetScript(Script script) { m_Script = std::move(script); }
    /// A player move now (the first of a run calls GameStart unless the script says nostart).
    void Move();

    void InitGame() override;
    void ReStartGame() override;
    void GameRevive() override;
    void ExitGame() override;
    bool OnPropActivate(int skillId) override;

    /// Every call made of the node, in order: "InitGame", "OnPropActivate(10011)", ...
    const std::vector<std::string>& Calls() const { return m_Calls; }
    int Moves() const { return m_Moves; }
    /// The HUD the node made at its start ("GameUI/GameUIPanel"), or null.
    GameUIPanel* Hud() const { return m_Hud.Get(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// Tells the HUD about the level now loaded: label, prop buttons, unlock gifts.
    void LevelLoaded();

    Script m_Script;
    engine::Ref<GameUIPanel> m_Hud;
    std::vector<std::string> m_Calls;
    int m_Frame = 0;
    int m_Moves = 0;
};
