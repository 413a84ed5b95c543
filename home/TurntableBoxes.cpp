#include "home/TurntableBoxes.h"

#include "rewards/CommonRewardTip.h"
#include "rewards/OpenChest.h"

void TurntableBoxes::Open(const std::vector<ChestItemInfo>& rewards, const std::string& skin, const engine::Vector3& at,
                          std::function<void()> done)
{
    CommonRewardTip::Instance().ShowTurntableSpine(skin, at, [rewards, skin, done] {
        // The chest credits the rewards itself (at once when its dialog cannot load).
        OpenChest* chest = OpenChest::ShowView(rewards, false, skin, true);
        if (chest == nullptr) {
            if (done) {
                done();
            }
            return;
        }
        chest->CloseCallback.Subscribe([done] {
            if (done) {
                done();
            }
        });
    });
}
