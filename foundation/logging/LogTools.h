#pragma once
// The tagged logger: one platform log line per call, with an optional frame-number prefix, a tag and
// the message parts, optionally wrapped in rich-text colour markup.

#include "engine/log/Log.h"
#include "engine/math/Color.h"
#include "engine/text/Format.h"

#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>

namespace LogTools {

/// When false, the plain and coloured info lines are not written (errors and warnings still are).
inline bool isEnable = true;
/// Whether lines carry the frame-number prefix "[frame]".
inline bool isShowFrameNumber = true;
/// The prefix of the line being written.
inline std::string additionLogInfo;

namespace detail {

/// The text form of one tag or message part; an absent value gives the empty text.
template <class T>
std::string PartText(const T& value)
{
    if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, std::nullopt_t>) {
        return {};
    } else if constexpr (requires {
                             value.has_value();
                             *value;
                         }) {
        return value.has_value() ? PartText(*value) : std::string();
    } else if constexpr (std::is_constructible_v<engine::FormatArg, const T&>) {
        return engine::FormatArg(value).ToString("");
    } else {
        return value.ToString();
    }
}

/// Each part followed by one blank.
template <class... Parts>
std::string JoinParts(const Parts&... parts)
{
    std::string joined;
    ((joined += PartText(parts), joined += ' '), ...);
    return joined;
}

/// Builds the line and writes it at the level; a colour whose squared components sum below 1e-10
/// counts as none.
void Write(engine::LogLevel level, const engine::Color* colour, const std::string& tag, const std::string& joined);

inline constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr engine::Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr engine::Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

template <class Tag, class... Parts>
void Info(const engine::Color* colour, const Tag& tag, const Parts&... message)
{
    if (isEnable) {
        Write(engine::LogLevel::Info, colour, PartText(tag), JoinParts(message...));
    }
}

} // namespace detail

/// An info line without colour.
template <class Tag, class... Parts>
void Log(const Tag& tag, const Parts&... message)
{
    detail::Info(nullptr, tag, message...);
}

/// An info line in the given colour.
template <class Tag, class... Parts>
void Log(const engine::Color& color, const Tag& tag, const Parts&... message)
{
    detail::Info(&color, tag, message...);
}

/// An info line in green (00FF00).
template <class Tag, class... Parts>
void LogGreen(const Tag& tag, const Parts&... message)
{
    detail::Info(&detail::kGreen, tag, message...);
}

/// An info line in cyan (00FFFF).
template <class Tag, class... Parts>
void LogCyan(const Tag& tag, const Parts&... message)
{
    detail::Info(&detail::kCyan, tag, message...);
}

/// An info line in magenta (FF00FF).
template <class Tag, class... Parts>
void LogMagenta(const Tag& tag, const Parts&... message)
{
    detail::Info(&detail::kMagenta, tag, message...);
}

/// An info line in yellow (FFEB04).
template <class Tag, class... Parts>
void LogYellow(const Tag& tag, const Parts&... message)
{
    detail::Info(&detail::kYellow, tag, message...);
}

/// An error line without colour; written whatever isEnable says.
template <class Tag, class... Parts>
void LogError(const Tag& tag, const Parts&... message)
{
    detail::Write(engine::LogLevel::Error, nullptr, detail::PartText(tag), detail::JoinParts(message...));
}

/// An error line in the given colour; written whatever isEnable says.
template <class Tag, class... Parts>
void LogError(const engine::Color& color, const Tag& tag, const Parts&... message)
{
    detail::Write(engine::LogLevel::Error, &color, detail::PartText(tag), detail::JoinParts(message...));
}

/// A warning line without colour; written whatever isEnable says.
template <class Tag, class... Parts>
void LogWarning(const Tag& tag, const Parts&... message)
{
    detail::Write(engine::LogLevel::Warning, nullptr, detail::PartText(tag), detail::JoinParts(message...));
}

} // namespace LogTools
