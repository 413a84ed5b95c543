/*
 * Switches an item on and off in place, keeps the UI root's list of open pages informed, and looks
 * up the item's reminder image and text.
 */
#include "foundation/ui_base/ItemBase.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"

namespace {

// Serves both GetReminder overloads; each pointer becomes null when its exact path holds no such
// component.
template <class Text>
void FindReminder(const engine::GameObject& item, engine::Image*& image, Text*& text)
{
    Bind<engine::Image>(image, item, "background/remind", kAtPath);
    Bind<Text>(text, item, "background/time bg/time text", kAtPath);
}

} // namespace

void ItemBase::Show()
{
    // SelfObject is empty until CreationHook or InitTrans sets it; until then the item is listed
    // without being activated.
    if (SelfObject) {
        SelfObject->SetActive(true);
    }
    UIManager::Instance().AddOpanPageToList(this, true);
}

void ItemBase::Hide(bool bDestroy)
{
    if (SelfObject) {
        SelfObject->SetActive(false);
    }
    // A plain hide leaves the item listed as open.
    if (bDestroy) {
        UIManager::Instance().AddOpanPageToList(this, false);
    }
}

void ItemBase::InitTrans(engine::Transform& trans) { SelfObject = &trans.GetGameObject(); }

void ItemBase::GetReminder(engine::Image*& image, engine::Label*& text) const
{
    FindReminder(GetGameObject(), image, text);
}

void ItemBase::GetReminder(engine::Image*& image, engine::RichLabel*& text) const
{
    FindReminder(GetGameObject(), image, text);
}
