/*
 * Plays one level from a fixed list of taps and turns every command and tap into a text line for
 * the sink. The session's observer formats commands as they occur, while tapDue hands over the
 * taps whose tick has come, before the first tick and again after each one. The optional gate sees
 * the observed commands in the same order and is told of each engine call beforehand, so its
 * picture of the scene keeps pace with the run.
 */
#include "ant_logic/simulation/ScriptedPlay.h"

#include "ant_logic/simulation/CommandTrace.h"
#include "ant_logic/simulation/HeadlessLevelBuilder.h"
#include "ant_logic/simulation/LevelSimulator.h"
#include "ant_logic/simulation/RunSession.h"
#include "ant_logic/simulation/SceneTapGate.h"

#include <memory>

namespace ScriptedPlay {

std::optional<Result> Run(const AntLevelConfig& level, std::int32_t seed, const std::vector<Tap>& taps, bool asScene,
                          const LineSink& line, std::string& error)
{
    std::unique_ptr<HeadlessLevelRuntime> runtime = HeadlessLevelBuilder::Build(level, seed, error);
    if (!runtime) {
        return std::nullopt;
    }
    const CommandTrace trace(runtime->Queue);
    for (const ViewCommand& command : runtime->Controller->ConsumeBindCommands()) {
        line("0 " + trace.Line(command));
    }
    std::optional<SceneTapGate> gate;
    if (asScene) {
        gate.emplace(runtime->Queue, LevelSimulator::Dt);
    }
    // Only ownership moves here; the runtime object stays where it is, so the queue reference the
    // gate keeps remains valid.
    RunSession session(std::move(runtime), seed);
    const AntGameController& engine = *session.Runtime().Controller;
    const std::int32_t columns = session.Runtime().Queue.ColumnCount();
    // A tap's commands are held back until the tap's own line, which names the slot, is told.
    std::vector<std::string> held;
    bool holding = false;
    session.SetCommandObserver([&](const ViewCommand& command) {
        if (gate) {
            gate->See(command);
        }
        std::string text = std::to_string(session.SimTicksTotal()) + " " + trace.Line(command);
        if (holding) {
            held.push_back(std::move(text));
        } else {
            line(text);
        }
    });

    Result result;
    std::size_t next = 0;
    const auto tapDue = [&] {
        // The match is exact, so a tap whose tick has already gone by would hold back all taps
        // behind it. With taps at ticks 0, 5 and 5, the call before the main loop takes the first
        // and the call after tick 5 takes both others.
        while (next < taps.size() && taps[next].Tick == session.SimTicksTotal()) {
            const std::int32_t col = taps[next++].Column;
            const std::string head = std::to_string(session.SimTicksTotal()) + " tap " + std::to_string(col);
            std::optional<std::string> reason;
            if (col >= columns) {
                reason = "the level has no column " + std::to_string(col);
            } else if (gate) {
                reason = gate->Refusal(col, session.SimTicksTotal());
            }
            // Asked only when the scene has no objection, so the scene's reason wins when both
            // would refuse.
            if (!reason && !engine.CanClickBox(col)) {
                reason = "the column's head cannot be tapped";
            }
            if (reason) {
                ++result.Refused;
                line(head + " refused: " + *reason);
                continue;
            }
            if (gate) {
                gate->BeginCall(session.SimTicksTotal());
            }
            holding = true;
            const std::int32_t slot = session.Tap(col);
            holding = false;
            if (slot >= 0) {
                line(head + " -> slot " + std::to_string(slot));
            } else {
                ++result.Refused;
                line(head + " refused: no slot takes the box");
            }
            for (const std::string& text : held) {
                line(text);
            }
            held.clear();
        }
    };
    tapDue();
    while (!engine.IsLevelOver() && session.SimTicksTotal() < LevelSimulator::MaxSimTicks) {
        // A frozen board ends the run only once the script is used up, since a later tap may set
        // it moving again.
        if (next >= taps.size() && session.IsFrozen()) {
            break;
        }
        if (gate) {
            // Advance plays the tick after the current total, hence the + 1; a tap uses the total
            // as it stands.
            gate->BeginCall(session.SimTicksTotal() + 1);
        }
        session.Advance();
        tapDue();
    }
    result.Outcome = session.CurrentOutcome();
    result.Ticks = session.SimTicksTotal();
    result.Taps = session.Clicks();
    result.Ignored = taps.size() - next;
    return result;
}

} // namespace ScriptedPlay
