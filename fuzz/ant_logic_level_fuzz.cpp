// Feeds arbitrary bytes to the level reader and, for whatever it reads, to the validator. The reader
// must refuse bad text with a message, the validator must never throw, and a record the validator
// passes must assemble and scan; whatever is read must read back the same after writing.
#include "ant_logic/level/AntLevelJson.h"
#include "ant_logic/level/CarryCost.h"
#include "ant_logic/level/LevelValidator.h"
#include "ant_logic/level/MechanicIntroScan.h"
#include "ant_logic/level/QueueAssembly.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Assembly makes a list per column; the designer tools' loaders refuse more columns than this, so such
// records are read but not taken further (they would only measure the allocator).
constexpr std::int32_t MaxColumns = 1 << 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const AntLevelReadResult read = AntLevelJson::Read(text);
    if (!read.Level) {
        if (read.Error.empty()) {
            std::abort();
        }
        return 0;
    }
    const AntLevelConfig& level = *read.Level;

    const AntLevelReadResult again = AntLevelJson::Read(AntLevelJson::Write(level));
    if (!again.Level || !(*again.Level == level)) {
        std::abort();
    }

    (void)CarryCost::ByColor(level);
    if (level.boxColumns > MaxColumns) {
        return 0;
    }

    const LevelValidationResult result = LevelValidator::Validate(level);
    if (result.Ok == result.Reason.has_value()) {
        std::abort();
    }
    if (result.Ok) {
        // A record that passed must assemble without a throw escaping here (libFuzzer reports it).
        const auto columns = QueueAssembly::Build(level);
        if (columns.size() != static_cast<std::size_t>(level.boxColumns)) {
            std::abort();
        }
        (void)MechanicIntroScan::Scan(level);
    }
    return 0;
}
