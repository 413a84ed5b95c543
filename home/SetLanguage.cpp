/*
 * Keeps one language picker behind a static reference and reuses it: ShowView loads the screen
 * only when that reference is empty, then activates and shows it. The entries are built once, when
 * the dialog awakes, from the list I18n returns. A choice made through the static SelectLanguage
 * reaches the live dialog, which moves the mark, switches the language and hides.
 */
#include "home/SetLanguage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "foundation/pools/TemplateLoadManager.h"
#include "foundation/ui_base/UIEventListener.h"
#include "foundation/ui_root/UIManager.h"
#include "home/LanguageItem.h"

void SetLanguage::ShowView()
{
    if (!mInstance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        SetLanguage* dialog = screen != nullptr ? screen->GetComponent<SetLanguage>() : nullptr;
        if (dialog == nullptr) {
            engine::Log::Error(std::string("[SetLanguage] ") + kPath + " has no SetLanguage");
            return;
        }
        mInstance = dialog;
    }
    mInstance->GetGameObject().SetActive(true);
    mInstance->ShowEx();
}

void SetLanguage::SelectLanguage(LanguageType lan)
{
    if (mInstance) {
        mInstance->OnSelectLanguage(lan);
    }
}

void SetLanguage::ReadTemplate(engine::TemplateReader& reader, SetLanguage& dialog)
{
    reader("content", dialog.m_ContentPath);
}

void SetLanguage::OnItemAwake()
{
    mInstance = this;
    isMaskClose = true;
    if (m_Built) {
        return;
    }
    m_Built = true;
    // Its close button closes it as a tap on the mask does.
    if (engine::GameObject* close = GetGameObject().Find("Frame/Close")) {
        // The handler holds a Ref instead of a bare this and tests it on each tap, so a tap that
        // outlives the dialog does nothing.
        engine::Ref<SetLanguage> self(this);
        UIEventListener::Get(*close).onClick = [self](engine::GameObject&) {
            if (self && self->Interactable()) {
                self->Close();
            }
        };
    }
    engine::GameObject* content = GetGameObject().Find(m_ContentPath);
    if (content == nullptr) {
        engine::Log::Error("[SetLanguage] no content node \"" + m_ContentPath + "\"");
        return;
    }
    Content = &content->GetTransform();
    const std::vector<LanguageType> languages = I18n::GetLanguages();
    for (std::size_t i = 0; i < languages.size(); ++i) {
        LanguageItem* item = TemplateLoadManager::CreateFromTemplate<LanguageItem>(kItemPath, content);
        if (item == nullptr) {
            return;
        }
        // Named by language, so that each entry has a path of its own.
        item->GetGameObject().SetName("LanguageItem_" + I18n::GetLanguageName(languages[i]));
        item->Init(languages[i], I18n::GetLanguageName(languages[i]));
        item->SetSelect(languages[i] == I18n::CurLan());
        // The line goes under every entry but the last: with three languages, indexes 0 and 1 show
        // it and index 2 does not.
        item->ShowLine(i + 1 < languages.size());
        LanItems.emplace_back(item);
    }
}

void SetLanguage::OnSelectLanguage(LanguageType lan)
{
    // Every entry is set, not just the chosen one, so the old mark is cleared in the same pass.
    for (const engine::Ref<LanguageItem>& item : LanItems) {
        if (item) {
            item->SetSelect(item->LanType == lan);
        }
    }
    I18n::SetLanguage(lan);
    Hide();
}
