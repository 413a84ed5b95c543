#include "rewards/CommonHomeGetRewardTip2.h"

#include "engine/arch/Messenger.h"
#include "engine/core/Routine.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "services/ItemConfig.h"

#include <utility>

namespace {

bool& ShowFlag()
{
    static bool show = false;
    return show;
}

} // namespace

bool CommonHomeGetRewardTip2::IsShow() { return ShowFlag(); }

void CommonHomeGetRewardTip2::PlayAllAni(std::vector<HomeRewardInfo> rewards, std::function<void()> finish,
                                         engine::Transform* /*endTrans*/)
{
    ShowFlag() = true;
    StartRoutine(Arrive(std::move(rewards), std::move(finish)));
}

engine::Routine CommonHomeGetRewardTip2::Arrive(std::vector<HomeRewardInfo> rewards, std::function<void()> finish)
{
    co_await engine::NextFrame();
    for (const HomeRewardInfo& reward : rewards) {
        if (reward.Id == ItemConfig::Item_CoinID || reward.Id == ItemConfig::Item_Decorate_Flower) {
            AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::ItemChange), reward.Id);
        }
    }
    ShowFlag() = false;
    if (finish) {
        finish();
    }
}

void CommonHomeGetRewardTip2::OnDestroy() { ShowFlag() = false; }
