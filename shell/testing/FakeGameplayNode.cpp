/*
 * Plays a parsed script against the level run and the HUD without a real puzzle. ParseScript turns
 * text into steps, Install attaches a node carrying them to each matching scene load, and Update
 * fires the steps whose frame has come. Calls coming back through the node interface are logged,
 * and the two that begin a level again also reset the move count and refresh the HUD. The frame
 * count is not reset with them, so a script runs on across restarts.
 */
#include "shell/testing/FakeGameplayNode.h"

#include "foundation/ui_root/UIManager.h"
#include "shell/level/LevelDataManager.h"
#include "shell/ui/GameUIPanel.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/text/Parse.h"
#include "foundation/tools/StringTools.h"
#include "shell/level/GameRuntimeManager.h"

// Reads comma-separated items and gives up at the first bad one, without returning the steps read
// so far. "start@30,win@90" gives a Move at frame 30 and a Win at frame 90. Empty items are
// skipped, so a trailing comma does no harm, and empty text gives a script without steps.
std::optional<FakeGameplayNode::Script> FakeGameplayNode::ParseScript(std::string_view text, std::string* error)
{
    Script script;
    for (const std::string& token : StringTools::getListFromString<std::string>(text, ',')) {
        const std::string item(engine::TrimBlanks(token));
        if (item.empty()) {
            continue;
        }
        if (item == "nostart") {
            script.callsGameStart = false;
            continue;
        }
        const std::size_t at = item.find('@');
        int frame = 0;
        if (at == std::string::npos || !engine::TryParseInt(item.substr(at + 1), frame) || frame < 0) {
            if (error != nullptr) {
                *error = "\"" + item + "\" is not ACTION@FRAME";
            }
            return std::nullopt;
        }
        const std::string name = item.substr(0, at);
        Step step;
        step.frame = frame;
        if (name == "move" || name == "start") {
            step.action = Action::Move;
        } else if (name == "win") {
            step.action = Action::Win;
        } else if (name == "deadlock") {
            step.action = Action::Deadlock;
        } else {
            if (error != nullptr) {
                *error = "no action \"" + name + "\" (move, start, win, deadlock, nostart)";
            }
            return std::nullopt;
        }
        script.steps.push_back(step);
    }
    return script;
}

// The script is copied into the handler, so each load of the scene gets a fresh node with the same
// steps. The attaching depends on the returned subscription, which the caller has to hold.
engine::ScopedSubscription FakeGameplayNode::Install(engine::Application& app, Script script)
{
    // The scene of the fake node is a plain one of its own, so that it never meets the real node.
    app.RegisterScene(kSceneName, [] { engine::GameObject::Create(kSceneName); });
    return app.SceneLoaded.Subscribe([script](const std::string& name) {
        if (name == kSceneName) {
            engine::GameObject::Create(kObjectName).AddComponent<FakeGameplayNode>().SetScript(script);
        }
    });
}

// The cast gives null both when no node is registered and when the registered one is of another
// class.
FakeGameplayNode* FakeGameplayNode::Current() { return dynamic_cast<FakeGameplayNode*>(GameplayNodeRouter::Current()); }

void FakeGameplayNode::Start()
{
    GameplayNodeRouter::Register(this);
    // As the ant node does: the HUD is made when the scene starts, then told about each level load.
    if (engine::GameObject* hud = UIManager::Instance().LoadUi(GameUIPanel::kTemplatePath)) {
        m_Hud = hud->GetComponent<GameUIPanel>();
    }
    LevelLoaded();
}

// The HUD is held by a Ref and looked up on each call, so a HUD that failed to load is simply
// passed over.
void FakeGameplayNode::LevelLoaded()
{
    if (GameUIPanel* hud = m_Hud.Get()) {
        hud->SetLevelText(LevelDataManager::Instance().LevelId());
        hud->RefreshSkillAppearance();
        hud->TryShowPropUnlockPanels();
    }
}

void FakeGameplayNode::OnDestroy() { GameplayNodeRouter::Unregister(this); }

void FakeGameplayNode::Update()
{
    // Counting comes before comparing, so the first update is frame 1 and "win@90" plays in the
    // ninetieth. The whole list is scanned each time: steps need not be sorted, and steps sharing
    // a frame run in script order.
    ++m_Frame;
    for (const Step& step : m_Script.steps) {
        if (step.frame != m_Frame) {
            continue;
        }
        GameRuntimeManager& run = GameRuntimeManager::Instance();
        switch (step.action) {
        case Action::Move: Move(); break;
        case Action::Win: run.ShowLevelSuccess(); break;
        case Action::Deadlock: run.ShowLevelRevive(FailType::StepOut); break;
        }
    }
}

void FakeGameplayNode::Move()
{
    ++m_Moves;
    // InitGame and ReStartGame set the count back to 0, so the next move starts the new run.
    // GameRevive leaves it alone, so a move after a revive does not call GameStart again.
    if (m_Moves == 1 && m_Script.callsGameStart) {
        GameRuntimeManager::Instance().GameStart();
    }
}

void FakeGameplayNode::InitGame()
{
    m_Calls.emplace_back("InitGame");
    m_Moves = 0;
    LevelLoaded();
}

void FakeGameplayNode::ReStartGame()
{
    m_Calls.emplace_back("ReStartGame");
    m_Moves = 0;
    LevelLoaded();
}

void FakeGameplayNode::GameRevive() { m_Calls.emplace_back("GameRevive"); }

void FakeGameplayNode::ExitGame() { m_Calls.emplace_back("ExitGame"); }

// Each activation is logged, including those refused. The result is true for the three ids listed
// and false for any other.
bool FakeGameplayNode::OnPropActivate(int skillId)
{
    m_Calls.push_back("OnPropActivate(" + std::to_string(skillId) + ")");
    return skillId == 10011 || skillId == 10012 || skillId == 10013;
}
