#pragma once

#include "ant_logic/level/AntLevelConfig.h"

// Encloses a level's picture in an empty ring one cell wide.
namespace LevelExpandMath {

// A new record whose picture is two rows and two columns larger, with every pixel and every cell of the
// covers, big blocks and key clusters moved one row up and one column right, so that the drawing keeps its
// place inside the ring. Box columns, placeholders, pipes and the palette are copied as they are (they do
// not live on the picture); clamps and caves are not carried over. The source is left untouched.
AntLevelConfig ExpandRing(const AntLevelConfig& src);

} // namespace LevelExpandMath
