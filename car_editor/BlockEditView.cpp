#include "car_editor/BlockEditView.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "foundation/notify/Notification.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/ui_root/UIManager.h"
#include "shell/level/EditorNotifyConst.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/LevelDataManager.h"

#include <any>
#include <memory>

namespace {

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

} // namespace

void BlockEditView::OnEnable()
{
    NotificationController::Instance().RegisterNotify(EditorNotifyConst::PlayLevel,
                                                      NotificationDelegate::Of(this, &BlockEditView::OnPlayLevel));
}

void BlockEditView::OnDisable()
{
    NotificationController::Instance().RemoveEventListener(EditorNotifyConst::PlayLevel,
                                                           NotificationDelegate::Of(this, &BlockEditView::OnPlayLevel));
}

void BlockEditView::OnPlayLevel(const Notification& notification)
{
    std::shared_ptr<GameLevelConfig> record = RecordOf(notification);
    if (!record) {
        engine::Log::Warning("BlockEditView: PlayLevel without a level record");
        return;
    }
    LevelDataManager::Instance().DebugRun(std::move(record));
    UIManager::Instance().CloseAll();
    GameRuntimeManager::Instance().EnterGamePlay(true);
    if (engine::Application* app = engine::Application::Instance()) {
        app->LoadScene(kPlaySceneName);
    }
}
