/*
 * Holds the fixed English texts and picture paths of the mechanic intros and builds the language
 * keys for them. Rows keeps the ordered list, and Get answers from a map filled from that same
 * list, so an added row reaches both.
 */
#include "ant_view/game/MechanicIntroTable.h"

#include "ant_logic/game/ModelErrors.h"
#include "engine/text/Format.h"

#include <map>

namespace MechanicIntroTable {

// Adds the parts that all rows share: the default button text and the picture folder, so that
// "04Ice" becomes "Ant/Ui/04Ice".
std::pair<MechanicIntroKind, MechanicIntroEntry> Row(MechanicIntroKind kind, std::string title, std::string body,
                                                     const std::string& picture)
{
    return {kind, MechanicIntroEntry{std::move(title), std::move(body), DefaultButton, "Ant/Ui/" + picture}};
}

// The key is built from ToString(kind), so changing the text that ToString gives for a kind also
// changes its language keys.
std::string TitleKey(MechanicIntroKind kind) { return "Mechanic_" + ToString(kind) + "_Title"; }

std::string BodyKey(MechanicIntroKind kind) { return "Mechanic_" + ToString(kind) + "_Desc"; }

const std::vector<std::pair<MechanicIntroKind, MechanicIntroEntry>>& Rows()
{
    using K = MechanicIntroKind;
    // Built once, at the first call; the reference handed out stays valid afterwards, so callers
    // may keep it while the program runs.
    static const std::vector<std::pair<MechanicIntroKind, MechanicIntroEntry>> rows = {
        Row(K::QuestionBox, "Hidden Box", "Reveal hidden boxes when they reach front row", "01QuestionBox"),
        Row(K::ConnectBox, "Connect Box", "Linked boxes move up together when picked", "02ConnectBox"),
        Row(K::LockAndKey, "Key&Lock", "Collect keys to unlock all locks ahead", "03LockAndKey"),
        Row(K::Ice, "Ice Blocker", "Clear pixels to break the ice blocker", "04Ice"),
        Row(K::HiddenPixel, "Hidden Pixel", "Hidden pixels reveal color when path is cleared", "05HiddenPixel"),
        Row(K::WoodAndHammer, "Wood Block", "Find hammers to break all wood blocks", "06WoodAndHammer"),
        Row(K::BigBlock, "Big Pixel", "Big pixels need more ants to fully clear", "07BigBlock"),
        Row(K::Pipe, "Pipe", "Pipes hold boxes waiting to move upward", "08Pipe"),
        Row(K::Cave, "Cave", "Caves hold hidden pixels waiting to be freed", "09Cave"),
        Row(K::FrozenBox, "Frozen Box", "Push up other boxes to slowly melt the ice", "10FrozenBox"),
        Row(K::SwitchBox, "Switch Box", "Other picks make switch boxes open and close", "11SwitchBox"),
        Row(K::SwapBox, "Swap Box", "Other picks make swap boxes switch places", "12SwapBox"),
        Row(K::Clamp, "Blocked Queue", "Find shear to cut ropes and unlock blocked slots", "13Clamp"),
        Row(K::CursedBox, "Curse Box", "Send cursed boxes to queue before they block sides", "14CursedBox"),
    };
    return rows;
}

const MechanicIntroEntry& Get(MechanicIntroKind kind)
{
    static const std::map<MechanicIntroKind, MechanicIntroEntry> map = [] {
        std::map<MechanicIntroKind, MechanicIntroEntry> built;
        for (const auto& [k, entry] : Rows()) {
            // emplace keeps the first entry when a kind appears twice, so a duplicate row would
            // show up in Rows but have no effect on Get.
            built.emplace(k, entry);
        }
        return built;
    }();
    const auto it = map.find(kind);
    // The result is a reference and has no empty value, so a kind without a row throws. The
    // message names the four places where a kind is registered: the predicate, All, the texts and
    // the tests.
    if (it == map.end()) {
        throw AntLogic::ArgumentOutOfRangeError(
            "kind", ToString(kind),
            engine::Format("机关教学条目 {0} 未登记 MechanicIntroTable(四处登记:谓词/All/文案/测试)", ToString(kind)));
    }
    return it->second;
}

} // namespace MechanicIntroTable
