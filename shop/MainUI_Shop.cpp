#include "shop/MainUI_Shop.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextGraphic.h"
#include "home/MainUIPanel.h"
#include "services/GameConfig.h"
#include "services/GameData.h"
#include "services/ItemConfig.h"

#include <string>

namespace {

void RaiseTop(engine::GameObject* object, float by)
{
    auto* rect = object != nullptr ? dynamic_cast<engine::RectTransform*>(&object->GetTransform()) : nullptr;
    if (rect == nullptr) {
        return;
    }
    engine::Vector2 offset = rect->OffsetMax();
    offset.y += by;
    rect->SetOffsetMax(offset);
}

engine::RectTransform* RectOf(engine::Transform* t) { return dynamic_cast<engine::RectTransform*>(t); }

} // namespace

MainUI_Shop::MainUI_Shop(engine::Transform& page) : m_Trans(&page)
{
    engine::GameObject& root = page.GetGameObject();
    if (engine::GameObject* coin = root.Find("ImgTop/ImgCoin")) {
        m_CoinTrans = &coin->GetTransform();
    }
    if (engine::GameObject* label = root.Find("ImgTop/ImgCoin/Txt")) {
        m_TxtClon = label->GetComponent<engine::TextGraphic>();
    }
    engine::GameObject* scroll = root.Find("ScrollView");
    if (GameData::HomeTopOffsetY < 0.0f) {
        RaiseTop(scroll, GameData::HomeTopOffsetY + 60.0f);
    }
    if (scroll != nullptr) {
        m_ScrowView = scroll->GetComponent<engine::ScrollRect>();
        if (engine::GameObject* content = scroll->Find("Viewport/Content")) {
            m_Content = &content->GetTransform();
        }
    }
    if (!m_ScrowView || !m_Content) {
        engine::Log::Error("[MainUI_Shop] the page lacks ScrollView or its Viewport/Content");
    }
    if (engine::GameObject* close = root.Find("ImgTop/ButClose")) {
        close->SetActive(false);
    }
    if (GameConfig::bFixedMainUITop && GameData::HomeTopOffsetY < 0.0f) {
        RaiseTop(root.Find("ImgTop"), GameData::HomeTopOffsetY);
    }
    m_Catalogue.Bind(m_Content.Get(), m_TxtClon.Get());
    m_Catalogue.onRemoveAdBought = [] {
        if (MainUIPanel* home = MainUIPanel::Existing()) {
            home->RemoveAdSuccess();
        }
    };
    RegisterMessenger(true);
}

MainUI_Shop::~MainUI_Shop() { RegisterMessenger(false); }

void MainUI_Shop::InitPage() { m_Catalogue.BuildList(); }

void MainUI_Shop::CloseUI()
{
    RegisterMessenger(false);
    if (engine::Transform* page = m_Trans.Get()) {
        engine::Destroy(page->GetGameObject());
    }
}

void MainUI_Shop::GetChildID(std::int32_t nShopId)
{
    engine::Transform* content = m_Content.Get();
    if (content == nullptr) {
        return;
    }
    const std::string name = std::to_string(nShopId);
    for (std::size_t i = 0; i < content->ChildCount(); ++i) {
        if (content->GetChild(i)->GetGameObject().Name() == name) {
            CenterOnChild(static_cast<std::int32_t>(i));
            return;
        }
    }
}

float MainUI_Shop::GetChildItemHeight(std::int32_t index) const
{
    engine::Transform* content = m_Content.Get();
    if (content == nullptr || index < 0 || static_cast<std::size_t>(index) >= content->ChildCount()) {
        return 0.0f;
    }
    engine::RectTransform* rect = RectOf(content->GetChild(static_cast<std::size_t>(index)));
    return rect != nullptr ? rect->GetRect().height : 0.0f;
}

float MainUI_Shop::GetChildItemWidth(std::int32_t index) const
{
    engine::Transform* content = m_Content.Get();
    if (content == nullptr || index < 0 || static_cast<std::size_t>(index) >= content->ChildCount()) {
        return 0.0f;
    }
    engine::RectTransform* rect = RectOf(content->GetChild(static_cast<std::size_t>(index)));
    return rect != nullptr ? rect->GetRect().width : 0.0f;
}

void MainUI_Shop::CenterOnChild(std::int32_t nIndex)
{
    engine::Transform* content = m_Content.Get();
    engine::ScrollRect* view = m_ScrowView.Get();
    if (content == nullptr || view == nullptr || nIndex < 0 ||
        static_cast<std::size_t>(nIndex) >= content->ChildCount()) {
        return;
    }
    const engine::RectTransform* viewRect = RectOf(&view->GetGameObject().GetTransform());
    const float viewHeight = viewRect != nullptr ? viewRect->GetRect().height : 0.0f;
    const auto* layout = content->GetGameObject().GetComponent<engine::VerticalLayoutGroup>();
    const float spacing = layout != nullptr ? layout->Spacing() : 0.0f;
    const std::int32_t count = static_cast<std::int32_t>(content->ChildCount());
    const std::int32_t k = nIndex + 1 < count ? nIndex + 1 : nIndex;
    float target = GetChildItemHeight(0) / 2.0f - viewHeight / 2.0f;
    for (std::int32_t i = 1; i <= k; ++i) {
        target += spacing + GetChildItemHeight(i) / 2.0f + GetChildItemHeight(i - 1) / 2.0f;
    }
    engine::Log::Info(std::to_string(nIndex));
    engine::Tweens::LocalMoveY(*content, target, 0.5f).SetEase(engine::Ease::Linear);
}
