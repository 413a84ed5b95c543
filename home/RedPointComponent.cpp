/*
 * Drives a badge from a saved count. Enabling it subscribes to RedPointChange and draws at once;
 * each later message derives the path from the badge kind again and redraws. Since a zero count
 * can switch off the badge's own object, m_SelfHidden tells that case from being disabled from
 * outside, and only the latter ends the subscription.
 */
#include "home/RedPointComponent.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "foundation/notify/AppMessenger.h"
#include "home/NodeNames.h"
#include "services/UserData.h"

std::string RedPointComponent::PathOf(RedModelType type)
{
    // A negative kind turns into a huge unsigned index and fails the upper bound, so it gives an
    // empty path just as 0 and too large values do.
    const auto index = static_cast<std::size_t>(type);
    const std::vector<std::string>& list = NodeNames::NodeList();
    return index >= 1 && index < list.size() ? list[index] : std::string();
}

void RedPointComponent::ReadTemplate(engine::TemplateReader& reader, RedPointComponent& component)
{
    reader("redModelType", component.m_TypeValue);
    component.m_RedModelType = static_cast<RedModelType>(component.m_TypeValue);
}

void RedPointComponent::Awake()
{
    engine::GameObject& self = GetGameObject();
    m_RedPointTrans = self.Find("pointIcon");
    m_ExclamationPointTrans = self.Find("exclamationIcon");
    engine::GameObject* num = self.Find("pointIcon/pointNum");
    // The number may sit inside the dot or directly below the badge; the nested place is tried
    // first.
    if (num == nullptr) {
        num = self.Find("pointNum");
    }
    m_RedPointNumText = num != nullptr ? num->GetComponent<engine::Label>() : nullptr;
}

void RedPointComponent::Listen(bool on)
{
    // Repeated calls with the same state do nothing, so OnEnable cannot subscribe twice and
    // OnDestroy can follow OnDisable without a second removal.
    if (on == m_Listening) {
        return;
    }
    m_Listening = on;
    const int id = static_cast<int>(MessageDefines::RedPointChange);
    // Adding and removing use the same object and method, so the removal names the listener that
    // was added.
    const engine::Delegate<void()> listener = engine::Delegate<void()>::Of(this, &RedPointComponent::OnRedPointChange);
    if (on) {
        engine::Log::Info("ENABLE:::" + GetGameObject().Name());
        AppMessenger::Instance().AddListener<>(id, listener);
    } else {
        engine::Log::Info("DISABLE:::" + GetGameObject().Name());
        AppMessenger::Instance().RemoveListener<>(id, listener);
    }
}

void RedPointComponent::OnEnable()
{
    m_SelfHidden = false;
    Listen(true);
    OnRedPointChange();
}

void RedPointComponent::OnDisable()
{
    // After hiding itself the badge must stay subscribed, or no later count could bring it back.
    if (!m_SelfHidden) {
        Listen(false);
    }
}

void RedPointComponent::OnDestroy() { Listen(false); }

void RedPointComponent::OnRedPointChange()
{
    InitRedNodeName();
    InitRedPoint();
}

void RedPointComponent::InitRedNodeName() { m_RedNodeName = PathOf(m_RedModelType); }

void RedPointComponent::SetBadgeShown(bool shown)
{
    engine::GameObject& self = GetGameObject();
    if (self.ActiveSelf() == shown) {
        return;
    }
    // Set before SetActive because OnDisable reads it to decide whether to unsubscribe.
    m_SelfHidden = !shown;
    self.SetActive(shown);
}

void RedPointComponent::InitRedPoint()
{
    if (m_RedPointTrans) {
        m_RedPointTrans->SetActive(false);
    }
    if (m_ExclamationPointTrans) {
        m_ExclamationPointTrans->SetActive(false);
    }
    // Without a path both icons stay hidden and the badge's own active state is left as it is.
    if (m_RedNodeName.empty()) {
        return;
    }
    const std::int32_t count = UserData::GetRedPointNum(m_RedNodeName);
    const auto showExclamation = [this](bool shown) {
        if (m_ExclamationPointTrans) {
            m_ExclamationPointTrans->SetActive(shown);
        }
    };
    // These two kinds stay visible at a count of 0; only their exclamation mark goes.
    if (m_RedNodeName == NodeNames::GoldReserve || m_RedNodeName == NodeNames::CollectTask) {
        SetBadgeShown(true);
        showExclamation(count > 0);
    } else if (m_RedNodeName == NodeNames::Star) {
        SetBadgeShown(true);
        const std::int32_t collectable = UserData::AchievmentCanGetNum();
        // Collectable achievements win over the saved count: with 3 collectable the dot reads "3"
        // and the exclamation mark stays hidden, even if the count is above 0.
        if (collectable > 0) {
            if (m_RedPointTrans) {
                m_RedPointTrans->SetActive(true);
            }
            if (m_RedPointNumText) {
                m_RedPointNumText->SetText(std::to_string(collectable));
            }
        } else {
            showExclamation(count > 0);
        }
    } else {
        showExclamation(count > 0);
        SetBadgeShown(count > 0);
    }
}

// Leaves m_RedNodeName alone, so the next RedPointChange redraws the badge from its own kind's
// path, not from nodeName.
void RedPointComponent::InitRedPointState(const std::string& nodeName)
{
    const bool shown = UserData::GetRedPointNum(nodeName) > 0;
    if (m_ExclamationPointTrans) {
        m_ExclamationPointTrans->SetActive(shown);
    }
    SetBadgeShown(shown);
}
