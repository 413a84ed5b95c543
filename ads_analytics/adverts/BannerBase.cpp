/*
 * Base for banners that step through a list of placement ids: Init stores the list before it calls
 * the subclass's _Init, which may therefore read it.
 */
#include "ads_analytics/adverts/BannerBase.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

bool BannerBase::Init(const std::optional<std::vector<std::string>>& placementList, loadResult callback,
                      engine::GameObject* obj)
{
    if (!placementList) {
        engine::Log::Error("PlacementList is Null!! ");
        return false;
    }
    placements = *placementList;
    loadAction = std::move(callback);
    gameobj = obj;
    _Init();
    return true;
}

std::string BannerBase::getPlacement() const
{
    if (placements.empty()) {
        return "";
    }
    const auto count = static_cast<std::int64_t>(placements.size());
    // The second modulo keeps a negative counter in range: with 3 placements, -1 gives -1, then 2.
    const std::int64_t index = ((static_cast<std::int64_t>(_index) % count) + count) % count;
    return placements[static_cast<std::size_t>(index)];
}
