/*
 * Pairs the foundation's component types with the string names that templates use. The one
 * function here registers the plain components directly, then hands over to two helpers that
 * register the scroll list and control groups. It keeps no state of its own: the pairs go into the
 * engine's component registry.
 */
#include "foundation/FoundationComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "foundation/components/PreviewProps.h"
#include "foundation/components/RewardPreviewData.h"
#include "foundation/pools/AutoDestroy.h"
#include "foundation/scroll_list/ScrollListComponents.h"
#include "foundation/ui_base/UIEventListener.h"
#include "foundation/ui_root/UINotchAdapter.h"

#include "foundation/components/ButtonEffect.h"
#include "foundation/components/ClickScale.h"
#include "foundation/components/ControlComponents.h"
#include "foundation/components/CountDown.h"
#include "foundation/components/GlobalClickHandler.h"
#include "foundation/components/HeadFrame.h"
#include "foundation/components/LoadingRotate.h"
#include "foundation/components/ToggleButton.h"
#include "foundation/tools/EditPreviewBtn.h"
#include "foundation/tools/SettingHeadFrame.h"
#include "foundation/tools/SkeletonMatchRect.h"
#include "foundation/tools/SpriteRef.h"
#include "foundation/tools/TopShowModel.h"
#include "rewards/AwardTip.h"

// The type argument and the string are not tied together by the compiler, so a misspelled name
// still builds and the type is then registered under the wrong name. When a class is renamed, keep
// its string as long as templates use it.
void RegisterFoundationComponents()
{
    engine::ComponentRegistry::Register<AutoDestroy>("AutoDestroy");
    engine::ComponentRegistry::Register<PreviewProps>("PreviewProps");
    engine::ComponentRegistry::Register<RewardPreviewData>("RewardPreviewData");
    engine::ComponentRegistry::Register<UIEventListener>("UIEventListener");
    engine::ComponentRegistry::Register<UINotchAdapter>("UINotchAdapter");

    // Common UI components and the UI tools' components.
    engine::ComponentRegistry::Register<CountDown>("CountDown");
    engine::ComponentRegistry::Register<ButtonEffect>("ButtonEffect");
    engine::ComponentRegistry::Register<ClickScale>("ClickScale");
    engine::ComponentRegistry::Register<LoadingRotate>("LoadingRotate");
    engine::ComponentRegistry::Register<ToggleButton>("ToggleButton");
    engine::ComponentRegistry::Register<TopShowModel>("TopShowModel");
    engine::ComponentRegistry::Register<EditPreviewBtn>("EditPreviewBtn");
    engine::ComponentRegistry::Register<SkeletonMatchRect>("SkeletonMatchRect");
    engine::ComponentRegistry::Register<SettingHeadFrame>("SettingHeadFrame");
    engine::ComponentRegistry::Register<HeadFrame>("HeadFrame");
    engine::ComponentRegistry::Register<GlobalClickHandler>("GlobalClickHandler");
    engine::ComponentRegistry::Register<SpriteRef>("SpriteRef");
    // The reward tip that the screen base builds for previews.
    engine::ComponentRegistry::Register<AwardTip>("AwardTip");

    // These two groups keep their own lists of names, so a new scroll list or control component
    // belongs in its group's function and not in the list above.
    RegisterScrollListComponents();
    RegisterControlComponents();
}
