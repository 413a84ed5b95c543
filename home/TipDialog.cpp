/*
 * Opens one shared tip dialog on demand: ShowView loads the screen when no instance lives, keeps a
 * reference to it and passes the text to Show, which relies on OnItemAwake having bound txtTip.
 */
#include "home/TipDialog.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/ui_root/UIManager.h"

void TipDialog::ShowView(const std::string& tip)
{
    if (!s_Instance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        TipDialog* dialog = screen != nullptr ? screen->GetComponent<TipDialog>() : nullptr;
        if (dialog == nullptr) {
            engine::Log::Error(std::string("[TipDialog] ") + kPath + " has no TipDialog");
            return;
        }
        // Set only after a good load, so a failed one leaves the reference empty and the next tip
        // tries again.
        s_Instance = dialog;
    }
    s_Instance->Show(tip);
}

void TipDialog::ReadTemplate(engine::TemplateReader& reader, TipDialog& dialog)
{
    reader("txtTip", dialog.m_TxtTipPath);
}

void TipDialog::OnItemAwake()
{
    s_Instance = this;
    engine::GameObject* text = GetGameObject().Find(m_TxtTipPath);
    txtTip = text != nullptr ? text->GetComponent<engine::TextGraphic>() : nullptr;
    if (!txtTip) {
        engine::Log::Error("[TipDialog] no text at \"" + m_TxtTipPath + "\"");
    }
}

void TipDialog::Show(const std::string& tip)
{
    GetGameObject().SetActive(true);
    DialogBase::Show();
    // Without the text control the dialog still opens, just without the new tip.
    if (txtTip) {
        txtTip->SetText(tip);
    }
}
