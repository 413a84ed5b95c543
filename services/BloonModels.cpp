/*
 * Parses the "#"-joined points of petal and top-balloon records on first read and keeps the list
 * in the record, so a ChildPos changed afterwards is not seen until the kept optional is reset.
 */
#include "services/BloonModels.h"

#include "foundation/tools/StringTools.h"

#include <string_view>

const std::vector<PetalPosAngle>& PetalConfig::m_listPetalAnglePos()
{
    if (!listPetalAnglePos) {
        std::vector<PetalPosAngle> list;
        if (!ChildPos.empty()) {
            for (const std::string_view entry : StringTools::detail::SplitKeepEmpty(ChildPos, '#')) {
                const std::size_t split = entry.find('_');
                PetalPosAngle petal;
                // Without a "_" split is npos, so substr takes the whole entry as the point and
                // the angle stays 0. "1,2,0_90" gives the point (1, 2, 0) and the angle 90.
                petal.pos = StringTools::StringToVector3(entry.substr(0, split), ',');
                const float angle = split == std::string_view::npos
                                        ? 0.0f
                                        : StringTools::ParseFloatNumber(entry.substr(split + 1), 0.0f);
                petal.angle = engine::Quaternion::Euler(0.0f, 0.0f, angle);
                list.push_back(petal);
            }
        }
        // Stored even when ChildPos is empty, so the next read finds a filled optional.
        listPetalAnglePos = std::move(list);
    }
    return *listPetalAnglePos;
}

const std::vector<engine::Vector3>& TopBallonConfig::m_listTopBallonPos()
{
    if (!listTopBallonPos) {
        std::vector<engine::Vector3> list;
        if (!ChildPos.empty()) {
            for (const std::string_view entry : StringTools::detail::SplitKeepEmpty(ChildPos, '#')) {
                list.push_back(StringTools::StringToVector3(entry, ','));
            }
        }
        listTopBallonPos = std::move(list);
    }
    return *listTopBallonPos;
}
