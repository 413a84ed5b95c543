#include "home/TurntableBoxes.h"

#include "services/UserData.h"

void TurntableBoxes::Open(const std::vector<ChestItemInfo>& rewards, const std::string& /*skin*/,
                          const engine::Vector3& /*at*/, std::function<void()> done)
{
    UserData::AddItemNotBroad(rewards);
    if (done) {
        done();
    }
}
