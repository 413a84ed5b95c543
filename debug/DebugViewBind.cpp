// The panel's binding: its command root and buttons found, each command of the root wired once by its
// name (the commands of more than a button or two by a function of their own), and the item grid built.
#include "debug/DebugView.h"

#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/Bind.h"
#include "home/AreaCapture.h"
#include "home/AreasData.h"
#include "home/AreasDataManager.h"
#include "home/DecorationUI.h"
#include "home/EnergyController.h"
#include "home/MainUIPanel.h"
#include "home/MainUI_FixedPage.h"
#include "home/MainUI_Home.h"
#include "home/MainUI_Task.h"
#include "home/TaskManager.h"
#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "services/GameConfig.h"
#include "services/GameData.h"
#include "services/ModelManager.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/level/GameRuntimeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/Toggle.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace {

// Binding runs in two stages: Awake finds the command root and wires the panel's own two buttons,
// then InitCmd passes the root's children to WireCommand, which picks the wiring by exact name.
// Controls are looked up through CommandWiring, which warns about an absent one and returns null,
// so one gap in the template leaves the rest of the panel working. The tap handlers outlive the
// wiring, so they capture Refs and plain values and test the Refs before use. Their effects go
// straight to the game's managers and UserData; changes to a home area also redraw its view, when
// there is one, and broadcast a message.
constexpr const char* kTag = "DebugView: ";

void Missing(std::string_view owner, std::string_view control)
{
    engine::Log::Warning(std::string(kTag) + "\"" + std::string(owner) + "\" has no \"" + std::string(control) +
                         "\"; it stays unwired");
}

// Reads the scene at the moment of the call, so handlers that ask inside their lambda follow scene
// changes made after the panel was wired.
bool InScene(GameScene scene) { return GameData::CurScene == scene; }

/// The wiring of one command: its controls found by name, each missing one named in a warning.
class CommandWiring {
public:
    // Holds a plain reference to the command and lives on the stack of the wiring function. Tap
    // handlers must therefore capture the controls found through it, never the CommandWiring
    // itself.
    explicit CommandWiring(engine::GameObject& command) : m_Command(command) {}

    // Takes a path from the command, such as "Button/Text", where Below searches by name alone.
    engine::GameObject* Direct(std::string_view path) const
    {
        engine::GameObject* found = DebugDirectChild(m_Command, path);
        if (found == nullptr) {
            Missing(m_Command.Name(), path);
        }
        return found;
    }
    engine::GameObject* Below(std::string_view name) const
    {
        engine::GameObject* found = Lookup<engine::GameObject>(m_Command, name);
        if (found == nullptr) {
            Missing(m_Command.Name(), name);
        }
        return found;
    }
    // A null object gives null without a second warning, because Direct and Below have already
    // named it. The warning here is for an object that exists but lacks the component: for
    // "Button" it names "Button's control".
    template <class T>
    T* Control(engine::GameObject* object, std::string_view name) const
    {
        T* control = object != nullptr ? object->GetComponent<T>() : nullptr;
        if (object != nullptr && control == nullptr) {
            Missing(m_Command.Name(), std::string(name) + "'s control");
        }
        return control;
    }
    engine::TextGraphic* TextBelow(std::string_view name) const
    {
        return Control<engine::TextGraphic>(Below(name), name);
    }
    // Overwrites whatever text the template had with the initial value, so this is the number a
    // tap uses until someone types another. With anywhere set, the path argument is treated as a
    // name to search for below the command.
    engine::InputField* Field(std::string_view path, std::string_view initial, bool anywhere = false) const
    {
        engine::InputField* field = Control<engine::InputField>(anywhere ? Below(path) : Direct(path), path);
        if (field != nullptr) {
            field->SetText(std::string(initial));
        }
        return field;
    }
    /// Subscribes a tap of the button at path; false when there is none.
    bool OnTap(std::string_view path, std::function<void()> action) const
    {
        return OnTap(Direct(path), path, std::move(action));
    }
    // For objects found by other means than a direct path. A null object returns false silently,
    // so a caller that did its own lookup has to report the absence itself, as WireItemRow does
    // for "Button2".
    bool OnTap(engine::GameObject* object, std::string_view name, std::function<void()> action) const
    {
        engine::Button* button = Control<engine::Button>(object, name);
        if (button == nullptr) {
            return false;
        }
        button->OnClick().Subscribe(std::move(action));
        return true;
    }

private:
    engine::GameObject& m_Command;
};

// A control that was not found becomes an empty Ref, which is why the wiring code and the handlers
// test the Ref before touching the control.
engine::Ref<engine::InputField> RefOf(engine::InputField* field) { return engine::Ref<engine::InputField>(field); }
engine::Ref<engine::TextGraphic> RefOf(engine::TextGraphic* text) { return engine::Ref<engine::TextGraphic>(text); }

// Null when the fixed page does not exist or has no decoration view. Callers then skip the redraw
// but still carry out their data changes and messages.
DecorationUI* HomeDecorationView()
{
    MainUI_FixedPage* page = MainUI_FixedPage::Existing();
    return page != nullptr ? page->m_DecorateUI() : nullptr;
}

void SendSceneInit() { AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::DebugSceneInitHappen)); }

// Makes an area current and draws it; nothing without one.
void MakeCurrent(const AreaModel* area)
{
    if (area == nullptr) {
        return;
    }
    // The new id is saved before the view is drawn and the message sent, so whoever asks for the
    // current area in response already gets the new one.
    AreasDataManager::Instance().SaveCurrentSceneID(area->ID);
    if (DecorationUI* view = HomeDecorationView()) {
        view->InitScene(area->ID);
    }
    SendSceneInit();
}

void AreaBefore()
{
    const std::int32_t current = AreasDataManager::Instance().CurrentSceneID();
    // Takes the second area of the pair. When there is no such area it is null, and MakeCurrent
    // then leaves the current one in place.
    MakeCurrent(ModelManager::GetCurrentAreaAndLastUnlockAreaByID(current, true).second);
}

void AreaNext()
{
    const std::int32_t current = AreasDataManager::Instance().CurrentSceneID();
    const auto [here, next] = ModelManager::GetCurrentAreaAndNextUnlockAreaByID(current, true);
    // Moves on only when the current id resolved to an area as well; a null next area is then
    // ignored by MakeCurrent.
    if (here != nullptr) {
        MakeCurrent(next);
    }
}

void ResetCurrentArea()
{
    const std::int32_t current = AreasDataManager::Instance().CurrentSceneID();
    AreasData* data = AreasDataManager::Instance().GetAreaDataByID(current);
    if (data == nullptr) {
        return;
    }
    // The data is reset before the view is told to change scene, so the redraw shows the reset
    // state. The area's id stays the same, hence the forced change rather than MakeCurrent.
    data->Init();
    if (DecorationUI* view = HomeDecorationView()) {
        view->EditorForceChangeScene(current);
    }
    SendSceneInit();
}

void ResetAllAreas()
{
    AreasDataManager& areas = AreasDataManager::Instance();
    for (auto& [id, data] : areas.m_mapDecorateDataDict) {
        data->Init();
    }
    // After the reset of all the areas the home returns to area 1, whichever one was current
    // before.
    areas.SaveCurrentSceneID(1);
    if (DecorationUI* view = HomeDecorationView()) {
        view->EditorForceChangeScene(1);
    }
    SendSceneInit();
}

void RandomArea()
{
    if (MainUIPanel* home = MainUIPanel::Existing()) {
        home->JumpToTargetPage(1);
    }
    const std::int32_t current = AreasDataManager::Instance().CurrentSceneID();
    AreasData* data = AreasDataManager::Instance().GetAreaDataByID(current);
    if (data == nullptr) {
        return;
    }
    // Drawn once, outside the loop, so the whole area gets a single style. If it comes out as 2,
    // groups "sofa" and "wall" both become 2, while a group with "window" anywhere in its name
    // keeps the entry it had.
    const std::int32_t style = engine::Random::Range(0, 4);
    for (const auto& [group, parts] : data->GetGroupDict(false)) {
        if (group.find("window") == std::string::npos) {
            data->m_mapDecoratData[group] = style;
        }
    }
    // Leaves one group without an entry. It is the last one in the map's own order, taken from the
    // whole map and not just from the groups set above. An empty map has no last element, so
    // std::prev must not be reached for it.
    if (!data->m_mapDecoratData.empty()) {
        // A copy: the key must outlive the entry it names.
        const std::string last = std::prev(data->m_mapDecoratData.end())->first;
        data->m_mapDecoratData.erase(last);
    }
    // Saved first, then redrawn, then announced, with both captures last, so that they are
    // requested after the scene has been told to change. The message carries the area's id, not a
    // number of decorations.
    data->SaveToData();
    if (DecorationUI* view = HomeDecorationView()) {
        view->EditorForceChangeScene(current);
    }
    AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::DecorateNumChanged), current);
    AreaCapture::Capture(AreaCapture::CaptureType::Preview, current);
    AreaCapture::Capture(AreaCapture::CaptureType::Thumbnail, current);
}

void ReloadAreas()
{
    // The model is reloaded before the areas are initialised again, and the view comes last. The
    // current id is read after Init, so the view gets the id that holds once the manager has been
    // set up anew.
    ModelManager::ReloadDecorateModel();
    AreasDataManager::Instance().Init();
    if (DecorationUI* view = HomeDecorationView()) {
        view->DebugReload(AreasDataManager::Instance().CurrentSceneID());
    }
    engine::Log::Info("Reload Completed！");
}

// The home-only decoration buttons do nothing elsewhere.
std::function<void()> AtHome(void (*step)())
{
    // The scene is checked at each tap, not when the button is wired: a panel wired at home does
    // nothing with these buttons once a game is running.
    return [step] {
        if (InScene(GameScene::Home)) {
            step();
        }
    };
}

// An item grant of the grid and of "AddProps": 99993 as seconds of unlimited lives, the rest as items.
bool GrantItem(std::int32_t id, std::int32_t count)
{
    // Unlimited lives are no inventory item, so they bypass UserData and count as granted in any
    // case. An id of 99993 with a count of 60 gives one minute. For other ids the result is what
    // UserData reports.
    if (id == 99993) {
        EnergyController::Instance().AddEnergyVipTime(count, true);
        return true;
    }
    return UserData::bAddItem(id, count, false);
}

// ----- the commands with more than a button or two -----

void WireUserInfo(DebugView& view, const CommandWiring& cmd)
{
    view.txtLife = RefOf(cmd.Control<engine::TextGraphic>(cmd.Direct("TextLife"), "TextLife"));
    view.txtCoin = RefOf(cmd.Control<engine::TextGraphic>(cmd.Direct("TextCoin"), "TextCoin"));
    view.txtStar = RefOf(cmd.Control<engine::TextGraphic>(cmd.Direct("TextStar"), "TextStar"));
    const EnergyController& lives = EnergyController::Instance();
    if (view.txtLife) {
        // Below the maximum the label shows the number of lives and the recovery countdown; at or
        // above it, just "Full". These texts are a snapshot taken at wiring, and the taps of
        // "GameLife" do not rewrite them.
        view.txtLife->SetText(
            lives.m_nEnergy < GameConfig::EnergyMax()
                ? engine::Format("体力:{0} {1}", lives.m_nEnergy, StringTools::GetMinSecond(lives.m_nCDTime))
                : std::string("体力:Full"));
    }
    if (view.txtCoin) {
        view.txtCoin->SetText("金币:" + std::to_string(UserData::m_nCoin()));
    }
    if (view.txtStar) {
        view.txtStar->SetText("星星:" + std::to_string(UserData::m_nStar()));
    }
}

void WireGameLife(const CommandWiring& cmd)
{
    cmd.OnTap("Button_Full", [] { EnergyController::Instance().bAddEnergy(GameConfig::EnergyMax()); });
    cmd.OnTap("Button_Empty", [] {
        EnergyController& lives = EnergyController::Instance();
        // Adding the negative of the present number brings it to zero: with 3 lives this adds -3.
        lives.bAddEnergy(-lives.m_nEnergy);
    });
    cmd.OnTap("Button_Add", [] { EnergyController::Instance().bAddEnergy(1); });
    cmd.OnTap("Button_Sub", [] { EnergyController::Instance().bAddEnergy(-1); });
    // The time is in seconds, so this opens half an hour of unlimited lives.
    cmd.OnTap("Button_VipOpen", [] { EnergyController::Instance().AddEnergyVipTime(1800, true); });
    cmd.OnTap("Button_VipClose", [] { EnergyController::Instance().VipRmv(); });
}

void WireSkipLevel(const CommandWiring& cmd, const std::function<void()>& hideRoot)
{
    const auto field = RefOf(cmd.Field("InputField", std::to_string(UserData::PlayLevel())));
    cmd.OnTap("Button", [field, hideRoot] {
        std::int32_t level = 0;
        if (!field || !DebugReadInt(*field, level)) {
            return;
        }
        // DebugReadInt clears the field only for text it cannot parse. Zero and negative numbers
        // do parse, so they are refused and cleared here.
        if (level <= 0) {
            field->SetText("");
            return;
        }
        // Neither entry call below is told the level, so progress has to be set first. Typing 12
        // records level 11 as passed, which makes 12 the one to play.
        UserData::SetLevelPass(level - 1);
        if (InScene(GameScene::Game)) {
            GameRuntimeManager::Instance().EnterNextLevel();
        } else {
            GameRuntimeManager::Instance().EnterGamePlay(true);
        }
        hideRoot();
    });
}

void WireDecorateChange(DebugView& view, const CommandWiring& cmd)
{
    view.m_txtAreasLayer = RefOf(cmd.Control<engine::TextGraphic>(cmd.Direct("TxtLayerName"), "TxtLayerName"));
    cmd.OnTap("ButBefore", AtHome(AreaBefore));
    cmd.OnTap("ButNext", AtHome(AreaNext));
    cmd.OnTap("ButInitCurrent", AtHome(ResetCurrentArea));
    cmd.OnTap("ButInitAll", AtHome(ResetAllAreas));
    cmd.OnTap("ButRandom", AtHome(RandomArea));
    cmd.OnTap("BtnReloadData", AtHome(ReloadAreas));
}

void WireAddCollect(const CommandWiring& cmd, const std::function<void()>& hideRoot)
{
    const auto field = RefOf(cmd.Field("InputField", "0"));
    cmd.OnTap("Button", [field, hideRoot] {
        std::int32_t count = 0;
        if (!field || !DebugReadInt(*field, count)) {
            return;
        }
        if (count <= 0) {
            field->SetText("");
            return;
        }
        TaskManager& task = TaskManager::Instance();
        // Collects need the home scene, a task under way and its data. Otherwise the tap changes
        // nothing and leaves the command root open with the typed number still in the field.
        if (!InScene(GameScene::Home) || task.m_emTaskStatus != ENUM_TASK_STATUS::EM_TASK_GOING ||
            task.m_TaskData == nullptr) {
            return;
        }
        task.m_TaskData->AddFightCollect(count);
        MainUIPanel* home = MainUIPanel::Existing();
        // Any link of this chain may be absent. The collects have been added by then, so only the
        // reward step is skipped and the root still closes.
        if (home != nullptr && home->m_HomePage != nullptr && home->m_HomePage->m_MainUITask != nullptr) {
            home->m_HomePage->m_MainUITask->GiveFightReward(nullptr);
        }
        hideRoot();
    });
}

void WireChangeLevelHard(DebugView& view, const CommandWiring& cmd)
{
    view.levelHardTip = RefOf(cmd.TextBelow("Text"));
    if (view.levelHardTip) {
        view.levelHardTip->SetText("切换关卡难度");
    }
    const engine::Ref<DebugView> self(&view);
    cmd.OnTap("BtnChangeLevelHard", [self] {
        if (self && self->levelHardTip) {
            self->levelHardTip->SetText(engine::Format("切换关卡难度({0})", 1));
        }
    });
}

void WireAddWinLevel(DebugView& view, const CommandWiring& cmd)
{
    view.m_TxtTestWin = RefOf(cmd.Control<engine::TextGraphic>(cmd.Direct("Button/Text"), "Button/Text"));
    // Zero stands for "not set yet", so a counter that already has a value is kept. With 20 levels
    // passed the label starts at 20 and the first tap makes it 25; the count lives in the panel
    // and is not written to UserData.
    if (view.m_nTestLevel == 0) {
        view.m_nTestLevel = UserData::PassLevel();
    }
    if (view.m_TxtTestWin) {
        view.m_TxtTestWin->SetText(engine::Format("模拟胜利{0}", view.m_nTestLevel));
    }
    const engine::Ref<DebugView> self(&view);
    cmd.OnTap("Button", [self] {
        if (!self) {
            return;
        }
        self->m_nTestLevel += 5;
        if (self->m_TxtTestWin) {
            self->m_TxtTestWin->SetText(engine::Format("模拟胜利( {0} )", self->m_nTestLevel));
        }
    });
}

void WireGameResult(const CommandWiring& cmd, const std::function<void()>& hideRoot)
{
    cmd.OnTap("Button_Succ", [hideRoot] {
        if (InScene(GameScene::Game)) {
            GameRuntimeManager::Instance().ShowLevelSuccess();
        }
        // Runs in any scene: outside a game the tap just closes the command root.
        hideRoot();
    });
    for (const char* fail : {"Button_Fail1", "Button_Fail2"}) {
        cmd.OnTap(fail, [hideRoot] {
            if (InScene(GameScene::Game)) {
                GameRuntimeManager::Instance().ShowLevelFail();
            }
            hideRoot();
        });
    }
}

void WireAddProps(const CommandWiring& cmd, const std::function<void()>& hideRoot)
{
    const auto idField = RefOf(cmd.Field("InputField_ID", "10001"));
    const auto countField = RefOf(cmd.Field("InputField_Num", "999"));
    cmd.OnTap("Button", [idField, countField, hideRoot] {
        if (!idField || !countField) {
            return;
        }
        std::int32_t id = 0;
        std::int32_t count = 0;
        // Both fields are checked before giving up, so one tap clears each bad one: "abc" as id
        // and "0" as count empties both. A negative count is let through to the grant, unlike a
        // negative id. The root closes only if the grant reports success.
        bool ok = true;
        if (!DebugReadInt(*idField, id) || id <= 0) {
            idField->SetText("");
            ok = false;
        }
        if (!DebugReadInt(*countField, count) || count == 0) {
            countField->SetText("");
            ok = false;
        }
        if (ok && GrantItem(id, count)) {
            hideRoot();
        }
    });
}

} // namespace

void DebugView::Awake()
{
    engine::Transform& own = GetGameObject().GetTransform();
    CmdRootTrans = engine::Ref<engine::Transform>(own.Find(kCmdRootName));
    if (!CmdRootTrans) {
        Missing("DebugView", kCmdRootName);
    }
    _levelEditorT = engine::Ref<engine::Transform>(own.Find("LevelEditor"));
    // The tip and the level editor are optional: their absence gives no warning and just leaves
    // the Ref empty.
    if (engine::GameObject* tip = GetGameObject().Find(std::string(kCmdRootName) + "/JumpHardLevel/Text")) {
        jumpHardLevelTip = RefOf(tip->GetComponent<engine::TextGraphic>());
    }
    const engine::Ref<DebugView> self(this);
    CommandWiring panel(GetGameObject());
    panel.OnTap(kToggleName, [self] {
        if (self) {
            self->ToggleView();
        }
    });
    panel.OnTap(kEditorName, [self] {
        if (self) {
            self->OnEditorClick();
        }
    });
}

void DebugView::InitCmd()
{
    // Wiring twice would subscribe the handlers again, and a tap on "IsOpenJumpLevel" would then
    // flip its flag twice and end where it began. The flag is set only once a root exists, so
    // Awake has to come first and a call without a root does not use up the one chance.
    if (m_Wired || !CmdRootTrans) {
        return;
    }
    m_Wired = true;
    for (engine::GameObject* command : CmdRootTrans->GetGameObject().Children()) {
        WireCommand(*command);
    }
}

void DebugView::WireCommand(engine::GameObject& command)
{
    const std::string& name = command.Name();
    const CommandWiring cmd(command);
    const engine::Ref<DebugView> self(this);
    // Shared by the commands that close the command root after doing their work. It hides that
    // root, not the whole panel, and does nothing when the Ref is empty.
    const std::function<void()> hideRoot = [self] {
        if (self) {
            self->HideCmdPanel();
        }
    };

    if (name == "UserInfo") {
        WireUserInfo(*this, cmd);
    } else if (name == "GameLife") {
        WireGameLife(cmd);
    } else if (name == "VedioSwitch") {
        // The toggle sits on the command object itself, not on a child, so it is taken from there
        // directly.
        if (auto* toggle = cmd.Control<engine::Toggle>(&command, name)) {
            toggle->OnValueChanged().Subscribe([](bool on) { GameData::VideoOpen = on; });
        }
    } else if (name == "SkipLevel") {
        WireSkipLevel(cmd, hideRoot);
    } else if (name == "AddFlower") {
        cmd.OnTap("BtnAddFlower", [] { UserData::bAddFlower(100); });
    } else if (name == "OutPutDecorate") {
        cmd.OnTap("BtnOutput", [] {
            if (DecorationUI* view = HomeDecorationView()) {
                view->OutPutChildButPos();
            }
        });
    } else if (name == "AddAmassGold") {
        cmd.OnTap("BtnAmassGold", [] { UserData::AddAmassGoldNum(20000, true); });
    } else if (name == "DecorateChange") {
        WireDecorateChange(*this, cmd);
    } else if (name == "AddCollect") {
        WireAddCollect(cmd, hideRoot);
    } else if (name == "AddTurnCount") {
        const auto text = RefOf(cmd.TextBelow("Text"));
        cmd.OnTap("BtnTurnCount", [text] {
            UserData::AddTurntableNum(1, false);
            if (text) {
                text->SetText(engine::Format("+1次转盘次数/已转{0}次", UserData::m_nTurntableNum));
            }
        });
    } else if (name == "ResetTodayTurnCount") {
        cmd.OnTap("BtnTodayTurnCount", [] { UserData::AddTodayTurnCount(0, true); });
    } else if (name == "IsOpenJumpLevel") {
        const auto text = RefOf(cmd.TextBelow("Text"));
        cmd.OnTap("BtnOpenJumpLevel", [text] {
            IsShowJumpLevelAndWave = !IsShowJumpLevelAndWave;
            if (text) {
                text->SetText(IsShowJumpLevelAndWave ? "关闭跳关/跳波数" : "打开跳关/跳波数");
            }
        });
    } else if (name == "AddItem") {
        WireItemView();
        cmd.OnTap("BtnAddItem", [self] {
            if (self && self->addItemView) {
                self->addItemView->GetGameObject().SetActive(true);
            }
        });
    } else if (name == "IsRemoveEff") {
        cmd.TextBelow("Text");
    } else if (name == "IsBlackBg") {
        isBlackBgLabel = RefOf(cmd.TextBelow("Text"));
    } else if (name == "ChangeLevelHard") {
        WireChangeLevelHard(*this, cmd);
    } else if (name == "AddWinLevel") {
        WireAddWinLevel(*this, cmd);
    } else if (name == "GameResult") {
        WireGameResult(cmd, hideRoot);
    } else if (name == "AddBall") {
        cmd.OnTap("BtnAddBall", [] {
            SpaceTripManager::Instance().UpdateBallCount(10, false);
            // Sent after the count is updated, so listeners that read it see the new value. The
            // payload is an explicit std::int32_t because std::any_cast succeeds only for the
            // exact stored type.
            NotificationController::Instance().SendNotification(NotifyConst::SpaceTripBallCountChange,
                                                                std::vector<std::any>{std::int32_t{10}});
        });
    } else if (name == "AddProps") {
        WireAddProps(cmd, hideRoot);
    } else if (name == "AddCardStar") {
        cmd.OnTap("BtnAddCardStar", [] {
            CardCollectManager& cards = CardCollectManager::Instance();
            // Writes straight into the card data, so the Save that follows is what keeps the
            // stars.
            cards.PlayerData().starCount += 10000;
            cards.Save();
        });
    }
    // "AutoRunLevel", "ScreenOutPut", "AddCollectTask", "ChangeBg", "JumpHardLevel",
    // "IsOpenWinningStreak" and unknown names wire nothing.
}

void DebugView::WireItemView()
{
    engine::GameObject* view = GetGameObject().FindChild("ItemView");
    if (view == nullptr) {
        Missing("DebugView", "ItemView");
        return;
    }
    addItemView = engine::Ref<engine::Transform>(&view->GetTransform());
    // Hidden before the list is looked at, so the grid starts closed even when one of the returns
    // below cuts its building short.
    view->SetActive(false);
    engine::Button* close = view->GetComponent<engine::Button>();
    // The grid's own object serves as its close button; a template without a Button there is given
    // one.
    if (close == nullptr) {
        close = &view->AddComponent<engine::Button>();
    }
    const engine::Ref<DebugView> self(this);
    close->OnClick().Subscribe([self] {
        if (self && self->addItemView) {
            self->addItemView->GetGameObject().SetActive(false);
        }
    });
    engine::GameObject* list = view->FindChild("itemList");
    if (list == nullptr) {
        Missing("ItemView", "itemList");
        return;
    }
    if (list->ChildCount() == 0) {
        Missing("itemList", "row template");
        return;
    }
    engine::GameObject* rowTemplate = list->GetChild(0);
    // Rows the template already has are reused and the others cloned from the first. With 3
    // children, ids 0 to 2 of the array take those and the remaining seven are clones. A failed
    // clone costs just its own row.
    for (std::size_t i = 0; i < kItemIds.size(); ++i) {
        engine::GameObject* row =
            i < list->ChildCount() ? list->GetChild(i) : engine::Templates::Clone(*rowTemplate, list);
        if (row == nullptr) {
            Missing("itemList", "row " + std::to_string(kItemIds[i]));
            continue;
        }
        row->SetName(std::to_string(kItemIds[i]));
        WireItemRow(*row, kItemIds[i]);
    }
}

void DebugView::WireItemRow(engine::GameObject& row, std::int32_t id)
{
    const CommandWiring cmd(row);
    if (engine::GameObject* icon = DebugDirectChild(row, "itemIcon")) {
        if (auto* image = icon->GetComponent<engine::Image>()) {
            image->SetSprite(SpritesTool::GetSpriteByName("Items_" + std::to_string(id), "ImgAtlas"));
        }
    }
    const auto count = RefOf(cmd.Field("InputField_Num", "99", true));
    // The button inside the count field is preferred, and a search of the whole row is the
    // fallback. Only that fallback warns, so a row laid out the other way raises no false alarm.
    engine::GameObject* countButton = count ? Lookup<engine::GameObject>(count->GetGameObject(), "Button") : nullptr;
    cmd.OnTap(countButton != nullptr ? countButton : cmd.Below("Button"), "Button", [count, id] {
        std::int32_t value = 0;
        if (!count || !DebugReadInt(*count, value)) {
            return;
        }
        if (value == 0) {
            count->SetText("");
            return;
        }
        GrantItem(id, value);
    });

    const bool timed = id == 20011 || id == 20012 || id == 20013;
    // Looked up without CommandWiring because rows of other ids may well lack these controls,
    // which is not worth a warning.
    engine::GameObject* timeObject = Lookup<engine::GameObject>(row, "InputField_Time");
    engine::GameObject* timeButton = Lookup<engine::GameObject>(row, "Button2");
    // Set both ways rather than only hidden: the first row, 10011, is wired as untimed before any
    // clone is made from it, so a timed row must switch its own controls on.
    if (timeObject != nullptr) {
        timeObject->SetActive(timed);
    }
    if (timeButton != nullptr) {
        timeButton->SetActive(timed);
    }
    if (!timed) {
        return;
    }
    const auto seconds = RefOf(cmd.Field("InputField_Time", "300", true));
    cmd.OnTap(timeButton, "Button2", [seconds, id] {
        std::int32_t value = 0;
        if (!seconds || !DebugReadInt(*seconds, value)) {
            return;
        }
        // A grant of no time or of negative time is refused like an unreadable one.
        if (value <= 0) {
            seconds->SetText("");
            return;
        }
        // The event uses an id 100 above the row's: row 20011 with 300 typed sends 20111 and 300.
        AppArchitecture::Interface().SendEvent(EvtInfinitePropGet{id + 100, value});
    });
    // OnTap stays silent for a null object, so the absent button of a timed row is reported here.
    if (timeButton == nullptr) {
        Missing(row.Name(), "Button2");
    }
}
