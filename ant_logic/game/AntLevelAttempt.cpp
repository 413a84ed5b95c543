/*
 * Sets up an attempt in member order: the optional copy comes first because Level binds to it, and
 * Grid and Queue read Level.
 */
#include "ant_logic/game/AntLevelAttempt.h"

AntLevelAttempt::AntLevelAttempt(const AntLevelConfig& level, bool copyRecord, std::uint64_t seed)
    : m_OwnRecord(copyRecord ? std::optional<AntLevelConfig>(level) : std::nullopt),
      Level(copyRecord ? *m_OwnRecord : level),
      Random(seed),
      Grid(Level.pixelRows, Level.pixelCols),
      Queue(Level.boxColumns, Arena)
{}
