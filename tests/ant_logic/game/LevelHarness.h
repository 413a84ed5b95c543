#pragma once

// Builds a live level the way the scene does (AntLevelBuilder) over a fixed scene, and drives it with
// taps and frame steps.

#include "ant_logic/game/AntLevelAttempt.h"
#include "ant_logic/game/AntLevelBuilder.h"
#include "ant_logic/game/GameGeometry.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/level/AntLevelJson.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testlevel {

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("missing fixture " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline AntLevelConfig Load(const std::string& path)
{
    const AntLevelReadResult result = AntLevelJson::Read(ReadText(path));
    if (!result.Level) {
        throw std::runtime_error(path + ": " + result.Error);
    }
    return *result.Level;
}

inline AntLevelConfig Fixture(const std::string& name)
{
    return Load(std::string(ANT_TEST_FIXTURES_DIR) + "/game/fixtures/" + name);
}

inline AntLevelConfig Resource(const std::string& path) { return Load(std::string(ANT_RESOURCES_DIR) + "/" + path); }

// A fixed scene: corridor about a picture centred at (0, 7.5), five slots below, the hole between.
inline GameGeometry FixedGeometry(std::int32_t rows, std::int32_t cols, float cellSize, std::int32_t slotCount = 5)
{
    std::vector<Vec3> edges = {Vec3(0, 0.5f, 0), Vec3(-7.5f, 7.5f, 0), Vec3(7.5f, 7.5f, 0), Vec3(0, 14.5f, 0)};
    std::vector<Vec3> starts;
    for (std::int32_t i = 0; i < slotCount; ++i) {
        starts.emplace_back(-5.0f + 2.5f * static_cast<float>(i), -6.0f, 0.0f);
    }
    return GameGeometry(PathGeometry(edges, starts), WorldGridMapper(Vec3(0, 7.5f, 0), cellSize, rows, cols), nullptr,
                        AntHoleGeometry(Vec3(0, -2.5f, 0), 0.5f));
}

// One level attempt, built as the scene builds it, over the fixed scene, with a seeded generator.
class Level {
public:
    explicit Level(AntLevelConfig level, std::uint64_t seed = 1)
        : m_Attempt(Build(level, seed)),
          Config(m_Attempt->Level),
          Random(m_Attempt->Random),
          Arena(m_Attempt->Arena),
          Grid(&m_Attempt->Grid),
          Queue(&m_Attempt->Queue),
          Slots(m_Attempt->Slots),
          Tuning(m_Attempt->Config),
          Engine(m_Attempt->Controller.get())
    {
        Engine->SetGeometry(FixedGeometry(Config.pixelRows, Config.pixelCols, Tuning.CellSize));
        Bind = Engine->ConsumeBindCommands();
    }

    // One frame; its commands are kept in Last and appended to All.
    const std::vector<ViewCommand>& Step(float dt = 1.0f / 60.0f)
    {
        Last.clear();
        Engine->OnUpdate(dt, Last);
        All.insert(All.end(), Last.begin(), Last.end());
        return Last;
    }

    std::int32_t Tap(std::int32_t col)
    {
        Last.clear();
        const std::int32_t slot = Engine->CanClickBox(col) ? Engine->AssignBoxFromColumn(col, Last) : -1;
        All.insert(All.end(), Last.begin(), Last.end());
        return slot;
    }

    // Taps the column count times, each box into the next slot, then steps until the level deadlocks;
    // whether every tap landed and the deadlock came.
    bool TapUntilDeadlock(std::int32_t col, int count)
    {
        for (int i = 0; i < count; ++i) {
            if (Tap(col) != i) {
                return false;
            }
        }
        return StepUntil([this] { return Engine->IsLevelDeadlocked(); });
    }

    // Steps until the predicate holds or the frame budget runs out; whether it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 600, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            Step(dt);
        }
        return done();
    }

    int Count(ViewCommand::Type kind) const
    {
        return static_cast<int>(
            std::count_if(All.begin(), All.end(), [kind](const ViewCommand& c) { return c.type == kind; }));
    }

private:
    static std::unique_ptr<AntLevelAttempt> Build(const AntLevelConfig& level, std::uint64_t seed)
    {
        AntLevelBuildOptions options;
        options.CopyRecord = true;
        options.Seed = seed;
        options.CellSize = 13.0f / static_cast<float>(std::max(level.pixelRows, level.pixelCols));
        return AntLevelBuilder::Build(level, options);
    }

    std::unique_ptr<AntLevelAttempt> m_Attempt;

public:
    const AntLevelConfig& Config;
    AntLogic::Random& Random;
    AntLevelArena& Arena;
    PixelGrid* Grid;
    BoxQueue* Queue;
    SlotManager& Slots;
    AntGameConfig& Tuning;
    AntGameController* Engine;
    std::vector<ViewCommand> Bind;
    std::vector<ViewCommand> Last;
    std::vector<ViewCommand> All;
};

inline std::vector<ViewCommand::Type> Kinds(const std::vector<ViewCommand>& commands)
{
    std::vector<ViewCommand::Type> kinds;
    for (const ViewCommand& c : commands) {
        kinds.push_back(c.type);
    }
    return kinds;
}

} // namespace testlevel

namespace testlevel {

// A picture drawn as text, top row first: '.' is empty, '1'-'9' and 'A'-'F' are colours 1 to 15.
inline AntLevelConfig Picture(const std::vector<std::string>& art, std::int32_t columns)
{
    AntLevelConfig cfg;
    cfg.pixelRows = static_cast<std::int32_t>(art.size());
    cfg.pixelCols = static_cast<std::int32_t>(art.front().size());
    cfg.pixels.emplace();
    cfg.palette.emplace();
    cfg.boxColumns = columns;
    cfg.boxes.emplace();
    for (std::int32_t line = 0; line < cfg.pixelRows; ++line) {
        const std::int32_t r = cfg.pixelRows - 1 - line;
        for (std::int32_t c = 0; c < cfg.pixelCols; ++c) {
            const char ch = art[static_cast<std::size_t>(line)][static_cast<std::size_t>(c)];
            if (ch == '.') {
                continue;
            }
            const std::int32_t color = ch <= '9' ? ch - '0' : ch - 'A' + 10;
            cfg.pixels->push_back(PixelEntry{r, c, color, false});
        }
    }
    return cfg;
}

inline AntBoxConfig& AddBox(AntLevelConfig& cfg, std::int32_t col, std::int32_t ants, std::int32_t color)
{
    AntBoxConfig box;
    box.col = col;
    box.antCount = ants;
    box.color = color;
    cfg.boxes->push_back(box);
    return *cfg.boxes->back();
}

} // namespace testlevel
