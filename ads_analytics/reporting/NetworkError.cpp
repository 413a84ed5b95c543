/*
 * Gives the text forms of a failed post: a fixed name per state, and one line joining state, code
 * and message.
 */
#include "ads_analytics/reporting/NetworkError.h"

#include "engine/text/Format.h"

namespace CinderwellNetwork {

std::string_view EnumName(ErrorState state)
{
    switch (state) {
    case ErrorState::Unknown: return "Unknown";
    case ErrorState::Error: return "Error";
    case ErrorState::Aborted: return "Aborted";
    case ErrorState::ConnectionTimedOut: return "ConnectionTimedOut";
    case ErrorState::TimedOut: return "TimedOut";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

std::string NetworkError::ToString() const
{
    return engine::Format("Req State:{0}, Code:{1}, msg:{2}", state, code, message);
}

} // namespace CinderwellNetwork
