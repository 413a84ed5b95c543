#pragma once

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/simulation/HeadlessLevelRuntime.h"

#include <cstdint>
#include <memory>
#include <string>

// Builds the live rules engine from a level record without a scene: the picture with its big blocks
// and hidden cells, the assembled columns, a default slot bar and tuning record, and the fixed scene.
// Every mechanic list of the record goes to the engine, caves and clamps included. The engine keeps
// references into the record, so the record must outlive the runtime.
namespace HeadlessLevelBuilder {

// A ready runtime whose engine's generator is seeded with the seed's 32-bit pattern; none, with the
// validation reason in error, for a record that does not validate. Never throws for a bad record.
std::unique_ptr<HeadlessLevelRuntime> Build(const AntLevelConfig& cfg, std::int32_t seed, std::string& error);

} // namespace HeadlessLevelBuilder
