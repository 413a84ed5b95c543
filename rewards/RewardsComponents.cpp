/*
 * Enters the component types used to present rewards into the engine's component registry, each
 * under a text key. The single function is a run of separate Register calls that share no state,
 * so none of them relies on the one before it. A further component that templates look up by name
 * needs its own include and call here.
 */
#include "rewards/RewardsComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "rewards/AutoRemoveOnFinish.h"
#include "rewards/AwardItem.h"
#include "rewards/BoxItem.h"
#include "rewards/ChestItem.h"
#include "rewards/CommonAwardItemCell.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "rewards/CommonHomeGetRewardTip2.h"
#include "rewards/CommonRewardTip.h"
#include "rewards/DailySignPanel.h"
#include "rewards/OpenBoxView.h"
#include "rewards/OpenChest.h"
#include "rewards/SignCell.h"
#include "rewards/StarAni.h"

void RegisterRewardsComponents()
{
    // The key repeats the spelling of the C++ type, here and below; renaming a class leaves the
    // string as it was.
    engine::ComponentRegistry::Register<StarAni>("StarAni");
    engine::ComponentRegistry::Register<CommonAwardItemCell>("CommonAwardItemCell");
    engine::ComponentRegistry::Register<AwardItem>("AwardItem");
    engine::ComponentRegistry::Register<AutoRemoveOnFinish>("AutoRemoveOnFinish");
    engine::ComponentRegistry::Register<CommonHomeGetRewardTip>("CommonHomeGetRewardTip");
    engine::ComponentRegistry::Register<CommonHomeGetRewardTip2>("CommonHomeGetRewardTip2");
    engine::ComponentRegistry::Register<DailySignPanel>("DailySignPanel");
    engine::ComponentRegistry::Register<SignCell>("SignCell");
    engine::ComponentRegistry::Register<BoxItem>("BoxItem");
    engine::ComponentRegistry::Register<ChestItem>("ChestItem");
    engine::ComponentRegistry::Register<OpenChest>("OpenChest");
    engine::ComponentRegistry::Register<OpenBoxView>("OpenBoxView");
    engine::ComponentRegistry::Register<CommonRewardTip>("CommonRewardTip");
}
