#pragma once

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/simulation/HeadlessLevelRuntime.h"

#include <cstdint>
#include <memory>
#include <string>

// The level attempt of a headless run: validated, built as the scene builds it (AntLevelBuilder) with
// the cell size of the fixed scene and a seeded generator, and set in the fixed scene. The runtime
// borrows the record, which must outlive it.
namespace HeadlessLevelBuilder {

// A ready runtime whose engine's generator is seeded with the seed's 32-bit pattern; none, with the
// validation reason in error, for a record that does not validate. Never throws for a bad record.
std::unique_ptr<HeadlessLevelRuntime> Build(const AntLevelConfig& cfg, std::int32_t seed, std::string& error);

} // namespace HeadlessLevelBuilder
