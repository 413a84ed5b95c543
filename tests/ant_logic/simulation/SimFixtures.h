#pragma once

// Levels and a hand-driven stopwatch for the simulator's tests. 9001 always deadlocks on its fifth tap
// and 9002 is always won, whatever the random generator: each has one column, so every policy taps the
// same boxes in the same order.

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/level/AntLevelJson.h"
#include "ant_logic/simulation/IStopwatch.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace simfixture {

inline AntLevelConfig Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("missing fixture " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    AntLevelReadResult read = AntLevelJson::Read(text.str());
    if (!read.Level) {
        throw std::runtime_error(path + ": " + read.Error);
    }
    return *read.Level;
}

inline AntLevelConfig Fixture(const std::string& name)
{
    return Load(std::string(ANT_TEST_FIXTURES_DIR) + "/simulation/fixtures/" + name);
}

inline AntLevelConfig AlwaysDeadlocks() { return Fixture("9001.json"); }

inline AntLevelConfig AlwaysWon() { return Fixture("9002.json"); }

// Two columns, four boxes that always fit the slots: every run is won, but the taps differ by seed.
inline AntLevelConfig TwoColumns() { return Load(std::string(ANT_RESOURCES_DIR) + "/Configs/Ant/1001.json"); }

// A stopwatch that stands still unless the test moves it; StepPerRead advances it on every read.
class ManualStopwatch final : public IStopwatch {
public:
    void Restart() override
    {
        Now = 0;
        ++Restarts;
    }
    double ElapsedMilliseconds() override
    {
        Now += StepPerRead;
        return Now;
    }

    double Now = 0;
    double StepPerRead = 0;
    int Restarts = 0;
};

} // namespace simfixture
