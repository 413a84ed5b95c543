#include "foundation/FoundationComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "foundation/components/RewardPreviewData.h"
#include "foundation/pools/AutoDestroy.h"
#include "foundation/ui_base/UIEventListener.h"
#include "foundation/ui_root/UINotchAdapter.h"

void RegisterFoundationComponents()
{
    engine::ComponentRegistry::Register<AutoDestroy>("AutoDestroy");
    engine::ComponentRegistry::Register<RewardPreviewData>("RewardPreviewData");
    engine::ComponentRegistry::Register<UIEventListener>("UIEventListener");
    engine::ComponentRegistry::Register<UINotchAdapter>("UINotchAdapter");
}
