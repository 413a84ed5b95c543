/*
 * Ties the component names that home and meta-progression templates use to the C++ classes behind
 * them. One call first runs the registration of the two event modules, then adds the types below
 * to engine::ComponentRegistry, each under a string equal to its class name. Nothing is kept here
 * between calls; the call only has to come before a template naming one of these types is loaded.
 */
#include "home/HomeComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "events/EventsComponents.h"
#include "home/ABParticalFixed.h"
#include "home/ActFreeCoin.h"
#include "home/AreaCapture.h"
#include "home/DecorateViewUIPanel.h"
#include "home/DecorationUI.h"
#include "home/GoldReserveGetTip.h"
#include "home/I18nImage.h"
#include "home/I18nText.h"
#include "home/LanguageItem.h"
#include "home/LevelChestUIPanel.h"
#include "home/MLCanvasScaler.h"
#include "home/MainUIPanel.h"
#include "home/MainUI_Areas.h"
#include "home/MainUI_FixedPage.h"
#include "home/MainUI_Home_But.h"
#include "home/MoreFlowerTip.h"
#include "home/MoveToTarget.h"
#include "home/NewSettingDialog.h"
#include "home/PageView.h"
#include "home/RankItem.h"
#include "home/RedPointComponent.h"
#include "home/SceneCompleteReward.h"
#include "home/SetLanguage.h"
#include "home/SettingPlayerUIPanel.h"
#include "home/StarChestUIPanel.h"
#include "home/TaskDetailPanel.h"
#include "home/TaskOpenTipDialog.h"
#include "home/TaskRewardAniDialog.h"
#include "home/TaskRewardUIPanel.h"
#include "home/TipDialog.h"
#include "home/TransitionUIPanel.h"
#include "home/TurntableUIPanel.h"
#include "home/VoteUIPanel.h"
#include "progression_events/ProgressionEventsComponents.h"
#include "shop/DiscountGiftBtnRefresh.h"

// To add a component, include its header above and register it here with one line. The string is a
// plain literal, so renaming a class in C++ leaves its template name as it was, and changing the
// string means changing the templates that use it as well.
void RegisterHomeComponents()
{
    // The live events' entry buttons stand on the home page and the win strip, their panels above them.
    RegisterEventsComponents();
    RegisterProgressionEventsComponents();
    // Localised labels and the language picker.
    engine::ComponentRegistry::Register<I18nText>("I18nText");
    // The base I18n gets no entry here: its ApplyValue shows nothing, so a template names a
    // concrete label, this one or I18nText.
    engine::ComponentRegistry::Register<I18nImage>("I18nImage");
    engine::ComponentRegistry::Register<SetLanguage>("SetLanguage");
    engine::ComponentRegistry::Register<LanguageItem>("LanguageItem");
    // Home pop-ups and badges.
    engine::ComponentRegistry::Register<RedPointComponent>("RedPointComponent");
    engine::ComponentRegistry::Register<ActFreeCoin>("ActFreeCoin");
    engine::ComponentRegistry::Register<VoteUIPanel>("VoteUIPanel");
    engine::ComponentRegistry::Register<GoldReserveGetTip>("GoldReserveGetTip");
    engine::ComponentRegistry::Register<TipDialog>("TipDialog");
    engine::ComponentRegistry::Register<NewSettingDialog>("NewSettingDialog");
    engine::ComponentRegistry::Register<SettingPlayerUIPanel>("SettingPlayerUIPanel");
    // This and the next two item types have no include of their own name above, so look for them
    // by class name.
    engine::ComponentRegistry::Register<PlayerImgItem>("PlayerImgItem");
    engine::ComponentRegistry::Register<BadgeImgItem>("BadgeImgItem");
    engine::ComponentRegistry::Register<FramerImgItem>("FramerImgItem");
    engine::ComponentRegistry::Register<TurntableUIPanel>("TurntableUIPanel");
    // No include above bears this name or the next one either.
    engine::ComponentRegistry::Register<WinningStreakQuit>("WinningStreakQuit");
    engine::ComponentRegistry::Register<WinningStreakTip>("WinningStreakTip");
    // The chest progress dialogs.
    engine::ComponentRegistry::Register<LevelChestUIPanel>("LevelChestUIPanel");
    engine::ComponentRegistry::Register<StarChestUIPanel>("StarChestUIPanel");
    // Decoration: the screen, its view panel and its dialogs.
    engine::ComponentRegistry::Register<DecorationUI>("DecorationUI");
    engine::ComponentRegistry::Register<DecorateViewUIPanel>("DecorateViewUIPanel");
    engine::ComponentRegistry::Register<SceneCompleteReward>("SceneCompleteReward");
    engine::ComponentRegistry::Register<MoreFlowerTip>("MoreFlowerTip");
    // The decoration areas' capture rig.
    engine::ComponentRegistry::Register<AreaCapture>("AreaCapture");
    // The areas page's card.
    engine::ComponentRegistry::Register<MainUI_AreaItem>("MainUI_AreaItem");
    // The home page's feature buttons and the ranks page's rows.
    engine::ComponentRegistry::Register<MainUI_Home_But>("MainUI_Home_But");
    engine::ComponentRegistry::Register<RankItem>("RankItem");
    // The collect-task screens.
    engine::ComponentRegistry::Register<TaskDetailPanel>("TaskDetailPanel");
    engine::ComponentRegistry::Register<TaskOpenTipDialog>("TaskOpenTipDialog");
    engine::ComponentRegistry::Register<TaskRewardAniDialog>("TaskRewardAniDialog");
    engine::ComponentRegistry::Register<TaskRewardUIPanel>("TaskRewardUIPanel");
    // The home screen, its pager and its fixed bars.
    engine::ComponentRegistry::Register<MainUIPanel>("MainUIPanel");
    // A type is found by its own string, so the pager needs an entry for each of its three types,
    // not just for PageView.
    engine::ComponentRegistry::Register<PageView>("PageView");
    engine::ComponentRegistry::Register<PageDot>("PageDot");
    engine::ComponentRegistry::Register<PageItem>("PageItem");
    engine::ComponentRegistry::Register<MainUI_FixedPage>("MainUI_FixedPage");
    // The header comes from the shop folder, yet the name is registered with the home types, so a
    // template holding this button depends on this function having run.
    engine::ComponentRegistry::Register<DiscountGiftBtnRefresh>("DiscountGiftBtnRefresh");
    // Screen fitting and small utilities.
    engine::ComponentRegistry::Register<MLCanvasScaler>("MLCanvasScaler");
    engine::ComponentRegistry::Register<MoveToTarget>("MoveToTarget");
    engine::ComponentRegistry::Register<TransitionUIPanel>("TransitionUIPanel");
    // The string has to match the template letter for letter, so this spelling stays as it is, as
    // does FramerImgItem above.
    engine::ComponentRegistry::Register<ABParticalFixed>("ABParticalFixed");
}
