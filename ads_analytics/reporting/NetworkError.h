#pragma once
// How a reporting post failed, and the transport's fixed limits.

#include <cstdint>
#include <string>
#include <string_view>

namespace CinderwellNetwork {

namespace CinderwellConst {
inline constexpr std::uint8_t MaxConnectionPerServer = 3;
/// Seconds for a whole request.
inline constexpr float RequestTimeout = 30.0f;
/// Seconds for connecting.
inline constexpr float ConnectionTimeout = 10.0f;
inline constexpr const char* POST = "POST";
inline constexpr const char* GET = "GET";
} // namespace CinderwellConst

enum class ErrorState { Unknown = 0, Error = 1, Aborted = 2, ConnectionTimedOut = 3, TimedOut = 4 };

/// "Unknown", "Error", "Aborted", "ConnectionTimedOut", "TimedOut".
std::string_view EnumName(ErrorState state);

/// One failed post.
struct NetworkError {
    ErrorState state = ErrorState::Unknown;
    /// The HTTP status, or 0 without a response.
    std::int32_t code = 0;
    std::string message;

    /// "Req State:{0}, Code:{1}, msg:{2}".
    std::string ToString() const;
};

} // namespace CinderwellNetwork
