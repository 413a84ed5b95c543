// The panel's life: made on the first show, shown and hidden, the commands of the scene shown and the
// page labels refreshed. Its binding is in DebugViewBind.cpp.
#include "debug/DebugView.h"

#include "foundation/ui_root/UIManager.h"
#include "home/AreasDataManager.h"
#include "services/GameConfig.h"
#include "services/GameData.h"
#include "services/ModelManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/text/Parse.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextGraphic.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kTag = "DebugView: ";

bool InScene(GameScene scene) { return GameData::CurScene == scene; }

} // namespace

engine::GameObject* DebugDirectChild(engine::GameObject& command, std::string_view path) { return command.Find(path); }

// On success the parsed number goes to value. On failure the field is emptied and value keeps what
// it held, so callers must check the result before using it.
bool DebugReadInt(engine::InputField& field, std::int32_t& value)
{
    int parsed = 0;
    if (!engine::TryParseInt(field.Text(), parsed)) {
        field.SetText("");
        return false;
    }
    value = parsed;
    return true;
}

// Refresh compares these strings with the names of the command objects, so each must match its
// object's name exactly, unusual spellings included. A command whose name is not listed stays
// hidden.
const std::array<std::string_view, 25>& DebugView::VisibleCommands()
{
    static const std::array<std::string_view, 25> names = {
        "UserInfo",       "GameLife",       "VedioSwitch",         "SkipLevel",       "AutoRunLevel",
        "AddFlower",      "OutPutDecorate", "AddAmassGold",        "DecorateChange",  "ScreenOutPut",
        "AddCollect",     "AddTurnCount",   "ResetTodayTurnCount", "IsOpenJumpLevel", "AddItem",
        "AddCollectTask", "IsRemoveEff",    "IsBlackBg",           "ChangeBg",        "ChangeLevelHard",
        "JumpHardLevel",  "AddWinLevel",    "GameResult",          "AddBall",         "AddCardStar"};
    return names;
}

void DebugView::ToggleShow()
{
    // A panel that was never made counts as hidden, so the first toggle makes it.
    if (!mInstance || !mInstance->GetGameObject().ActiveSelf()) {
        ShowView();
    } else {
        HideView();
    }
}

void DebugView::ShowView()
{
    if (!mInstance) {
        engine::RectTransform* root = UIManager::Instance().Root();
        // The panel is made beside the UI root, under the root's own parent; without a root or a
        // parent, a null parent is passed on.
        engine::GameObject* parent =
            root != nullptr && root->GetGameObject().Parent() != nullptr ? root->GetGameObject().Parent() : nullptr;
        engine::GameObject* made = engine::Templates::Instantiate(kTemplatePath, parent);
        DebugView* view = made != nullptr ? made->GetComponent<DebugView>() : nullptr;
        if (view == nullptr) {
            engine::Log::Warning(std::string(kTag) + "the template " + kTemplatePath +
                                 " cannot be made into the panel; the next show tries again");
            // An object made without a DebugView is destroyed here, so repeated failed shows do
            // not pile up objects. mInstance is still empty, which is what makes the next show try
            // again.
            if (made != nullptr) {
                engine::Application::Instance()->Destroy(*made);
            }
            return;
        }
        made->SetName("DebugView");
        mInstance = engine::Ref<DebugView>(view);
    }
    mInstance->Show();
}

// Only deactivates the panel; mInstance keeps it, so the next show reuses the same object.
void DebugView::HideView()
{
    if (mInstance) {
        mInstance->GetGameObject().SetActive(false);
    }
}

// Sets the panel's visibility rather than reporting it. Unlike ShowView it makes no panel and
// skips the steps of Show, so the commands are not refreshed.
void DebugView::IsShowView(bool show)
{
    if (mInstance) {
        mInstance->GetGameObject().SetActive(show);
    }
}

void DebugView::ResetStatics()
{
    IsShowJumpLevelAndWave = true;
    IsDebugJumpLevel = false;
    // Only the reference is dropped here; the panel object is not destroyed by this call.
    mInstance = {};
}

void DebugView::Start()
{
    InitCmd();
    if (_levelEditorT) {
        _levelEditorT->GetGameObject().SetActive(false);
    }
}

void DebugView::Show()
{
    // The canvas is put on the top layer at every show; a panel without one is shown on whatever
    // layer it has.
    if (auto* canvas = GetGameObject().GetComponent<engine::Canvas>()) {
        canvas->SetSortingLayerName(GameConfig::TopLayerName);
    }
    GetGameObject().SetActive(true);
    if (CmdRootTrans) {
        // Each show begins with the command list closed; ToggleView opens it.
        CmdRootTrans->GetGameObject().SetActive(false);
        // One more at every show: each of them hides the root.
        if (auto* button = CmdRootTrans->GetGameObject().GetComponent<engine::Button>()) {
            // The handler holds a Ref and tests it before the call, instead of relying on a raw
            // this pointer.
            const engine::Ref<DebugView> self(this);
            button->OnClick().Subscribe([self] {
                if (self) {
                    self->HideCmdPanel();
                }
            });
        }
    }
    // The commands are chosen for the scene current at this show. Opening the list with ToggleView
    // does not choose them again.
    Refresh();
}

void DebugView::ToggleView()
{
    if (!CmdRootTrans) {
        return;
    }
    engine::GameObject& root = CmdRootTrans->GetGameObject();
    root.SetActive(!root.ActiveSelf());
    // Read after the flip, so the labels are refreshed only when the list has just opened, not
    // when it closes.
    if (root.ActiveSelf()) {
        RefreshPageLabels();
    }
}

void DebugView::HideCmdPanel()
{
    if (CmdRootTrans) {
        CmdRootTrans->GetGameObject().SetActive(false);
    }
}

void DebugView::Refresh()
{
    if (!CmdRootTrans) {
        return;
    }
    // Outside the Home and Game scenes every command is hidden, listed or not.
    const bool commandsShow = InScene(GameScene::Home) || InScene(GameScene::Game);
    const auto& visible = VisibleCommands();
    for (engine::GameObject* command : CmdRootTrans->GetGameObject().Children()) {
        const bool listed = std::find(visible.begin(), visible.end(), command->Name()) != visible.end();
        // Set both ways for each child, so a command hidden in one scene comes back at a show in
        // Home or Game.
        command->SetActive(commandsShow && listed);
    }
}

void DebugView::RefreshPageLabels()
{
    // The area label needs the Home scene, a loaded area list and the label itself; otherwise its
    // text is left alone.
    if (InScene(GameScene::Home) && ModelManager::m_listDecorateModel && m_txtAreasLayer) {
        const std::int32_t current = AreasDataManager::Instance().CurrentSceneID();
        // Only the first of the returned pair, the current area, is used. When it is null the
        // label keeps its earlier text.
        if (const AreaModel* area = ModelManager::GetCurrentAreaAndNextUnlockAreaByID(current, true).first) {
            m_txtAreasLayer->SetText(area->LoalAtlasPath);
        }
    }
    // Independent of the scene and the area data, so this label is set whenever it exists.
    if (levelHardTip) {
        levelHardTip->SetText("切换关卡难度");
    }
}
