/*
 * Keeps a single waiting spinner that turns and counts down through an action registered with
 * UIManager. Instance finds or builds it, ShowBuyWaittingUIPanel starts the countdown and
 * registers the action, and CloseUI, called from outside or when time runs out, undoes both and
 * destroys the object. m_Registered keeps adding and removing the action in pairs across all of
 * these paths.
 */
#include "rewards/BuyWaitingUIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"

BuyWaitingUIPanel& BuyWaitingUIPanel::Instance()
{
    if (BuyWaitingUIPanel* open = _Instance.Get()) {
        return *open;
    }
    UIManager& ui = UIManager::Instance();
    engine::GameObject* screen = ui.LoadUi(kPath);
    if (screen == nullptr) {
        engine::Log::Warning(std::string("[BuyWaitingUIPanel] ") + kPath + " did not load; the spinner has no view");
        engine::GameObject* parent = ui.Root() != nullptr ? &ui.Root()->GetGameObject() : nullptr;
        // An empty object stands in for the screen, so callers still get a working countdown;
        // there is no circle to turn then.
        screen = &engine::RectTransform::CreateObject("BuyWaitingUIPanel", parent).GetGameObject();
    }
    BuyWaitingUIPanel& panel = screen->GetOrAddComponent<BuyWaitingUIPanel>();
    panel.Bind(screen->GetTransform());
    _Instance = &panel;
    return panel;
}

void BuyWaitingUIPanel::Bind(engine::Transform& root)
{
    InitTrans(root);
    if (engine::GameObject* circle = root.GetGameObject().Find("ImgCircle")) {
        m_ImgCircle = &circle->GetTransform();
    }
    // The action captures this, so it has to be removed before the panel is gone; CloseUI and
    // OnItemDestroy both see to that.
    m_Update = PageAction([this] { OnUpdate(); });
}

void BuyWaitingUIPanel::ShowBuyWaittingUIPanel()
{
    Show();
    // A repeated call resets the time but does not add the action a second time.
    m_fLifeTime = kLifeTime;
    if (!m_Registered) {
        m_Registered = true;
        UIManager::Instance().AddPanelAction(m_Update, true);
    }
}

void BuyWaitingUIPanel::OnUpdate()
{
    const float dt = engine::Time::DeltaTime();
    if (engine::Transform* circle = m_ImgCircle.Get()) {
        // Scaled by the frame time, so the speed does not depend on the frame rate: a 0.02 s frame
        // turns the circle by -2 degrees.
        circle->Rotate(engine::Vector3(0.0f, 0.0f, kDegreesPerSecond * dt));
    }
    m_fLifeTime -= dt;
    if (m_fLifeTime <= 0.0f) {
        CloseUI();
    }
}

void BuyWaitingUIPanel::CloseUI()
{
    if (m_Closed) {
        return;
    }
    m_Closed = true;
    if (m_Registered) {
        m_Registered = false;
        UIManager::Instance().AddPanelAction(m_Update, false);
    }
    // Cleared only if it still points here, so the next Instance call builds a new spinner instead
    // of returning this closed one.
    if (_Instance.Get() == this) {
        _Instance = nullptr;
    }
    Hide(true);
}

void BuyWaitingUIPanel::OnItemDestroy()
{
    if (m_Registered) {
        m_Registered = false;
        UIManager::Instance().AddPanelAction(m_Update, false);
    }
}

bool BuyWaitingUIPanel::IsShowing() const { return !m_Closed && SelfObject && SelfObject->ActiveInHierarchy(); }
