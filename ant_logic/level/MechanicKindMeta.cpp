/*
 * Builds a fixed table of records for the drawn mechanics and finds a record by its kind. All()
 * owns the records in a function-local static, ByKind() holds pointers into that array, and Of()
 * searches this index and hands out a reference. Each step calls the one before it, so no start-up
 * call is needed. Nothing is changed after it is built, and the references stay good for the rest
 * of the run.
 */
#include "ant_logic/level/MechanicKindMeta.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"

namespace {

// The arguments are passed on by position into an aggregate, so their order must match the member
// order of MechanicKindInfo. The three bools stand side by side: swapping two of them still
// compiles and silently changes what a placement needs.
MechanicKindInfo Info(MechanicKind kind, const char* noun, const char* id,
                      std::optional<MechanicEditMath::PlacementBase> basis, bool requiresHp, bool requiresColor,
                      bool hidesPixels, std::optional<std::string> restoreNote, int defaultHp, const char* toolLabel,
                      const char* toolTip, const char* placeHint, const char* placeStatus)
{
    return MechanicKindInfo{kind,        noun,      id,        basis,   requiresHp, requiresColor, hidesPixels,
                            restoreNote, defaultHp, toolLabel, toolTip, placeHint,  placeStatus};
}

} // namespace

std::string ToString(MechanicKind kind)
{
    // The switch has no default, so a compiler that checks enum switches can point out a new
    // enumerator without a name. A value outside the enum falls through to the number: 7 gives
    // "7".
    switch (kind) {
    case MechanicKind::Ice: return "Ice";
    case MechanicKind::Wood: return "Wood";
    case MechanicKind::Key: return "Key";
    case MechanicKind::Big: return "Big";
    case MechanicKind::Question: return "Question";
    }
    return std::to_string(static_cast<std::int32_t>(kind));
}

namespace MechanicKindMeta {

const std::array<MechanicKindInfo, 5>& All()
{
    // The bools in a row are requiresHp, requiresColor and hidesPixels, in that order; the two
    // rows that hide pixels are also the ones with a restore note. The row order is not the enum
    // order: Question has value 4 but index 0, so a kind must not be used as an index here. The
    // tool texts spell out the default hp (500, 3, 10), so changing a MechanicEditMath constant
    // does not change them.
    static const std::array<MechanicKindInfo, 5> all = {
        Info(MechanicKind::Question, "问号像素", "question", std::nullopt, false, false, false, std::nullopt, 0, "问号",
             "问号像素模式(机关编辑 "
             "13):画布**点选像素格**开关问号标记;拖框批量标记、Alt+拖框批量清除(空格拒);画布渲染为像素上叠黄色\"?\"("
             "底色仍可见,运行时遮挡语义零改动);再点本按钮或 Esc 退出",
             "问号标记中:点选像素格开关问号;拖框批量标记、Alt+拖框批量清除(空格拒,已是目标态跳过);"
             "画布渲染为像素上叠黄\"?\";Ctrl+Z 撤销(快速连标并一步);Esc 退出",
             "问号像素模式(点选开关;拖框批量标记;Alt+拖框批量清除;Esc 退出)"),
        Info(MechanicKind::Ice, "冰块", "ice", MechanicEditMath::PlacementBase::CoverPixels, true, false, false,
             std::nullopt, MechanicEditMath::DefaultIceHp, "冰块",
             "冰块摆放模式(机关编辑 09):画布拖框盖住普通像素——拖拽中绿=可放/红=拒绝,松手落块(hp 默认 "
             "500,右侧检查器行内改);点选冰块实体选中(Delete 删除);再点本按钮或 Esc 退出",
             "冰块摆放中:拖框盖住普通像素(绿=可放/红=拒绝,松手落块);点击冰块实体选中,Esc 退出",
             "冰块摆放模式(拖框摆放;点选实体;Delete 删除选中;Esc 退出)"),
        Info(MechanicKind::Wood, "木板", "wood", MechanicEditMath::PlacementBase::CoverPixels, true, false, false,
             std::nullopt, MechanicEditMath::DefaultWoodenHp, "木板",
             "木板摆放模式(机关编辑 10):画布拖框盖住普通像素——拖拽中绿=可放/红=拒绝,松手落块(hp 默认 "
             "3,右侧检查器行内改);锤木配对读数在底部守恒条,补锤去盒子页列头「+锤」;点选木板实体选中(Delete "
             "删除);再点本按钮或 Esc 退出",
             "木板摆放中:拖框盖住普通像素(绿=可放/红=拒绝,松手落块,hp 默认 "
             "3);锤木配对看底部守恒条,补锤去盒子页列头「+锤」;Esc 退出",
             "木板摆放模式(拖框摆放;点选实体;Delete 删除选中;Esc 退出)"),
        Info(MechanicKind::Big, "大块", "big", MechanicEditMath::PlacementBase::EmptyOrPixels, true, true, true,
             "删块自动还原", MechanicEditMath::DefaultBigHp, "大块",
             "大块摆放模式(机关编辑 "
             "11):画布拖框**盖在像素上或空格区**——被盖像素自动藏起(删块自动还原原色);拖拽中绿=可放/"
             "红=拒绝(与既有机关重叠会拦);松手落块(hp 默认 10、色取色板当前色,右侧检查器行内改);hp "
             "计入该色搬运代价(守恒条实时红绿,去盒子页调 antCount 配平);点选大块实体选中(Delete 删除);再点本按钮或 Esc "
             "退出",
             "大块摆放中:拖框盖在像素上或空格区(被盖像素藏起、删块还原;绿=可放/红=拒绝,与既有机关重叠会拦);hp 默认 "
             "10、色取色板当前色;hp 计入该色搬运代价、被盖像素退出守恒,守恒条实时红绿(去盒子页调 antCount 配平);Esc "
             "退出",
             "大块摆放模式(拖框摆放;点选实体;Delete 删除选中;Esc 退出)"),
        Info(MechanicKind::Key, "钥匙簇", "key", MechanicEditMath::PlacementBase::EmptyOrPixels, false, true, true,
             "删簇自动还原", 0, "钥匙",
             "钥匙簇摆放模式(机关编辑 "
             "12):画布拖框**盖在像素上或空格区**——被盖像素自动藏起(删簇自动还原原色);拖拽中绿=可放/"
             "红=拒绝(与画外连通的开阔地会拦:开局即拾是白给,埋进图案再摆);色取色板当前色,右侧检查器行内可改;"
             "🗝️按色配对读数在底部守恒条——"
             "**摆簇自动配一把同色锁**(列尾轮转,可拖拽调位),更多锁/"
             "调需匙去盒子页列头「+锁」;点选钥匙簇实体选中(Delete 删除);再点本按钮或 Esc 退出",
             "钥匙簇摆放中:拖框盖在像素上或空格区(被盖像素藏起、删簇还原;绿=可放/"
             "红=拒绝,与画外连通的开阔地会拦);"
             "🗝️按色配对看底部守恒条——摆簇自动配锁一把(列尾轮转),更多锁去盒子页;"
             "Esc 退出",
             "钥匙簇摆放模式(拖框摆放;点选实体;Delete 删除选中;Esc 退出)"),
    };
    return all;
}

const std::map<MechanicKind, const MechanicKindInfo*>& ByKind()
{
    // Calling All() inside the initialiser finishes the array before this map, so the array is
    // also destroyed after it and the pointers do not dangle.
    static const std::map<MechanicKind, const MechanicKindInfo*> byKind = [] {
        std::map<MechanicKind, const MechanicKindInfo*> map;
        for (const MechanicKindInfo& info : All()) {
            // The loop variable must stay a reference, because the address of a copy would be dead
            // after the iteration. emplace keeps the first record if two rows share a kind.
            map.emplace(info.Kind, &info);
        }
        return map;
    }();
    return byKind;
}

const MechanicKindInfo& Of(MechanicKind kind)
{
    const auto& byKind = ByKind();
    const auto it = byKind.find(kind);
    // Reached for a kind without a row, such as a number cast to the enum; the error then carries
    // the text from ToString.
    if (it == byKind.end()) {
        throw AntLogic::ArgumentOutOfRangeError(
            "kind", ToString(kind),
            AntLogic::Format("机关种类 {0} 未注册 MechanicKindMeta(新种类入枚举必须同时入注册表)", kind));
    }
    return *it->second;
}

} // namespace MechanicKindMeta
