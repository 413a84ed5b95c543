/*
 * Opens a full-screen panel that hosts its own DecorationUI and hands control back to the home
 * screen on leaving. Instance() loads the panel on demand, ShowDecorateView builds the inner
 * screen once and replays the area, and ExitViewModel ends it. The area id cached on showing is
 * what the home page is told on exit.
 */
#include "home/DecorateViewUIPanel.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui_root/UIManager.h"
#include "home/DecorationUI.h"
#include "home/MainUIPanel.h"

namespace {

constexpr const char* kLogTag = "[DecorateViewUIPanel] ";
constexpr float kBannerOffset = 160.0f;

} // namespace

DecorateViewUIPanel& DecorateViewUIPanel::Instance()
{
    if (!s_Instance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        if (screen == nullptr) {
            engine::Log::Error(std::string(kLogTag) + kPath + " did not load");
            // The method returns a reference, so a failed load still needs an object to carry the
            // panel; a bare one is made.
            screen = &engine::GameObject::Create("DecorateViewUIPanel", nullptr);
        }
        DecorateViewUIPanel& panel = screen->GetOrAddComponent<DecorateViewUIPanel>();
        if (engine::GameObject* bg = screen->Find("ImgBg")) {
            panel.m_Bg = &bg->GetTransform();
        } else {
            engine::Log::Warning(std::string(kLogTag) + "the template lacks ImgBg");
            panel.m_Bg = &screen->GetTransform();
        }
        s_Instance = &panel;
    }
    return *s_Instance;
}

void DecorateViewUIPanel::ShowDecorateView(std::int32_t areaId)
{
    Show();
    nCacheID = areaId;
    // The inner screen is built on the first call; later calls reuse it and just replay the area.
    if (!m_DecorateUI && m_Bg) {
        engine::GameObject* screen = engine::Instantiate(DecorationUI::kTemplatePath, &m_Bg->GetGameObject());
        if (screen == nullptr) {
            engine::Log::Error(std::string(kLogTag) + DecorationUI::kTemplatePath + " did not load");
            return;
        }
        screen->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        // Placed first among its siblings, it is drawn behind the panel's other controls.
        screen->SetAsFirstSibling();
        if (engine::RectTransform* rect = engine::RectTransform::Of(*screen)) {
            rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
            rect->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
            rect->SetSizeDelta(engine::Vector2(0.0f, 0.0f));
            rect->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
        }
        m_DecorateUI = &screen->GetOrAddComponent<DecorationUI>();
    }
    if (m_DecorateUI) {
        m_DecorateUI->ShowViewScene(areaId);
    }
}

void DecorateViewUIPanel::ExitViewModel()
{
    // Cleared before hiding, so Existing() gives null at once and the next Instance() loads a new
    // panel.
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
    Hide(true);
    if (MainUIPanel* home = MainUIPanel::Existing()) {
        home->ShowOrHidePageArea(true, nCacheID);
        home->EnablePageScroll(true);
    }
}

void DecorateViewUIPanel::AdaptiveBanner()
{
    // Raises the bottom edge by 160 when a banner can show and puts it back to 0 otherwise; the
    // left edge keeps its value.
    if (engine::RectTransform* rect = engine::RectTransform::Of(GetGameObject())) {
        const float bottom = AdMediationManager::Instance().IsCanShowBanner() ? kBannerOffset : 0.0f;
        rect->SetOffsetMin(engine::Vector2(rect->OffsetMin().x, bottom));
    }
}
