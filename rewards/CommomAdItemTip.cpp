/*
 * Keeps one item tip open at a time and closes it from either of its two buttons. Instance returns
 * the open tip or builds and binds a new one, and CloseUI raises Close, forgets the instance and
 * destroys the object.
 */
#include "rewards/CommomAdItemTip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui_root/UIManager.h"

CommomAdItemTip& CommomAdItemTip::Instance()
{
    if (CommomAdItemTip* open = instance.Get()) {
        return *open;
    }
    UIManager& ui = UIManager::Instance();
    engine::GameObject* screen = ui.LoadUi(kPath);
    if (screen == nullptr) {
        engine::Log::Error(std::string("[CommomAdItemTip] ") + kPath + " did not load");
        engine::GameObject* parent = ui.Root() != nullptr ? &ui.Root()->GetGameObject() : nullptr;
        // A bare object keeps the returned reference valid when the template fails; it has no
        // children, so Init warns about both buttons and the tip has to be closed from code.
        screen = &engine::RectTransform::CreateObject("CommonAdItemTip", parent).GetGameObject();
    }
    CommomAdItemTip& tip = screen->GetOrAddComponent<CommomAdItemTip>();
    tip.Init(screen->GetTransform());
    instance = &tip;
    return tip;
}

void CommomAdItemTip::Init(engine::Transform& root)
{
    InitTrans(root);
    // Drops earlier subscribers, so handlers must be added after Init, that is, once Instance has
    // returned.
    Close.Clear();
    m_Trans = &root;
    engine::GameObject& self = root.GetGameObject();
    m_Mask = self.Find("mask");
    if (engine::GameObject* list = self.Find("ItemList")) {
        itemListTrans = &list->GetTransform();
    }
    engine::Ref<CommomAdItemTip> tip(this);
    for (auto [name, member] : {std::pair{"getBtn", &getBtn}, std::pair{"maskCloseBtn", &maskCloseBtn}}) {
        engine::GameObject* object = self.Find(name);
        if (object == nullptr) {
            engine::Log::Warning(std::string("[CommomAdItemTip] the template lacks ") + name);
            continue;
        }
        engine::Button& button = object->GetOrAddComponent<engine::Button>();
        *member = &button;
        // The handler holds a Ref instead of this, so a click arriving after the tip is gone does
        // nothing.
        button.OnClick().Subscribe([tip] {
            if (CommomAdItemTip* open = tip.Get()) {
                open->CloseUI();
            }
        });
    }
}

void CommomAdItemTip::CloseUI()
{
    if (m_Closed) {
        return;
    }
    // Set before Close is raised, so a subscriber that calls CloseUI again returns at once and the
    // event fires a single time.
    m_Closed = true;
    ItemBase::CloseUI();
    Close.Invoke();
    if (instance.Get() == this) {
        instance = nullptr;
    }
    Hide(true);
}
