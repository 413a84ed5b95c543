#include "foundation/logging/LogTools.h"

#include "engine/core/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace LogTools::detail {

namespace {

bool IsNone(const Rgba& c)
{
    return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f;
}

int ToByte(float component)
{
    return static_cast<int>(std::clamp(std::nearbyint(component * 255.0f), 0.0f, 255.0f));
}

std::string HexRgb(const Rgba& c)
{
    return fmt::format("{:02X}{:02X}{:02X}", ToByte(c.r), ToByte(c.g), ToByte(c.b));
}

} // namespace

void Write(engine::LogLevel level, const Rgba* colour, const std::string& tag, const std::string& joined)
{
    additionLogInfo.clear();
    if (isShowFrameNumber) {
        additionLogInfo = engine::Format("[{0}]", engine::Time::FrameCount());
    }
    std::string line;
    if (colour == nullptr || IsNone(*colour)) {
        line = engine::Format("{0} {1} {2} ", additionLogInfo, tag, joined);
    } else if (level == engine::LogLevel::Error) {
        line = engine::Format("<color=#{0}> {1}  {2} {3}  </color>", HexRgb(*colour), additionLogInfo, tag, joined);
    } else {
        line = engine::Format("<color=#{0}> {1} {2} {3}  </color>", HexRgb(*colour), additionLogInfo, tag, joined);
    }
    engine::Log::Write(level, line);
}

} // namespace LogTools::detail
