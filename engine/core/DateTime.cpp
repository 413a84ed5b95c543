/*
 * Does calendar arithmetic on a single number, the wall-clock time in milliseconds since the start
 * of 1970. The field getters split that number with divisions that round down, so times before
 * 1970 need no special case. The time zone matters only when a local value is made from or turned
 * into unix time, or when its offset is printed; the Add methods just shift the number. Formatting
 * first turns a one-letter standard format into a full pattern, then walks the pattern run by run,
 * reading the date and time fields through the getters.
 */
#include "engine/core/DateTime.h"

#include <array>
#include <ctime>

#include <fmt/format.h>

namespace engine {

namespace {

constexpr std::int64_t MsPerSecond = 1000;
constexpr std::int64_t MsPerDay = 86'400'000;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t DaysTo1970 = 719'162;

// Division that rounds down, where C++ rounds towards zero: -1 / 1000 is 0, but the millisecond
// before 1970 belongs to second -1. Callers take the remainder as a - q * b, which is then never
// negative for a positive b.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

struct Civil {
    int year;
    int month;
    int day;
};

// Howard Hinnant's days-to-civil algorithm, proleptic Gregorian.
Civil CivilFromDays(std::int64_t z)
{
    // Counts from 0000-03-01 instead, so that a leap day is the last day of its year, and in eras
    // of 400 years, which are 146097 days each. Day 0 becomes 719468: era 4, day 135080 of it,
    // year 369 of the era, day 306 of a year starting in March. That gives mp 10 and d 1, so
    // January, and the year goes from 1969 to 1970.
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return Civil{static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr std::array<const char*, 12> MonthNames = {"January",   "February", "March",    "April",
                                                    "May",       "June",     "July",     "August",
                                                    "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> DayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};

// One letter names a standard format; anything longer, and a letter not listed, comes back
// unchanged and is read as a custom pattern.
std::string_view ExpandStandardFormat(std::string_view format)
{
    if (format.size() != 1) {
        return format;
    }
    switch (format[0]) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'm':
    case 'M': return "MMMM dd";
    case 'o':
    case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'y':
    case 'Y': return "yyyy MMMM";
    default: return format;
    }
}

std::size_t RunLength(std::string_view text, std::size_t pos)
{
    std::size_t n = 1;
    while (pos + n < text.size() && text[pos + n] == text[pos]) {
        ++n;
    }
    return n;
}

// The width is a minimum: 7 to width 2 gives 07, and 2024 to width 3 stays 2024.
std::string Padded(std::int64_t value, std::size_t width) { return fmt::format("{:0{}}", value, width); }

std::string OffsetText(std::int64_t offsetSeconds, std::size_t letters)
{
    // The sign is split off first, so the rest works on a positive number: -12600 seconds is
    // printed as -3, -03 or -03:30 for one, two or three letters.
    const char sign = offsetSeconds < 0 ? '-' : '+';
    const std::int64_t magnitude = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    const std::int64_t hours = magnitude / 3600;
    const std::int64_t minutes = (magnitude % 3600) / 60;
    if (letters == 1) {
        return fmt::format("{}{}", sign, hours);
    }
    if (letters == 2) {
        return fmt::format("{}{:02}", sign, hours);
    }
    return fmt::format("{}{:02}:{:02}", sign, hours, minutes);
}

// A month or a day: its whole name for four letters or more, three letters of it for three, else its
// number padded to the letters.
std::string NameOrNumber(std::string_view name, int number, std::size_t letters)
{
    if (letters >= 4) {
        return std::string(name);
    }
    if (letters == 3) {
        return std::string(name.substr(0, 3));
    }
    return Padded(number, letters);
}

// Appends the text of a run of n letters c that names a part of the date; how many letters it used,
// 0 when c names none.
std::size_t AppendField(const DateTime& t, char c, std::size_t n, std::string& out)
{
    switch (c) {
    // One or two letters keep the last two digits of the year: 2005 is 5 for y and 05 for yy, but
    // 2005 for yyyy.
    case 'y': out += n <= 2 ? Padded(t.Year() % 100, n) : Padded(t.Year(), n); return n;
    case 'M': out += NameOrNumber(MonthNames[static_cast<std::size_t>(t.Month() - 1)], t.Month(), n); return n;
    case 'd': out += NameOrNumber(DayNames[static_cast<std::size_t>(t.DayOfWeek())], t.Day(), n); return n;
    case 'H': out += Padded(t.Hour(), n >= 2 ? 2 : 1); return n;
    case 'h': out += Padded(t.Hour() % 12 == 0 ? 12 : t.Hour() % 12, n >= 2 ? 2 : 1); return n;
    case 'm': out += Padded(t.Minute(), n >= 2 ? 2 : 1); return n;
    case 's': out += Padded(t.Second(), n >= 2 ? 2 : 1); return n;
    case 'f':
    case 'F': {
        // Fractions of a second to n digits; milliseconds are all we keep, so deeper digits are 0.
        std::string digits = Padded(t.Millisecond(), 3);
        // Cuts or pads, without rounding: 45 ms is 045, so ff gives 04 and fffff gives 04500.
        digits.resize(n > 7 ? 7 : n, '0');
        if (c == 'F') {
            while (!digits.empty() && digits.back() == '0') {
                digits.pop_back();
            }
            // With no digits left the point before them goes too: 5 seconds sharp under ss.FFF is
            // just 05.
            if (digits.empty() && !out.empty() && out.back() == '.') {
                out.pop_back();
            }
        }
        out += digits;
        return n;
    }
    case 't': {
        const char* designator = t.Hour() < 12 ? "AM" : "PM";
        out += n >= 2 ? std::string(designator) : std::string(1, designator[0]);
        return n;
    }
    case 'z':
        out += OffsetText(t.Kind() == DateTimeKind::Utc ? 0 : LocalUtcOffsetSeconds(t.ToUnixSeconds()), n);
        return n;
    case 'K':
        out +=
            t.Kind() == DateTimeKind::Utc ? std::string("Z") : OffsetText(LocalUtcOffsetSeconds(t.ToUnixSeconds()), 3);
        return 1;
    default: return 0;
    }
}

} // namespace

// The inverse of CivilFromDays, with the year again starting in March. For 1970-03-01, yoe is 370,
// doy 0 and doe 135139, which gives 584388 + 135139 - 719468 = 59, the days of January and
// February. The day is simply added, so one outside the month carries over, but the month has to
// be 1 to 12.
std::int64_t DaysFromCivil(int year, int month, int day)
{
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = month > 2 ? month - 3 : month + 9;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::int64_t LocalUtcOffsetSeconds(std::int64_t unixSeconds)
{
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // A time the C library cannot convert counts as offset 0, the same as UTC.
    if (localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    return local.tm_gmtoff;
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

DateTime::DateTime(std::int64_t wallMs, DateTimeKind kind, int) : m_WallMs(wallMs), m_Kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : m_Kind(kind)
{
    // Normalise the month first so that month 13 or 0 rolls the year, then let the day count roll the rest.
    std::int64_t monthIndex = static_cast<std::int64_t>(year) * 12 + (month - 1);
    // Month 14 of 2023 is index 24289, which gives year 2024 and month 2; month 0 of 2024 is
    // 24287, which gives December 2023.
    const std::int64_t normYear = FloorDiv(monthIndex, 12);
    const int normMonth = static_cast<int>(monthIndex - normYear * 12) + 1;
    // Counting from the first of the month lets day 0 mean the last day of the month before and
    // April 31 mean May 1.
    const std::int64_t days = DaysFromCivil(static_cast<int>(normYear), normMonth, 1) + (day - 1);
    m_WallMs =
        days * MsPerDay + ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * MsPerSecond + millisecond;
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t unixMs, DateTimeKind kind)
{
    if (kind == DateTimeKind::Utc) {
        return DateTime(unixMs, kind, 0);
    }
    // The offset is the one in force at that instant, so summer and winter stamps may be shifted
    // differently. Rounding down puts -1 ms in second -1.
    const std::int64_t offset = LocalUtcOffsetSeconds(FloorDiv(unixMs, MsPerSecond));
    return DateTime(unixMs + offset * MsPerSecond, kind, 0);
}

DateTime DateTime::FromUnixSeconds(std::int64_t unixSeconds, DateTimeKind kind)
{
    return FromUnixMilliseconds(unixSeconds * MsPerSecond, kind);
}

std::int64_t DateTime::ToUnixMilliseconds() const
{
    if (m_Kind == DateTimeKind::Utc) {
        return m_WallMs;
    }
    // Local wall-clock time: let the C library resolve the zone (and pick a side of a DST gap).
    const std::int64_t wallSeconds = FloorDiv(m_WallMs, MsPerSecond);
    // std::tm has no milliseconds, so they are set aside here, 0 to 999 even before 1970, and
    // added back to the result.
    const std::int64_t ms = m_WallMs - wallSeconds * MsPerSecond;
    const std::int64_t days = FloorDiv(wallSeconds, 86400);
    const std::int64_t secondOfDay = wallSeconds - days * 86400;
    const Civil civil = CivilFromDays(days);
    std::tm tm{};
    tm.tm_year = civil.year - 1900;
    tm.tm_mon = civil.month - 1;
    tm.tm_mday = civil.day;
    tm.tm_hour = static_cast<int>(secondOfDay / 3600);
    tm.tm_min = static_cast<int>((secondOfDay % 3600) / 60);
    tm.tm_sec = static_cast<int>(secondOfDay % 60);
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return static_cast<std::int64_t>(t) * MsPerSecond + ms;
}

std::int64_t DateTime::ToUnixSeconds() const { return FloorDiv(ToUnixMilliseconds(), MsPerSecond); }

DateTime DateTime::ToUniversalTime() const
{
    return m_Kind == DateTimeKind::Utc ? *this : FromUnixMilliseconds(ToUnixMilliseconds(), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const
{
    // A UTC value's wall-clock number already is its unix time, so it goes in directly.
    return m_Kind == DateTimeKind::Local ? *this : FromUnixMilliseconds(m_WallMs, DateTimeKind::Local);
}

int DateTime::Year() const { return CivilFromDays(FloorDiv(m_WallMs, MsPerDay)).year; }
int DateTime::Month() const { return CivilFromDays(FloorDiv(m_WallMs, MsPerDay)).month; }
int DateTime::Day() const { return CivilFromDays(FloorDiv(m_WallMs, MsPerDay)).day; }

int DateTime::Hour() const
{
    // Midnight is subtracted first, which leaves 0 to 86,399,999 even for negative values: -1
    // gives hour 23 of the day before.
    return static_cast<int>((m_WallMs - FloorDiv(m_WallMs, MsPerDay) * MsPerDay) / 3'600'000);
}

int DateTime::Minute() const
{
    return static_cast<int>(((m_WallMs - FloorDiv(m_WallMs, MsPerDay) * MsPerDay) / 60'000) % 60);
}

int DateTime::Second() const
{
    return static_cast<int>(((m_WallMs - FloorDiv(m_WallMs, MsPerDay) * MsPerDay) / 1000) % 60);
}

int DateTime::Millisecond() const { return static_cast<int>(m_WallMs - FloorDiv(m_WallMs, MsPerSecond) * MsPerSecond); }

int DateTime::DayOfYear() const
{
    const std::int64_t days = FloorDiv(m_WallMs, MsPerDay);
    const Civil civil = CivilFromDays(days);
    return static_cast<int>(days - DaysFromCivil(civil.year, 1, 1)) + 1;
}

enum DayOfWeek DateTime::DayOfWeek() const
{
    // 1970-01-01 was a Thursday.
    const std::int64_t days = FloorDiv(m_WallMs, MsPerDay);
    // Adding 4 puts day 0 on Thursday with Sunday as 0; adding 7 makes up for the negative
    // remainder of earlier days: day -1 gives (-1 + 7 + 4) % 7 = 3, Wednesday.
    const std::int64_t index = ((days % 7) + 7 + 4) % 7;
    return static_cast<enum DayOfWeek>(index);
}

DateTime DateTime::Date() const { return DateTime(FloorDiv(m_WallMs, MsPerDay) * MsPerDay, m_Kind, 0); }

std::int64_t DateTime::Ticks() const { return (DaysTo1970 * MsPerDay + m_WallMs) * 10'000; }

DateTime DateTime::AddMilliseconds(std::int64_t ms) const { return DateTime(m_WallMs + ms, m_Kind, 0); }
DateTime DateTime::AddSeconds(std::int64_t seconds) const { return AddMilliseconds(seconds * MsPerSecond); }
DateTime DateTime::AddMinutes(std::int64_t minutes) const { return AddMilliseconds(minutes * 60'000); }
DateTime DateTime::AddHours(std::int64_t hours) const { return AddMilliseconds(hours * 3'600'000); }
DateTime DateTime::AddDays(std::int64_t days) const { return AddMilliseconds(days * MsPerDay); }

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(std::string_view format) const
{
    if (format.empty()) {
        format = "G";
    }
    const std::string_view pattern = ExpandStandardFormat(format);
    // A single custom specifier needs a '%' prefix; drop it.
    std::string_view text = pattern;
    // So %d prints the day number, where d alone is the short date.
    if (text.size() == 2 && text[0] == '%') {
        text.remove_prefix(1);
    }

    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Letters that name a field are consumed as a whole run: HH:mm is two letters, a copied
        // colon and two letters. A result of 0 leaves the character to the switch below.
        if (const std::size_t used = AppendField(*this, c, RunLength(text, i), out); used != 0) {
            i += used;
            continue;
        }
        switch (c) {
        case '\'':
        case '"': {
            const std::size_t end = text.find(c, i + 1);
            // Without a closing quote the rest of the pattern is taken as literal text.
            const std::size_t stop = end == std::string_view::npos ? text.size() : end;
            out.append(text.substr(i + 1, stop - i - 1));
            i = end == std::string_view::npos ? text.size() : end + 1;
            break;
        }
        case '\\':
            if (i + 1 < text.size()) {
                out += text[i + 1];
            }
            // A backslash at the very end moves i past the size, which simply ends the loop.
            i += 2;
            break;
        case '%': i += 1; break;
        default:
            out += c;
            i += 1;
            break;
        }
    }
    return out;
}

} // namespace engine
