/*
 * Keeps the editor's root view behind one static reference and turns notifications into calls on
 * its panels. ShowView loads the view when there is none; Awake then finds the panels and
 * registers HandleNoti for the ids in kRoutedIds, and OnDestroy takes the same registrations back.
 * Opening a level shows the edit panel and hides the start panel, and leaving it does the reverse.
 * A play request hands the record over before the scene changes.
 */
#include "car_editor/BlockEditView.h"

#include "car_editor/BlockEditPanel.h"
#include "car_editor/BlockStartPanel.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "foundation/notify/Notification.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/ui_root/UIManager.h"
#include "shell/level/EditorNotifyConst.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/LevelDataManager.h"

#include <any>
#include <cstdint>
#include <memory>

namespace {

/// The ids the view takes, in the order it registers them.
constexpr std::uint32_t kRoutedIds[] = {
    EditorNotifyConst::CloseView,       EditorNotifyConst::CreateNew,     EditorNotifyConst::LoadLevel,
    EditorNotifyConst::PlayLevel,       EditorNotifyConst::AddNewLevel,   EditorNotifyConst::RefreshLevel,
    EditorNotifyConst::LoadBeforeLevel, EditorNotifyConst::LoadNextLevel, EditorNotifyConst::ReLoadLevelFile,
    EditorNotifyConst::GenerateLevel,   EditorNotifyConst::ExitEditPanel,
};

// Accepts the record in two forms. A shared pointer is returned as it is, so sender and receiver
// work on the same level; a plain value is copied into a new one. The cast matches exact types, so
// anything else gives null, as does an empty parameter list.
std::shared_ptr<GameLevelConfig> RecordOf(const Notification& notification)
{
    if (notification.param.empty()) {
        return nullptr;
    }
    const std::any& first = notification.param.front();
    if (const auto* shared = std::any_cast<std::shared_ptr<GameLevelConfig>>(&first)) {
        return *shared;
    }
    if (const auto* plain = std::any_cast<GameLevelConfig>(&first)) {
        return std::make_shared<GameLevelConfig>(*plain);
    }
    return nullptr;
}

// Only a real bool counts: an int 1 as the first parameter gives false, and so does a missing
// parameter.
bool FlagOf(const Notification& notification)
{
    if (notification.param.empty()) {
        return false;
    }
    const bool* flag = std::any_cast<bool>(&notification.param.front());
    return flag != nullptr && *flag;
}

} // namespace

void BlockEditView::ShowView()
{
    if (!mInstance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kTemplatePath);
        // On failure the reference stays empty, so the next call tries to load the template again.
        if (screen == nullptr) {
            engine::Log::Error(std::string("BlockEditView: cannot make the view from ") + kTemplatePath);
            return;
        }
        // Reuses the component if the template already carries one, so that a second view is not
        // added to the same object.
        mInstance = engine::Ref<BlockEditView>(&screen->GetOrAddComponent<BlockEditView>());
    }
    mInstance->GetGameObject().SetActive(true);
}

bool BlockEditView::IsShow()
{
    // A view that is being destroyed counts as not shown even while the reference is still set,
    // which lasts until OnDestroy clears it.
    return mInstance && !mInstance->GetGameObject().IsDestroying() && mInstance->GetGameObject().ActiveSelf();
}

// Unlike ShowView this does not make a view: without one the call does nothing.
void BlockEditView::ShowPanel()
{
    if (mInstance) {
        mInstance->GetGameObject().SetActive(true);
    }
}

void BlockEditView::HidePanel()
{
    if (mInstance) {
        mInstance->GetGameObject().SetActive(false);
    }
}

void BlockEditView::Awake()
{
    engine::GameObject& self = GetGameObject();
    startPanel = engine::Ref<BlockStartPanel>(self.GetComponentInChildren<BlockStartPanel>(true));
    createPanel = engine::Ref<BlockCreatePanel>(self.GetComponentInChildren<BlockCreatePanel>(true));
    editPanel = engine::Ref<BlockEditPanel>(self.GetComponentInChildren<BlockEditPanel>(true));
    for (const std::uint32_t id : kRoutedIds) {
        NotificationController::Instance().RegisterNotify(id,
                                                          NotificationDelegate::Of(this, &BlockEditView::HandleNoti));
    }
}

// Builds each delegate from the same object and method as Awake did and walks the same table, so
// every registration has its removal. One left behind would call into a destroyed view.
void BlockEditView::OnDestroy()
{
    for (const std::uint32_t id : kRoutedIds) {
        NotificationController::Instance().RemoveEventListener(
            id, NotificationDelegate::Of(this, &BlockEditView::HandleNoti));
    }
    // Cleared only by the view it refers to, so the end of another instance does not drop the live
    // one.
    if (mInstance.Get() == this) {
        mInstance = {};
    }
}

void BlockEditView::HandleNoti(const Notification& notification)
{
    switch (notification.name) {
    case EditorNotifyConst::CreateNew:
        if (createPanel) {
            createPanel->ShowPanel();
        }
        break;
    case EditorNotifyConst::LoadLevel:
        // Loading is ignored without a record, so the start panel stays on screen. AddNewLevel
        // below has no such test and opens the edit panel even when the record is null.
        if (RecordOf(notification)) {
            Open(notification);
        }
        break;
    case EditorNotifyConst::PlayLevel: OnPlayLevel(notification); break;
    case EditorNotifyConst::AddNewLevel: Open(notification); break;
    case EditorNotifyConst::RefreshLevel:
        if (startPanel) {
            startPanel->InitChoosePanel();
        }
        break;
    case EditorNotifyConst::LoadBeforeLevel:
        if (startPanel) {
            startPanel->LoadBefore();
        }
        break;
    case EditorNotifyConst::LoadNextLevel:
        if (startPanel) {
            startPanel->LoadNext(FlagOf(notification));
        }
        break;
    case EditorNotifyConst::ReLoadLevelFile:
        if (startPanel) {
            startPanel->InitChoosePanel();
        }
        if (editPanel) {
            editPanel->ReloadLevel();
        }
        break;
    case EditorNotifyConst::ExitEditPanel:
        // The reverse of Open: the edit panel goes away and the start panel's object is made
        // active again.
        if (editPanel) {
            editPanel->HidePanel();
        }
        if (startPanel) {
            startPanel->GetGameObject().SetActive(true);
        }
        break;
    default: break;
    }
}

void BlockEditView::Open(const Notification& notification)
{
    if (editPanel) {
        editPanel->ShowPanel(RecordOf(notification));
    }
    if (startPanel) {
        startPanel->GetGameObject().SetActive(false);
    }
}

void BlockEditView::OnPlayLevel(const Notification& notification)
{
    // Checked before anything is hidden or closed, so a request without a record leaves the editor
    // as it was.
    std::shared_ptr<GameLevelConfig> record = RecordOf(notification);
    if (!record) {
        engine::Log::Warning("BlockEditView: PlayLevel without a level record");
        return;
    }
    GetGameObject().SetActive(false);
    // The record must be handed over before the run is entered and the scene loaded, so that the
    // play-test has its level by then. It is moved, so it cannot be used here afterwards.
    LevelDataManager::Instance().DebugRun(std::move(record));
    UIManager::Instance().CloseAll();
    GameRuntimeManager::Instance().EnterGamePlay(true);
    if (engine::Application* app = engine::Application::Instance()) {
        app->LoadScene(kPlaySceneName);
    }
}
