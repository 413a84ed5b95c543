/*
 * Puts one log line together from prefix, tag and joined parts, wraps it in colour markup when a
 * usable colour is given, and hands it to the engine log.
 */
#include "foundation/logging/LogTools.h"

#include "engine/core/Time.h"

#include <fmt/format.h>

namespace LogTools::detail {

namespace {

// Alpha counts too: opaque black sums to 1 and is a colour, while all zeros means none.
bool IsNone(const engine::Color& c) { return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f; }

std::string HexRgb(const engine::Color& c)
{
    const engine::Color32 bytes(c);
    return fmt::format("{:02X}{:02X}{:02X}", bytes.r, bytes.g, bytes.b);
}

} // namespace

void Write(engine::LogLevel level, const engine::Color* colour, const std::string& tag, const std::string& joined)
{
    // The prefix string is shared between calls, so without this an old frame number would stay
    // after the prefix is switched off.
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
