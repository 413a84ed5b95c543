#include "home/HomeComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "home/I18nImage.h"
#include "home/I18nText.h"
#include "home/LanguageItem.h"
#include "home/LevelChestUIPanel.h"
#include "home/SetLanguage.h"
#include "home/StarChestUIPanel.h"

void RegisterHomeComponents()
{
    // Localised labels and the language picker.
    engine::ComponentRegistry::Register<I18nText>("I18nText");
    engine::ComponentRegistry::Register<I18nImage>("I18nImage");
    engine::ComponentRegistry::Register<SetLanguage>("SetLanguage");
    engine::ComponentRegistry::Register<LanguageItem>("LanguageItem");
    // The chest progress dialogs.
    engine::ComponentRegistry::Register<LevelChestUIPanel>("LevelChestUIPanel");
    engine::ComponentRegistry::Register<StarChestUIPanel>("StarChestUIPanel");
}
