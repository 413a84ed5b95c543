#include "home/MainUIPanel.h"

#include "engine/core/GameObject.h"
#include "foundation/ui_root/UIManager.h"
#include "home/WorkflowHelper.h"
#include "services/EncryptSet.h"
#include "services/GameData.h"
#include "services/HttpUtils.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/boot/GameController.h"
#include "shell/level/GameRuntimeManager.h"

#include "engine/ui/Button.h"

MainUIPanel& MainUIPanel::Instance()
{
    if (!s_Instance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kTemplatePath);
        MainUIPanel* panel = screen != nullptr ? screen->GetComponent<MainUIPanel>() : nullptr;
        if (panel == nullptr) {
            // A broken template still gives a screen object, so that callers never get none.
            engine::GameObject& host = screen != nullptr ? *screen : engine::GameObject::Create("MainUIPanel");
            panel = &host.AddComponent<MainUIPanel>();
        }
        s_Instance = panel;
        if (GameData::CurScene != GameScene::Home) {
            panel->GetGameObject().SetActive(false);
        }
    }
    return *s_Instance.Get();
}

MainUIPanel* MainUIPanel::Existing()
{
    MainUIPanel* panel = s_Instance.Get();
    return panel != nullptr && !panel->GetGameObject().IsDestroying() ? panel : nullptr;
}

void MainUIPanel::TryClose()
{
    if (MainUIPanel* panel = Existing()) {
        panel->Hide(true);
        s_Instance = nullptr;
    }
}

void MainUIPanel::OnItemAwake()
{
    if (engine::GameObject* play = GetGameObject().Find("FixedPage/BtnPlay")) {
        if (auto* button = play->GetComponent<engine::Button>()) {
            m_Play = button->OnClick().Subscribe([] { GameRuntimeManager::Instance().EnterGamePlay(true); });
        }
    }
}

void MainUIPanel::InitMainUIPanel(bool isFirst)
{
    m_HomePage = &m_Home;
    m_RankPage = &m_Rank;
    ++m_InitCount;
    m_LastIsFirst = isFirst;
    Show();
    if (isFirst) {
        UIManager::Instance().EnableInput(false);
        Delay(
            [] {
                UIManager::Instance().EnableInput(true);
                WorkflowHelper::HomeSeqBegin();
            },
            0.5f);
    }
    CheckDecorationGuide();
    HttpUtils::BaseRequest();
    GameController::UnloadUnusedAssets();
}

void MainUIPanel::CheckDecorationGuide()
{
    if (EncryptSet::HasKey(kDressGuideKey) || UserData::GetItemNum(99994) <= 0) {
        return;
    }
    engine::GameObject* button = GetGameObject().Find("FixedPage/BtnDecorate");
    EvtGuideStart start;
    start.Guide = GuideType::Decoration;
    if (button != nullptr) {
        start.Trans = &button->GetTransform();
    }
    AppArchitecture::Interface().SendEvent(start);
    EncryptSet::SetString(kDressGuideKey, "1");
}
