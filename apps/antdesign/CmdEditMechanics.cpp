/*
 * Supplies the mechanic edits of the edit command as a table, together with the usage text that
 * describes them. Each row ties an operation name to a function that receives the level, the
 * integer operands and a note, passes them in a fixed order to one LevelMechanicEditMath call and
 * returns its result. The rules of the mechanics live in those calls; only operand positions are
 * decided here. An operation therefore has to keep three things in step: its usage line, its
 * operand count and the indexes its function reads.
 */
#include "apps/antdesign/EditOperations.h"

#include "ant_logic/level/LevelMechanicEditMath.h"

namespace {

using Note = std::optional<std::string>;
using Args = std::vector<int>;
namespace Edit = LevelMechanicEditMath;

} // namespace

// The order of the operand words is the order of a[0], a[1] and so on in the table below. For
// lock, COL SLOT COLOR KEYS reaches TryAddLock as a[0] to a[3], so swapping two words here without
// the indexes would misplace the user's values.
const std::string_view MechanicEditUsage =
    "  ice R0 C0 R1 C1 HP        an ice cover of HP over the pixels of rows R0..R1, columns C0..C1\n"
    "  wood R0 C0 R1 C1 HP       a wooden cover of HP there, with the HP hammers that break it\n"
    "  hammer-move INDEX COL SLOT  move hammer INDEX to slot SLOT of column COL\n"
    "  hidden R0 C0 R1 C1        hide the colours of the pixels there until ants can reach them\n"
    "  big R0 C0 R1 C1 COLOR HP  a big block of COLOR taking HP ants there (the pixels under it go)\n"
    "  key R0 C0 R1 C1 COLOR     a key cluster of COLOR there, shut in by the picture, and its lock\n"
    "  lock COL SLOT COLOR KEYS  a lock of COLOR needing KEYS keys at slot SLOT of column COL\n"
    "  lock-move INDEX COL SLOT  move lock INDEX to slot SLOT of column COL\n"
    "  cave R0 C0 R1 C1 COLOR AMOUNT [COLOR AMOUNT...]  a cave on the empty cells there with that stock\n"
    "  clamp COL SLOT            the level's clamp at slot SLOT (1 or more) of column COL\n"
    "  frozen INDEX COUNT        box INDEX thaws after COUNT picks (0: not frozen)\n"
    "  switch INDEX STATE        box INDEX a switch box starting open (1) or closed (0); -1: none\n"
    "  cursed INDEX              turn the curse of box INDEX on or off\n"
    "  swap A B                  boxes A and B of one column become a swap pair\n"
    "  unswap INDEX              dissolve the swap pair of box INDEX\n"
    "  table-colours             give every palette entry the id of the colour-table colour of its RGB\n"
    "These edits keep the boxes carrying what the picture needs (a note says what moved) and the pairs\n"
    "pointing at their boxes, and are refused when the level would not validate. Rows count from the\n"
    "bottom; COLOR is an id of the colour table.\n";

// The table is a function-local static: the first call builds it, later calls return the same
// vector, and the reference stays valid until the program ends.
const std::vector<EditOperation>& MechanicEditOperations()
{
    // The number after each name is how many operands the usage line asks for. The functions index
    // a without looking at its size, so they need at least that many values: frozen says 2 and
    // reads a[0] and a[1].
    static const std::vector<EditOperation> operations = {
        {"ice", 5,
         [](AntLevelConfig& cfg, const Args& a, Note&) { return Edit::TryPlaceIce(cfg, a[0], a[1], a[2], a[3], a[4]); },
         0, true},
        {"wood", 5,
         [](AntLevelConfig& cfg, const Args& a, Note& note) {
             // The note is handed on so that the edit can tell what it moved; rows whose edit
             // takes no note leave that parameter unnamed.
             return Edit::TryPlaceWood(cfg, a[0], a[1], a[2], a[3], a[4], note);
         },
         0, true},
        {"hammer-move", 3,
         [](AntLevelConfig& cfg, const Args& a, Note&) { return Edit::TryMoveHammer(cfg, a[0], a[1], a[2]); }, 0, true},
        {"hidden", 4,
         [](AntLevelConfig& cfg, const Args& a, Note&) { return Edit::TryHidePixels(cfg, a[0], a[1], a[2], a[3]); }, 0,
         true},
        {"big", 6,
         [](AntLevelConfig& cfg, const Args& a, Note& note) {
             return Edit::TryPlaceBigBlock(cfg, a[0], a[1], a[2], a[3], a[4], a[5], note);
         },
         0, true},
        {"key", 5,
         [](AntLevelConfig& cfg, const Args& a, Note& note) {
             return Edit::TryPlaceKeyCluster(cfg, a[0], a[1], a[2], a[3], a[4], note);
         },
         0, true},
        {"lock", 4,
         [](AntLevelConfig& cfg, const Args& a, Note&) { return Edit::TryAddLock(cfg, a[0], a[1], a[2], a[3]); }, 0,
         true},
        {"lock-move", 3,
         [](AntLevelConfig& cfg, const Args& a, Note&) { return Edit::TryMoveLock(cfg, a[0], a[1], a[2]); }, 0, true},
        {"cave", 6,
         [](AntLevelConfig& cfg, const Args& a, Note& note) {
             // The usage lets COLOR AMOUNT repeat, which is why this row carries 2, the size of
             // the repeated group, where the others carry 0.
             std::vector<std::pair<int, int>> stock;
             // The area uses a[0] to a[3], so the stock starts at index 4. Operands 0 0 2 2 1 10 3
             // 5 give the pairs (1, 10) and (3, 5), and the loop ends at i = 8. Testing i + 1
             // keeps both halves of a pair in range.
             for (std::size_t i = 4; i + 1 < a.size(); i += 2) {
                 stock.emplace_back(a[i], a[i + 1]);
             }
             return Edit::TryPlaceCave(cfg, a[0], a[1], a[2], a[3], stock, note);
         },
         2, true},
        {"clamp", 2, [](AntLevelConfig& cfg, const Args& a, Note&) { return Edit::TryAddClamp(cfg, a[0], a[1]); }, 0,
         true},
        {"frozen", 2, [](AntLevelConfig& cfg, const Args& a, Note&) { return Edit::TrySetFrozen(cfg, a[0], a[1]); }, 0,
         true},
        {"switch", 2, [](AntLevelConfig& cfg, const Args& a, Note&) { return Edit::TrySetSwitch(cfg, a[0], a[1]); }, 0,
         true},
        {"cursed", 1, [](AntLevelConfig& cfg, const Args& a, Note&) { return Edit::TryToggleCursed(cfg, a[0]); }, 0,
         true},
        {"swap", 2, [](AntLevelConfig& cfg, const Args& a, Note&) { return Edit::TryPairSwap(cfg, a[0], a[1]); }, 0,
         true},
        {"unswap", 1, [](AntLevelConfig& cfg, const Args& a, Note&) { return Edit::TryUnpairSwap(cfg, a[0]); }, 0,
         true},
        {"table-colours", 0,
         [](AntLevelConfig& cfg, const Args&, Note& note) { return Edit::TryUseTableColours(cfg, note); }, 0, true},
    };
    return operations;
}
