/*
 * Drives the boot progress bar from an empty start to the hand-over. ShowLoadingUIPanel registers
 * OnUpdate as a panel action, OnUpdate eases the fill toward TargetProgress, and a full bar calls
 * LoadingCompleted, which unregisters it again. With the default target of 0.95 the bar cannot
 * finish until SetComplete raises the target to 1.
 */
#include "shell/ui/LoadingUIPanel.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/ui_root/UIManager.h"
#include "home/I18n.h"
#include "services/GameData.h"
#include "services/UserData.h"
#include "shell/AppMain.h"
#include "shell/boot/GameController.h"

#include <algorithm>

LoadingUIPanel& LoadingUIPanel::Instance()
{
    if (!s_Instance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kTemplatePath);
        // A missing template still gives a panel, so that the boot can complete.
        engine::GameObject& host = screen != nullptr ? *screen : engine::GameObject::Create("LoadingUIPanel");
        LoadingUIPanel& panel = host.GetOrAddComponent<LoadingUIPanel>();
        if (engine::GameObject* image = host.Find("ImgLoading/Img")) {
            panel.m_FillImage = image->GetComponent<engine::Image>();
        }
        if (engine::GameObject* text = host.Find("ImgLoading/Txt")) {
            panel.m_TxtProg = text->GetComponent<engine::Label>();
        }
        s_Instance = &panel;
    }
    return *s_Instance.Get();
}

void LoadingUIPanel::ShowLoadingUIPanel()
{
    Show();
    m_Fill = 0.0f;
    if (m_FillImage) {
        m_FillImage->SetFillAmount(0.0f);
    }
    UIManager::Instance().AddPanelAction(PageAction::Of(this, &LoadingUIPanel::OnUpdate), true);
}

void LoadingUIPanel::OnUpdate()
{
    const float f = m_Fill;
    const float target = TargetProgress;
    const float s = std::min(f + engine::Time::DeltaTime() * ProgressSpeed, target);
    // Below a full target the step shrinks with the remaining gap: at f = 0 and 0.95, k is 0.285,
    // so a 0.02 s frame adds 0.04 * 0.285 = 0.0114. At target 1, k is 0.9 and the last gap shrinks
    // tenfold per frame until rounding gives exactly 1.
    const float k = engine::Mathf::Clamp(target == 1.0f ? 0.9f : (target - f) * 0.3f, 0.0f, 1.0f);
    m_Fill = std::clamp(f + (s - f) * k, 0.0f, 1.0f);
    if (m_FillImage) {
        m_FillImage->SetFillAmount(m_Fill);
    }
    if (m_TxtProg) {
        m_TxtProg->SetText(engine::Format(I18n::GetValueOr("Loading_Progress", "Loading...{0}%"),
                                          engine::Format("{0:F0}", m_Fill * 100.0f)));
    }
    if (m_Fill >= 1.0f) {
        LoadingCompleted();
    }
}

void LoadingUIPanel::LoadingCompleted()
{
    if (m_Completed) {
        return;
    }
    m_Completed = true;
    UIManager::Instance().AddPanelAction(PageAction::Of(this, &LoadingUIPanel::OnUpdate), false);
    // Cleared before hiding, so a later Instance() builds a new panel.
    s_Instance = nullptr;
    Hide(true);
    GameController::UnloadUnusedAssets();
    // Read before the mark is set, because the hand-over needs the earlier answer.
    const bool enterGame = UserData::IsFirstLogin();
    if (enterGame) {
        UserData::SetFirstLogin();
    }
    AppMain::OnLaunchLoadFinish(enterGame, GameData::DebugMode());
}
