// The commands that check and play levels: validate, seeds, run, batch, tune and play.
#include "apps/antdesign/CmdLevelInfo.h"
#include "apps/antdesign/CmdSimulate.h"
#include "apps/antdesign/CmdTune.h"
#include "tests/apps/antdesign/CommandHarness.h"

#include "ant_logic/level/AntLevelJson.h"
#include "ant_logic/level/LevelValidator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using namespace antdesign_test;

// 9001 deadlocks on its fifth tap and 9002 is always won, whatever the generator.
std::string SimFixture(const std::string& name)
{
    // The fixtures are read from the source tree, out of the ant_logic tests' folder. The string
    // built here also turns up in expected output, because validate and the error messages repeat
    // the path they were given, so compare against this same call and not a differently spelled
    // path.
    return std::string(ANT_SOURCE_DIR) + "/tests/ant_logic/simulation/fixtures/" + name + ".json";
}

AntLevelConfig ReadLevel(const std::string& path) { return ParseLevel(ReadText(path)); }

// Counts lines that contain the needle, not occurrences: a line holding it twice adds 1. getline
// strips the line break, so a needle with '\n' in it would count 0.
int CountLines(const std::string& text, const std::string& needle)
{
    int count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        count += line.find(needle) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Builds on CommandTest for invoking commands and writing files, and adds level variants that are
// written to disk and returned as paths. A helper called twice writes the same file again and
// returns the same path, which the tune refusal test relies on when it calls ClampLevel() for both
// the command and the expected message.
class SimulationCommands : public CommandTest {
protected:
    // For valid levels only. The check is an EXPECT because gtest's ASSERT macros cannot be used
    // in a function that returns a value, so an invalid level marks the test failed but is still
    // written. A test that wants a broken level goes to WriteText directly.
    std::string WriteLevel(const std::string& name, const AntLevelConfig& level) const
    {
        EXPECT_TRUE(LevelValidator::Validate(level).Ok) << name;
        return WriteText(name, AntLevelJson::Write(level));
    }

    // 9002 with a clamp behind its first box.
    std::string ClampLevel() const
    {
        AntLevelConfig level = ReadLevel(SimFixture("9002"));
        level.clamps.emplace(1, ClampConfig{0, 1});
        return WriteLevel("clamp.json", level);
    }

    // 9002 with its corner cell kept in a cave instead.
    std::string CaveLevel() const
    {
        // ReadLevel parses the file afresh on each call, so the changes made through the pixels
        // pointer below stay in this copy.
        AntLevelConfig level = ReadLevel(SimFixture("9002"));
        level.pixels->erase(level.pixels->begin());
        CaveConfig cave;
        cave.id = 1;
        // The cave must give back what the erase took away: one cell at (0,0) and one item. The
        // validator checks that each colour's ants and cells balance, so dropping the pixel
        // without this entry would leave an ant with nothing to match it.
        cave.cells.emplace(1, PixelRef{0, 0});
        cave.items.emplace(1, CaveItemConfig{1, 1});
        level.caves.emplace(1, cave);
        return WriteLevel("cave.json", level);
    }

    fs::path m_Dir;
};

} // namespace

TEST_F(SimulationCommands, ValidateReportsVerdictGuardAntsAndIntroMask)
{
    AntLevelConfig failing = ReadLevel(SimFixture("9001"));
    // Unbalances colour 2 by one ant: the fixture has 9 and the edited file reports 10, so this
    // box held a single ant before. The file goes through WriteText because WriteLevel expects a
    // level that validates.
    failing.boxes->front()->antCount = 2;
    const std::string bad = WriteText("bad.json", AntLevelJson::Write(failing));

    const Outcome ok = Invoke(RunValidate, {SimFixture("9001")});
    EXPECT_EQ(ok.Code, 0) << ok.Err;
    EXPECT_EQ(ok.Out, SimFixture("9001") + ": OK\n  guard: none\n  ants: 1=16 2=9\n  intro mask: 0\n");

    // One failing file among three sets the exit code to 1 but does not stop the others: the clamp
    // level comes after the bad one and is still reported. Its guard line names the clamp (夹子),
    // and its intro mask of 4096 is the single bit 1 << 12, where the plain fixture has 0.
    const Outcome mixed = Invoke(RunValidate, {SimFixture("9002"), bad, ClampLevel()});
    EXPECT_EQ(mixed.Code, 1);
    EXPECT_NE(mixed.Out.find(bad + ": FAIL 颜色 2 守恒违反"), std::string::npos) << mixed.Out;
    EXPECT_NE(mixed.Out.find("  ants: 1=16 2=10\n"), std::string::npos) << mixed.Out;
    EXPECT_NE(mixed.Out.find("  guard: 夹子(票 20)\n  ants: 1=16 2=9\n  intro mask: 4096\n"), std::string::npos)
        << mixed.Out;

    const Outcome json = Invoke(RunValidate, {"--json", SimFixture("9001"), bad});
    EXPECT_EQ(json.Code, 1);
    const auto parsed = nlohmann::json::parse(json.Out);
    // Has to be an ASSERT: parsed is const, and indexing a const nlohmann array past its end is
    // undefined, so the checks on Levels[1] may only run when two entries exist.
    ASSERT_EQ(parsed["Levels"].size(), 2u);
    EXPECT_EQ(parsed["Levels"][0]["Ok"], true);
    EXPECT_TRUE(parsed["Levels"][0]["Reason"].is_null());
    EXPECT_TRUE(parsed["Levels"][0]["MechanicReason"].is_null());
    // The colours are strings here because JSON object keys must be. The nested braces become an
    // object, not an array of arrays, since each inner pair starts with a string.
    EXPECT_EQ(parsed["Levels"][0]["AntsByColor"], nlohmann::json({{"1", 16}, {"2", 9}}));
    EXPECT_EQ(parsed["Levels"][0]["IntroMask"], 0);
    EXPECT_EQ(parsed["Levels"][1]["Ok"], false);
    EXPECT_TRUE(parsed["Levels"][1]["Reason"].get<std::string>().starts_with("颜色 2 守恒违反"));
}

TEST_F(SimulationCommands, LevelFilesThatCannotBeReadGiveOneLineAndExitTwo)
{
    const std::string big =
        WriteText("big.json", R"({"pixelRows":1001,"pixelCols":2,"pixels":[],"palette":[],"boxColumns":1,"boxes":[]})");
    // This file also lacks pixels, palette and boxes, yet the column count is the error expected.
    // The size limits therefore have to be tested before anything those absent fields could raise.
    const std::string columns = WriteText("columns.json", R"({"pixelRows":2,"pixelCols":2,"boxColumns":1001})");
    const std::string broken = WriteText("broken.json", R"({"pixelRows":2,)");
    const std::string missing = Path("missing.json");
    // The errors are compared as prefixes. For the broken file the entry stops after the path,
    // which leaves the parser's own wording free to change.
    const std::pair<std::string, std::string> files[] = {
        {big, big + ": picture 1001×2 is larger than 1000 cells per side"},
        {columns, columns + ": 1001 box columns, more than 1000"},
        {broken, broken + ": "},
        {missing, missing + ": no such file"},
    };
    for (const auto& [file, error] : files) {
        // Each command gets the options it cannot do without, such as --target for tune and --taps
        // for play. Otherwise it would fail on its arguments with the same exit code 2 and never
        // reach the file.
        const std::pair<CommandFn, std::vector<std::string>> commands[] = {
            {RunValidate, {file}},
            {RunRun, {file}},
            {RunBatchCommand, {file, "--runs", "1"}},
            {RunTune, {file, "--target", "0.5", "--audited", "0.1"}},
            {RunPlay, {file, "--taps", "0:0"}},
        };
        for (const auto& [command, args] : commands) {
            const Outcome result = Invoke(command, args);
            EXPECT_EQ(result.Code, 2) << file;
            EXPECT_TRUE(result.Err.starts_with("antdesign: " + error)) << result.Err;
            // Exactly one line break, so a parser message that spans several lines would fail here
            // too.
            EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 1) << result.Err;
            EXPECT_EQ(result.Out, "") << file;
        }
    }
}

TEST_F(SimulationCommands, SeedsPrintsTheDerivedSeeds)
{
    const Outcome seeds = Invoke(RunSeeds, {"--master", "20260820", "--count", "3"});
    EXPECT_EQ(seeds.Code, 0);
    // Literal values on purpose: a change in how seeds are derived from the master would give
    // other games for the same master, and shows up here. Seeds are signed, so negative ones are
    // normal output.
    EXPECT_EQ(seeds.Out, "118880916\n-207855348\n-2047863896\n");
    // Master 0 is an ordinary value, not a request for a default.
    EXPECT_EQ(Invoke(RunSeeds, {"--master", "0", "--count", "1"}).Out, "1020716019\n");

    // Each entry breaks one rule, and the match is by prefix. The entry for 'x' stops before the
    // permitted range, so that range is not fixed by this test, while the one for --count is
    // spelled out in full.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--master", "1"}, "antdesign: seeds needs --count\n"},
        {{"--count", "3"}, "antdesign: seeds needs --master\n"},
        {{"--master", "1", "--count", "0"}, "antdesign: --count must be an integer from 1 to 1000000, not '0'\n"},
        {{"--master", "x", "--count", "2"}, "antdesign: --master must be an integer from"},
        {{"--master", "1", "--count", "2", "--runs", "4"}, "antdesign: unknown option --runs\n"},
        {{"--master", "1", "--count", "2", "extra"}, "antdesign: seeds takes only options, not 'extra'\n"},
    };
    for (const auto& [args, error] : bad) {
        const Outcome result = Invoke(RunSeeds, args);
        EXPECT_EQ(result.Code, 2) << args.back();
        EXPECT_TRUE(result.Err.starts_with(error)) << result.Err;
        EXPECT_EQ(result.Out, "") << args.back();
    }
}

TEST_F(SimulationCommands, RunPrintsTheRecordAndTheClickLog)
{
    // The deadlock comes on the fifth tap, so DeathClicks and TotalClicks are both 5 and the log
    // has 5 entries. The first tap is stamped 0.05s, which is the length of one tick.
    const Outcome text = Invoke(RunRun, {SimFixture("9001"), "--seed", "4", "--policy", "sequential"});
    EXPECT_EQ(text.Code, 0) << text.Err;
    EXPECT_NE(text.Out.find("Outcome Deadlocked\nFinalOutcome Deadlocked\nWonWithinN False\nDeathClicks 5\n"
                            "TotalClicks 5\n"),
              std::string::npos)
        << text.Out;
    EXPECT_NE(text.Out.find("ClickLog 5 taps\n  #1 col 0 at 0.05s\n"), std::string::npos) << text.Out;

    // One tap neither wins nor loses 9002, and --no-continue ends the game there, which gives the
    // outcome Frozen. DeathClicks is -1 because no tap was fatal; 0 would read as a click number.
    const Outcome json = Invoke(RunRun, {SimFixture("9002"), "--clicks", "1", "--no-continue", "--json"});
    EXPECT_EQ(json.Code, 0) << json.Err;
    const auto run = nlohmann::json::parse(json.Out);
    EXPECT_EQ(run["Outcome"], "Frozen");
    EXPECT_EQ(run["FinalOutcome"], "Frozen");
    EXPECT_EQ(run["TotalClicks"], 1);
    EXPECT_EQ(run["DeathClicks"], -1);
    EXPECT_EQ(run["ClickLog"].size(), 1u);
    EXPECT_EQ(run["ClickLog"][0], nlohmann::json({{"Step", 1}, {"Column", 0}, {"Time", 0.05}}));

    // With continuation the same run finishes greedily.
    const auto continued = nlohmann::json::parse(Invoke(RunRun, {SimFixture("9002"), "--clicks", "1", "--json"}).Out);
    EXPECT_EQ(continued["FinalOutcome"], "Won");
    // The win does not count as within N, because it needed more taps than the single one that
    // --clicks allowed. FinalOutcome and WonWithinN therefore answer different questions and must
    // not be derived from each other.
    EXPECT_EQ(continued["WonWithinN"], false);
}

TEST_F(SimulationCommands, RunBatchAndPlayPlayClampsAndCavesAsTheGameDoes)
{
    // Each level, what its trace shows of the mechanic.
    const std::pair<std::string, std::vector<std::string>> levels[] = {
        {ClampLevel(), {"0 ClampTrigger Col=0\n"}},
        {CaveLevel(), {" CavePush CaveId=1 Color=1 PixelCell=(1,0)\n", " CaveDisappear CaveId=1\n"}}};
    struct CommandCase {
        CommandFn Command;
        std::vector<std::string> Extra;
        const char* Shows;
    };
    // What a command needs besides the level, and a piece of output that shows the level was
    // played to a win.
    const CommandCase commands[] = {{RunRun, {}, "Outcome Won\n"}, {RunBatchCommand, {"--runs", "2"}, "FailureRate 0"}};
    for (const auto& [level, traced] : levels) {
        for (const CommandCase& c : commands) {
            std::vector<std::string> args = {level};
            args.insert(args.end(), c.Extra.begin(), c.Extra.end());
            const Outcome played = Invoke(c.Command, args);
            EXPECT_EQ(played.Code, 0) << level << played.Err;
            EXPECT_EQ(played.Err, "") << level;
            EXPECT_NE(played.Out.find(c.Shows), std::string::npos) << played.Out;
            // --force is still taken, and changes nothing.
            args.push_back("--force");
            const Outcome forced = Invoke(c.Command, args);
            EXPECT_EQ(forced.Code, 0) << level;
            // Comparing the whole output requires two invocations to play identical games. No seed
            // is passed, so this also holds the default seed to a fixed value.
            EXPECT_EQ(forced.Out, played.Out) << level;
            EXPECT_EQ(forced.Err, "") << level;
        }
        // Six taps on column 0, 20 ticks or one second apart. A refused tap would write to the
        // error stream and make the exit code 1, so the two checks below also show that the
        // mechanic did not block a tap.
        const Outcome trace = Invoke(RunPlay, {level, "--taps", "0:0,20:0,40:0,60:0,80:0,100:0"});
        EXPECT_EQ(trace.Code, 0) << trace.Err;
        EXPECT_EQ(trace.Err, "");
        for (const std::string& line : traced) {
            EXPECT_NE(trace.Out.find(line), std::string::npos) << line << trace.Out;
        }
        EXPECT_NE(trace.Out.find("\nOutcome Won at tick "), std::string::npos) << trace.Out;
    }
}

TEST_F(SimulationCommands, BatchPrintsEachPolicysAggregate)
{
    const Outcome json = Invoke(RunBatchCommand, {SimFixture("9001"), "--runs", "3", "--threads", "2", "--json"});
    EXPECT_EQ(json.Code, 0) << json.Err;
    const auto batch = nlohmann::json::parse(json.Out);
    ASSERT_EQ(batch.size(), 3u);
    for (const char* policy : {"Random", "Greedy", "Sequential"}) {
        const auto& r = batch[policy];
        // Sequential reports a single run although three were asked for. The histogram and the run
        // list are therefore compared with RunCount and not with 3.
        EXPECT_EQ(r["RunCount"], std::string(policy) == "Sequential" ? 1 : 3) << policy;
        EXPECT_EQ(r["FailureRate"], 1.0) << policy;
        EXPECT_EQ(r["WinWithinNRate"], 0.0) << policy;
        EXPECT_EQ(r["PostNClearRate"], 0.0) << policy;
        // The failure rate is exactly 1 here, where the textbook half width z * sqrt(p(1 - p) / n)
        // would collapse to 0. The interval must stay open even when all runs agree, since one or
        // three runs prove little.
        EXPECT_GT(r["FailureRateCi95Half"].get<double>(), 0.0) << policy;
        EXPECT_EQ(r["DeathClickHistogram"].size(), 21u) << policy;
        // The index is the number of the fatal tap, so with 21 buckets the range is 0 to 20. As
        // each run of 9001 dies on tap 5, that one bucket holds the full run count.
        EXPECT_EQ(r["DeathClickHistogram"][5], r["RunCount"]) << policy;
        EXPECT_EQ(r["Runs"].size(), r["RunCount"].get<std::size_t>()) << policy;
    }

    // The blocks follow the order given to --policies, greedy before random, and a policy left out
    // is not printed. With no lost run the histogram is written as "none" and not as a row of
    // zeros.
    const Outcome text = Invoke(RunBatchCommand, {SimFixture("9002"), "--runs", "2", "--policies", "greedy,random"});
    EXPECT_EQ(text.Code, 0) << text.Err;
    EXPECT_EQ(text.Err, "");
    EXPECT_NE(text.Out.find("Greedy\n  RunCount 2\n  FailureRate 0\n"), std::string::npos) << text.Out;
    EXPECT_LT(text.Out.find("Greedy\n"), text.Out.find("Random\n"));
    EXPECT_EQ(text.Out.find("Sequential"), std::string::npos);
    EXPECT_NE(text.Out.find("  DeathClickHistogram none\n"), std::string::npos);

    // Bad values for options that batch knows, and --seed, which run accepts but batch does not.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{SimFixture("9002"), "--policies", "greedy,lucky"},
          std::vector<std::string>{SimFixture("9002"), "--runs", "0"},
          std::vector<std::string>{SimFixture("9002"), "--threads", "0"},
          std::vector<std::string>{SimFixture("9002"), "--seed", "3"}}) {
        EXPECT_EQ(Invoke(RunBatchCommand, args).Code, 2) << args[1];
    }
}

TEST_F(SimulationCommands, TuneReportsItsResultAndWritesOnlyATunedLevel)
{
    // Limits that keep the tuner's work small. The cap of 8 is also the lowest that passes without
    // a --coarse-runs option, because coarse runs default to 8 and must not exceed the cap;
    // lowering it here turns these calls into usage errors.
    const std::string small[] = {"--final-runs-cap", "8", "--pool-depth", "2"};
    const auto args = [&](std::vector<std::string> head) {
        head.insert(head.end(), std::begin(small), std::end(small));
        return head;
    };

    // --audited states the current failure rate instead of having it measured. Claiming 1 against
    // a target of 0 makes the tuner search, and since 9002 is always won it hits the target, using
    // all 8 final runs.
    const Outcome hit =
        Invoke(RunTune, args({SimFixture("9002"), "--target", "0", "--audited", "1", "--out", Path("tuned.json")}));
    EXPECT_EQ(hit.Code, 0) << hit.Err;
    EXPECT_NE(hit.Out.find("AuditedFailureRate 1\nOutcome Hit\nFinalW 0\nFinalRuns 8\nFromCoarseOnly False\n"),
              std::string::npos)
        << hit.Out;
    EXPECT_NE(hit.Out.find("VerificationClickLog 6 taps\n"), std::string::npos) << hit.Out;
    EXPECT_NE(hit.Out.find("OK tuned level\n"), std::string::npos) << hit.Out;
    // Compares parsed levels and not file bytes, so the writer's formatting does not matter. The
    // tuned level equals its source because the fixture's own boxes already reach a failure rate
    // of 0.
    EXPECT_EQ(ReadLevel(Path("tuned.json")), ReadLevel(SimFixture("9002")));

    // Measured first: 9001 always deadlocks, so the audit reads 1 and target 1 is already good.
    const Outcome audited =
        Invoke(RunTune,
               args({SimFixture("9001"), "--target", "1", "--audit-runs", "4", "--json", "--out", Path("none.json")}));
    EXPECT_EQ(audited.Code, 0) << audited.Err;
    const auto result = nlohmann::json::parse(audited.Out);
    EXPECT_EQ(result["AuditedFailureRate"], 1.0);
    EXPECT_EQ(result["AuditRuns"], 4);
    EXPECT_EQ(result["Outcome"], "AlreadyGood");
    EXPECT_TRUE(result["Boxes"].is_null());
    // The four audit games are reported in AuditRuns only; RunsUsed counts the tuner's search,
    // which never began.
    EXPECT_EQ(result["RunsUsed"], 0);
    // This notice goes to the error stream, which keeps the standard output parseable as JSON. It
    // carries no "antdesign:" prefix and the exit code stays 0, because a level that is already
    // good is not a failure.
    EXPECT_EQ(audited.Err, "no tuned boxes (AlreadyGood): nothing written to " + Path("none.json") + "\n");
    EXPECT_FALSE(fs::exists(Path("none.json")));

    // The stated rate of 0 forces a search towards 1, which 9001 reaches by always deadlocking.
    // Reaching the rate is not enough: a greedy verification game must also be won, and the note
    // says that it ended Deadlocked. The log keeps its 5 taps, and a veto exits with 1.
    const Outcome vetoed = Invoke(RunTune, args({SimFixture("9001"), "--target", "1", "--audited", "0", "--json"}));
    EXPECT_EQ(vetoed.Code, 1) << vetoed.Err;
    const auto veto = nlohmann::json::parse(vetoed.Out);
    EXPECT_EQ(veto["Outcome"], "Vetoed");
    EXPECT_EQ(veto["VerificationClickLog"].size(), 5u);
    EXPECT_NE(veto["Notes"].get<std::string>().find("贪心验证局未通关(终态 Deadlocked)"), std::string::npos);
}

TEST_F(SimulationCommands, TuneRefusesBadRequestsAndGuardedLevelsBeforeAnyRun)
{
    const Outcome guarded = Invoke(RunTune, {ClampLevel(), "--target", "0.5"});
    // Exit code 1 and not 2: the request is well formed, but the tuner takes only levels made of
    // plain boxes, and the message names the clamp as the reason.
    EXPECT_EQ(guarded.Code, 1);
    EXPECT_EQ(guarded.Err,
              "antdesign: " + ClampLevel() + ": [DifficultyTuner] v1 难度调整仅支持纯盒子关:检测到夹子(票 20)\n");
    EXPECT_EQ(guarded.Out, "");

    // The options are checked before the level is read: the entry with both a missing file and a
    // target of 2 must report the target. Some entries test limits between options, such as the
    // default 8 coarse runs against a cap of 5. --force is unknown here although run and batch
    // accept it.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{SimFixture("9002")}, "antdesign: tune needs --target F"},
        {{SimFixture("9002"), "--target", "0.5", "--audited", "0.1", "--audit-runs", "5"},
         "antdesign: give either --audited or --audit-runs, not both"},
        {{SimFixture("9002"), "--target", "half"}, "antdesign: --target must be a number from 0 to 1, not 'half'"},
        {{SimFixture("9002"), "--target", "1.5"}, "antdesign: --target must be a number from 0 to 1, not '1.5'"},
        {{SimFixture("9002"), "--target", "0.5", "--tolerance", "0"},
         "antdesign: --tolerance must be a number above 0, not '0'"},
        {{SimFixture("9002"), "--target", "0.5", "--budget-ms", "0"},
         "antdesign: --budget-ms must be an integer from 1 to 2147483647, not '0'"},
        {{SimFixture("9002"), "--target", "0.5", "--final-runs-cap", "5"},
         "antdesign: --coarse-runs (8) must not exceed --final-runs-cap (5)"},
        {{Path("missing.json"), "--target", "2"}, "antdesign: --target must be a number from 0 to 1, not '2'"},
        {{SimFixture("9002"), "--target", "0.5", "--force"}, "antdesign: unknown option --force"},
        // Counts that would only make the tuner allocate without end.
        {{SimFixture("9002"), "--target", "0.5", "--final-runs-cap", "2000000000"},
         "antdesign: --final-runs-cap must be an integer from"},
        {{SimFixture("9002"), "--target", "0.5", "--target-clicks", "2000000000"},
         "antdesign: --target-clicks must be an integer from"},
    };
    for (const auto& [args, error] : cases) {
        const Outcome result = Invoke(RunTune, args);
        EXPECT_EQ(result.Code, 2) << error;
        EXPECT_TRUE(result.Err.starts_with(error)) << result.Err;
        EXPECT_EQ(result.Out, "") << error;
    }
}

TEST_F(SimulationCommands, PlayTracesEveryCommandThenTheOutcome)
{
    // Seven taps with three different fates. The first five fill the slots, the sixth is refused
    // at tick 3, and the one at tick 40 is only ignored because the level is over by then. Ignored
    // taps are not counted as refused, hence "1 of 7".
    const Outcome dead = Invoke(RunPlay, {SimFixture("9001"), "--taps", "0:0,0:0,1:0,2:0,2:0,3:0,40:0"});
    EXPECT_EQ(dead.Code, 1) << dead.Err;
    EXPECT_EQ(dead.Err, "antdesign: play: 1 of 7 taps were refused\n");
    EXPECT_NE(dead.Out.find("0 tap 0 -> slot 0\n0 BoxFlyToSlot SlotIndex=0 Box=c0.0\n0 tap 0 -> slot 1\n"),
              std::string::npos)
        << dead.Out;
    // The sixth box finds no free slot, and the one after it finds the level over.
    EXPECT_NE(dead.Out.find("3 tap 0 refused: no slot takes the box\n"), std::string::npos) << dead.Out;
    // Five flights for six attempts: a refused tap must not move a box.
    EXPECT_EQ(CountLines(dead.Out, "BoxFlyToSlot"), 5);
    EXPECT_EQ(CountLines(dead.Out, "LevelDeadlock"), 1);
    EXPECT_NE(dead.Out.find("\nOutcome Deadlocked at tick "), std::string::npos) << dead.Out;
    EXPECT_NE(dead.Out.find(", 5 taps\nIgnored 1 taps after the level ended\n"), std::string::npos) << dead.Out;

    // Several taps may share a tick and are handled in the order given. The level is won, yet the
    // exit code is 1, because the tap on column 7 was refused.
    const Outcome won = Invoke(RunPlay, {SimFixture("9002"), "--taps", "0:0,0:7,40:0,40:0,41:0,41:0,300:0"});
    EXPECT_EQ(won.Code, 1) << won.Err;
    EXPECT_NE(won.Out.find("0 tap 7 refused: the level has no column 7\n"), std::string::npos) << won.Out;
    EXPECT_NE(won.Out.find(" AntEnterState EntityId=1 Color=1 State=Spawn "), std::string::npos) << won.Out;
    EXPECT_NE(won.Out.find(" BoxUpdateAntCount SlotIndex=0 AntCount=15\n"), std::string::npos) << won.Out;
    // One line for each ant of the level: 16 of colour 1 and 9 of colour 2.
    EXPECT_EQ(CountLines(won.Out, "AntRecycle"), 25);
    EXPECT_EQ(CountLines(won.Out, "LevelWon"), 1);
    EXPECT_NE(won.Out.find("\nOutcome Won at tick "), std::string::npos) << won.Out;

    // Malformed lists are usage errors with exit code 2, found before play starts. That differs
    // from column 7 above, which is well formed and only refused during play. A trailing comma
    // counts as an empty pair, and tick 60001 is beyond the accepted range.
    for (const char* taps : {"0", "0:", "x:0", "0:-1", "0:0,", "60001:0"}) {
        const Outcome bad = Invoke(RunPlay, {SimFixture("9002"), "--taps", taps});
        EXPECT_EQ(bad.Code, 2) << taps;
        EXPECT_TRUE(bad.Err.starts_with("antdesign: --taps takes tick:col pairs")) << bad.Err;
    }
    EXPECT_EQ(Invoke(RunPlay, {SimFixture("9002")}).Code, 2);
}

TEST_F(SimulationCommands, PlayAsSceneRefusesTheTapsTheSceneRefusesWithTheirReason)
{
    // Before the boxes come alive: tick 10 is still refused, tick 11 taken; without --as-scene all are.
    const std::string early = "0:0,10:0,11:0";
    // At 0.05 s a tick, 0.5 s is 10 ticks, and a tap exactly on tick 10 still falls on the refused
    // side. The tap at 11 gets slot 0 and box c0.0, so the refused ones used up neither.
    const Outcome scene = Invoke(RunPlay, {SimFixture("9002"), "--taps", early, "--as-scene"});
    EXPECT_EQ(scene.Code, 1);
    EXPECT_EQ(scene.Err, "antdesign: play: 2 of 3 taps were refused\n");
    for (const char* line : {"0 tap 0 refused: the scene's boxes come alive 0.5 s after the level is built\n",
                             "10 tap 0 refused: the scene's boxes come alive 0.5 s after the level is built\n",
                             "11 tap 0 -> slot 0\n11 BoxFlyToSlot SlotIndex=0 Box=c0.0\n"}) {
        EXPECT_NE(scene.Out.find(line), std::string::npos) << line << scene.Out;
    }
    const Outcome plain = Invoke(RunPlay, {SimFixture("9002"), "--taps", early});
    EXPECT_EQ(plain.Code, 0) << plain.Err;
    EXPECT_NE(plain.Out.find("0 tap 0 -> slot 0\n"), std::string::npos) << plain.Out;

    // A head lock opened with a key picked up at tick t shuts its column until the key has flown to it
    // (0.45 s) and it has shrunk away (0.25 s): 14 ticks.
    const std::string level = std::string(ANT_SOURCE_DIR) + "/tests/ant_view/fixtures/Configs/Ant/9254.json";
    const std::string taps = "12:2,24:2,36:2,48:1";
    // A first run only to learn at which tick the lock opens. The second run repeats the same taps
    // before adding its own, so the lock opens at the same tick again.
    const Outcome first = Invoke(RunPlay, {level, "--taps", taps, "--as-scene"});
    const std::size_t at = first.Out.find(" LockOpen Col=0 Color=5\n");
    ASSERT_NE(at, std::string::npos) << first.Out;
    // Goes back to the start of the line holding the event and reads its leading tick; stoi stops
    // at the space. Were it the first line, rfind would give npos and the + 1 would wrap to 0,
    // which is still the right start.
    const int opened = std::stoi(first.Out.substr(first.Out.rfind('\n', at) + 1));
    // Two taps on either side of the limit: 0.45 s + 0.25 s = 0.70 s, or 14 ticks of 0.05 s. With
    // a lock opened at tick 60, the tap at 73 is refused and the one at 74 is taken.
    const std::string after = "," + std::to_string(opened + 13) + ":0," + std::to_string(opened + 14) + ":0";
    const Outcome shut = Invoke(RunPlay, {level, "--taps", taps + after, "--as-scene"});
    EXPECT_NE(shut.Out.find(std::to_string(opened + 13) +
                            " tap 0 refused: the column's head lock is still opening on screen\n"),
              std::string::npos)
        << shut.Out;
    EXPECT_NE(shut.Out.find(std::to_string(opened + 14) + " tap 0 -> slot "), std::string::npos) << shut.Out;
    // Four taps to open the lock plus two probes make six. Only one refusal means the opening taps
    // were all accepted.
    EXPECT_EQ(shut.Err, "antdesign: play: 1 of 6 taps were refused\n");
}

TEST_F(SimulationCommands, EveryCommandHasHelp)
{
    // A command added to the program needs its own entry here. --help must work without a level or
    // any required option.
    const std::pair<CommandFn, const char*> commands[] = {
        {RunValidate, "usage: antdesign validate"}, {RunSeeds, "usage: antdesign seeds"},
        {RunRun, "usage: antdesign run"},           {RunBatchCommand, "usage: antdesign batch"},
        {RunTune, "usage: antdesign tune"},         {RunPlay, "usage: antdesign play"},
    };
    for (const auto& [command, usage] : commands) {
        const Outcome help = Invoke(command, {"--help"});
        EXPECT_EQ(help.Code, 0) << usage;
        EXPECT_TRUE(help.Out.starts_with(usage)) << help.Out;
        EXPECT_EQ(help.Err, "") << usage;
        // The required arguments are missing as well, so this also fixes that an unknown option is
        // reported first.
        const Outcome unknown = Invoke(command, {"--bogus"});
        EXPECT_EQ(unknown.Code, 2) << usage;
        EXPECT_TRUE(unknown.Err.starts_with("antdesign: unknown option --bogus\n")) << unknown.Err;
    }
}
