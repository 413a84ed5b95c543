#include "home/TurntableBoxes.h"

#include "rewards/CommonRewardTip.h"
#include "rewards/OpenChest.h"

void TurntableBoxes::Open(const std::vector<ChestItemInfo>& rewards, const std::string& skin, const engine::Vector3& at,
                          std::function<void()> done)
{
    CommonRewardTip::Instance().ShowTurntableSpine(skin, at, [rewards, skin, done] {
        // The spin granted them with its count; the chest shows them (and doubles them after its video).
        OpenChest* chest = OpenChest::ShowView(rewards, false, skin, true, true);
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
