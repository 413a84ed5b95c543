#pragma once

#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/level/LevelValidator.h"
#include "ant_logic/level/QueueAssembly.h"

#include <optional>
#include <string>
#include <vector>

// Small levels for the box and column editing tests. Boxes carry 10, 11, 12, ... ants and are shown by
// letter (10 = a, 11 = b, ...); a box of 1 ant (a new one) is shown as "+".
namespace EditFixtures {

inline AntBoxConfig Box(int col, int ants, int color = 1)
{
    AntBoxConfig box;
    box.col = col;
    box.antCount = ants;
    box.color = color;
    return box;
}

// A picture of colour 1 with exactly the ants of the level's colour-1 boxes, so that the level balances.
inline void PaintFor(AntLevelConfig& cfg)
{
    int ants = 0;
    for (const auto& box : *cfg.boxes) {
        if (box && box->color == 1) {
            ants += box->antCount;
        }
    }
    cfg.pixelRows = 1;
    cfg.pixelCols = ants;
    cfg.pixels.emplace();
    for (int c = 0; c < ants; ++c) {
        cfg.pixels->push_back(PixelEntry{0, c, 1, false});
    }
    cfg.palette.emplace(1, PaletteEntry{1, 255, 238, 213});
}

// Column 0: a, lock@1, b, c. Column 1: d, e, f, hammer@3, g, with a pipe over slots 1..2 (e, f; d guards).
// Column 2: h, i, j. b (0,2) and h (2,0) are a cross-column pair, i (2,1) and j (2,2) a same-column pair.
// A wooden block of hp 1 balances the hammer. The level validates.
inline AntLevelConfig Workshop()
{
    AntLevelConfig cfg;
    cfg.levelId = 42;
    cfg.boxColumns = 3;
    cfg.boxes.emplace();
    const int cols[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2};
    for (int i = 0; i < 10; ++i) {
        cfg.boxes->push_back(Box(cols[i], 10 + i));
    }
    AntBoxConfig& b = *(*cfg.boxes)[1];
    AntBoxConfig& h = *(*cfg.boxes)[7];
    AntBoxConfig& i = *(*cfg.boxes)[8];
    AntBoxConfig& j = *(*cfg.boxes)[9];
    b.ConnectCol = 2, b.ConnectIdx = 0, h.ConnectCol = 0, h.ConnectIdx = 2;
    i.ConnectCol = 2, i.ConnectIdx = 2, j.ConnectCol = 2, j.ConnectIdx = 1;
    cfg.locks.emplace(1, LockConfig{0, 1, 1, 0});
    cfg.hammers.emplace(1, HammerConfig{1, 3});
    cfg.pipes.emplace(1, PipeConfig{1, 1, 2});
    PaintFor(cfg);
    cfg.woodenBlocks.emplace(1, WoodenBlockConfig{1, 1, std::vector<PixelRef>{{0, 0}}});
    return cfg;
}

// The items of a column, head first: box letters, "+" for a one-ant box, L, H and C for placeholders, with
// a box's partner after a colon ("b:2.0").
inline std::string Describe(const AntLevelConfig& cfg, int col)
{
    const auto columns = QueueAssembly::Build(cfg);
    std::string out;
    for (const QueueItemSpec& item : columns.at(static_cast<std::size_t>(col))) {
        if (!out.empty()) {
            out += " ";
        }
        switch (item.Kind) {
        case QueueItemSpec::ItemKind::Lock: out += "L"; break;
        case QueueItemSpec::ItemKind::Hammer: out += "H"; break;
        case QueueItemSpec::ItemKind::Clamp: out += "C"; break;
        case QueueItemSpec::ItemKind::Box: {
            const AntBoxConfig& box = *(*cfg.boxes)[static_cast<std::size_t>(item.BoxIndex)];
            out += box.antCount == 1 ? std::string("+") : std::string(1, static_cast<char>('a' + box.antCount - 10));
            if (box.ConnectCol >= 0) {
                out += ":" + std::to_string(box.ConnectCol) + "." + std::to_string(box.ConnectIdx);
            }
            break;
        }
        }
    }
    return out;
}

inline std::vector<std::string> DescribeAll(const AntLevelConfig& cfg)
{
    std::vector<std::string> out;
    for (int col = 0; col < cfg.boxColumns; ++col) {
        out.push_back(Describe(cfg, col));
    }
    return out;
}

// The first problem of the parts a structure edit must keep whole (assembly, mechanics with placeholders
// and pipes, connected and swap pairs), or none; colour conservation is not looked at.
inline std::optional<std::string> StructureProblem(const AntLevelConfig& cfg)
{
    try {
        QueueAssembly::Build(cfg);
    } catch (const AntLogic::ArgumentError& e) {
        return e.Message();
    }
    if (auto problem = LevelValidator::ValidateMechanics(cfg)) {
        return problem;
    }
    LevelValidator::SlotOwnerMap owners;
    std::vector<int> slots;
    std::map<int, int> totals;
    LevelValidator::BuildSlotOwnerTable(cfg, owners, slots, totals);
    if (auto problem = LevelValidator::ValidateConnectPairs(cfg, owners, slots, totals)) {
        return problem;
    }
    return LevelValidator::ValidateSwapPairs(cfg, owners, slots, totals);
}

} // namespace EditFixtures
