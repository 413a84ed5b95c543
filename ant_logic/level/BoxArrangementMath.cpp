/*
 * Decides whether a list of boxes may take the place of a level's own and reports the first failed
 * check as text. The checks on the count and on single boxes come first. The comparison of
 * contents comes last and reduces both lists to sorted vectors, so neither order nor column plays
 * a part in it.
 */
#include "ant_logic/level/BoxArrangementMath.h"

#include "ant_logic/game/CompositeFormat.h"

#include <algorithm>

using AntLogic::Format;

namespace BoxArrangementMath {

std::optional<std::string> ValidateReplacement(const AntLevelConfig* cfg, const RecordList<AntBoxConfig>& newBoxes)
{
    if (cfg == nullptr) {
        return std::string("关卡不存在");
    }
    if (!newBoxes || newBoxes->empty()) {
        return std::string("新排列为空——没有盒子可替换");
    }
    // An absent list counts as 0 boxes; since an empty proposal is already refused, such a level
    // accepts none.
    const std::size_t current = cfg->boxes ? cfg->boxes->size() : 0;
    if (newBoxes->size() != current) {
        return Format("盒数不符:当前 {0} 盒,新排列 {1} 盒(换排不改盒数)", current, newBoxes->size());
    }
    for (std::size_t i = 0; i < newBoxes->size(); ++i) {
        const auto& box = (*newBoxes)[i];
        if (!box) {
            return Format("新排列第 {0} 盒为 null", i);
        }
        if (box->antCount < 1) {
            return Format("新排列第 {0} 盒蚂蚁数 {1} 非法(须 ≥ 1)", i, box->antCount);
        }
        if (box->col < 0 || box->col >= cfg->boxColumns) {
            return Format("新排列第 {0} 盒落在列 {1}——越界(关卡共 {2} 列)", i, box->col, cfg->boxColumns);
        }
    }
    // Null entries are skipped in the level's own list, so one there makes its vector shorter and
    // the lists differ.
    if (ContentMultiset(cfg->boxes) != ContentMultiset(newBoxes)) {
        return std::string("盒身内容变化——换排只许改盒子位置,色/蚂蚁数/盒身机关字段必须逐盒保持(每色 ΣantCount "
                           "守恒随内容多重集不变结构性保持)");
    }
    return std::nullopt;
}

std::vector<BoxContent> ContentMultiset(const RecordList<AntBoxConfig>& boxes)
{
    std::vector<BoxContent> out;
    if (!boxes) {
        return out;
    }
    for (const auto& box : *boxes) {
        if (box) {
            out.push_back(BoxContent{box->color, box->antCount, box->IsQuestionMark, box->ConnectCol, box->ConnectIdx});
        }
    }
    // Sorting without removing duplicates makes two equal boxes count twice.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace BoxArrangementMath
