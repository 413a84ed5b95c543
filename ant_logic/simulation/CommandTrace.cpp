/*
 * Turns view commands into stable text, so that two runs can be compared line by line. The
 * constructor walks the queue once and ties each box's address to its starting column and
 * position; Line then looks boxes up through BoxName, so a box keeps its first name wherever it
 * moves later. The addresses serve as keys and are not dereferenced after that, but a name is
 * meaningful only while the box stays at the same address. Build the trace before the columns
 * change, or the names will reflect later positions.
 */
#include "ant_logic/simulation/CommandTrace.h"

#include "ant_logic/ant/AntPathSegment.h"
#include "ant_logic/game/CompositeFormat.h"

#include <sstream>

namespace {

using Kind = ViewCommand::Type;

std::string Float(float value) { return AntLogic::FloatText(value); }

// Gives "none" for a command without a path; otherwise the waypoints joined by "->" and followed
// by the total duration.
std::string Path(const ViewCommand& c)
{
    if (!c.Path) {
        return "none";
    }
    std::string text;
    // The list itself may be missing as well as empty. Both leave the text empty, which is printed
    // as "[]".
    if (const WaypointList& points = c.Path->Waypoints()) {
        for (const Vec3& p : *points) {
            text += (text.empty() ? "" : "->") + p.ToString();
        }
    }
    return (text.empty() ? "[]" : text) + " in " + Float(c.Path->TotalDuration()) + "s";
}

} // namespace

CommandTrace::CommandTrace(const BoxQueue& queue)
{
    for (std::int32_t col = 0; col < queue.ColumnCount(); ++col) {
        for (std::int32_t i = 0; i < queue.ColumnLength(col); ++i) {
            // Positions without a box are skipped and get no name. The third box of column 2
            // becomes "c2.2".
            if (const AntBox* box = queue.PeekAt(col, i)) {
                m_Names.emplace(box, "c" + std::to_string(col) + "." + std::to_string(i));
            }
        }
    }
}

std::string CommandTrace::BoxName(const AntBox* box) const
{
    if (box == nullptr) {
        return "none";
    }
    const auto found = m_Names.find(box);
    // A box that was not in the columns at construction has no entry. It gets a fixed marker
    // rather than its address, which would differ from run to run.
    return found != m_Names.end() ? found->second : "box?";
}

std::string CommandTrace::Line(const ViewCommand& c) const
{
    std::ostringstream out;
    out << ToString(c.type);
    // The helpers below all go through this one, so every field has the form " name=value", and
    // the order of the calls in a case is the order in the line.
    const auto field = [&out](const char* name, const std::string& value) { out << " " << name << "=" << value; };
    const auto number = [&field](const char* name, std::int64_t value) { field(name, std::to_string(value)); };
    // Spelled out as words, since std::to_string would turn a bool into 1 or 0.
    const auto flag = [&field](const char* name, bool value) { field(name, value ? "True" : "False"); };
    const auto box = [&](const char* name, const AntBox* b) { field(name, BoxName(b)); };
    // There is no default case: a kind without a case of its own would print its name and no
    // fields. Adding, renaming or reordering a field changes the text and so breaks comparison
    // with stored traces.
    switch (c.type) {
    case Kind::AntEnterState:
        number("EntityId", c.EntityId);
        number("Color", c.Color);
        field("State", ToString(c.State));
        field("Target", c.Target.ToString());
        // The line shows either the path or the stay time, so a state entered with a path does not
        // print its StayDuration.
        if (c.Path) {
            field("Path", Path(c));
        } else {
            field("StayDuration", Float(c.StayDuration));
        }
        number("SlotIndex", c.SlotIndex);
        break;
    case Kind::AntRecycle: number("EntityId", c.EntityId); break;
    case Kind::PixelHide:
    case Kind::PixelPickedUp: field("PixelCell", c.PixelCell.ToString()); break;
    case Kind::PixelRevealColor:
        field("PixelCell", c.PixelCell.ToString());
        number("Color", c.Color);
        break;
    case Kind::BoxFlyToSlot:
        number("SlotIndex", c.SlotIndex);
        box("Box", c.Box);
        break;
    case Kind::BoxDestroy:
    case Kind::SlotRelease: number("SlotIndex", c.SlotIndex); break;
    case Kind::BoxUpdateAntCount:
        number("SlotIndex", c.SlotIndex);
        number("AntCount", c.AntCount);
        break;
    case Kind::BoxRelocate:
        number("SlotIndex", c.SlotIndex);
        number("NewSlotIndex", c.NewSlotIndex);
        box("Box", c.Box);
        break;
    case Kind::QueueBoxDestroy:
    case Kind::ConnectPairUnbound:
    case Kind::SwapPairUnbound: box("Box", c.Box); break;
    case Kind::ColumnCollapsed:
    case Kind::ClampTrigger:
    case Kind::PipeBreak: number("Col", c.Col); break;
    // These kinds print their name alone.
    case Kind::LevelWon:
    case Kind::LevelDeadlock:
    case Kind::SlotExpanded: break;
    case Kind::PropUsed: number("SkillId", c.SkillId); break;
    case Kind::PlayerBoostDeactivated: field("UsedSeconds", Float(c.UsedSeconds)); break;
    case Kind::ConnectPairBound:
    case Kind::SwapPairBound:
    case Kind::QueueBoxSwap:
        box("Box", c.Box);
        box("BoxB", c.BoxB);
        break;
    case Kind::IceBlockBreak:
    case Kind::WoodenBlockBreak: number("BlockId", c.BlockId); break;
    case Kind::KeyClusterPickup:
        number("Color", c.Color);
        number("KeyId", c.KeyId);
        break;
    case Kind::LockOpen:
        number("Col", c.Col);
        number("Color", c.Color);
        break;
    case Kind::HammerTrigger:
        number("Col", c.Col);
        number("BlockId", c.BlockId);
        break;
    case Kind::PipeSpit:
    case Kind::PipeAbsorb:
        number("Col", c.Col);
        box("Box", c.Box);
        break;
    case Kind::CavePush:
        number("CaveId", c.CaveId);
        number("Color", c.Color);
        field("PixelCell", c.PixelCell.ToString());
        break;
    case Kind::CaveCountChanged:
        number("CaveId", c.CaveId);
        number("CaveCount", c.CaveCount);
        break;
    case Kind::CaveColorChanged:
        number("CaveId", c.CaveId);
        number("Color", c.Color);
        break;
    case Kind::CaveDisappear: number("CaveId", c.CaveId); break;
    case Kind::BoxFrozenChanged:
        box("Box", c.Box);
        number("FrozenRemaining", c.FrozenRemaining);
        break;
    case Kind::BoxSwitchToggled:
        box("Box", c.Box);
        flag("SwitchActive", c.SwitchActive);
        break;
    case Kind::BoxCurseChanged:
        box("Box", c.Box);
        flag("CurseDenied", c.CurseDenied);
        number("CurseSides", c.CurseSides);
        flag("CurseIsHead", c.CurseIsHead);
        break;
    }
    // The text has no line break at its end; the caller has to separate the lines.
    return out.str();
}
