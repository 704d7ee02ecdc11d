/*
 * Keeps an adjustable clock as an offset added to the system time, so a clock that has been set
 * still advances by itself. It also reads local date-times and formats waits. parseLocal() returns
 * seconds since 1970, the form set() takes, while now() counts from kEpoch.
 */
#include "state/WallClock.h"

#include <cstdio>
#include <ctime>

#include "state/DailyPuzzle.h"

int64_t WallClock::now() {
    return static_cast<int64_t>(std::time(nullptr)) + offset_ - kEpoch;
}

void WallClock::set(int64_t unixSeconds) {
    offset_ = unixSeconds - static_cast<int64_t>(std::time(nullptr));
}

std::optional<int64_t> WallClock::parseLocal(std::string_view text) {
    // Only these two lengths pass, so the fixed positions read below are all inside the text.
    if (text.size() != 16 && text.size() != 19) return std::nullopt;
    std::optional<int32_t> date = DailyPuzzle::parseIsoDate(text.substr(0, 10));
    if (!date || text[10] != 'T' || text[13] != ':') return std::nullopt;
    auto two = [&](size_t at) -> int {
        char a = text[at], b = text[at + 1];
        // -1 fails the range checks below, so a non-digit needs no separate test.
        if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
        return (a - '0') * 10 + (b - '0');
    };
    int hour = two(11), minute = two(14), second = 0;
    if (text.size() == 19) {
        if (text[16] != ':') return std::nullopt;
        second = two(17);
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    std::tm local{};
    // The date is packed as year, month, day: 20240305 gives 2024, 3 and 5, stored as 124, 2 and
    // 5.
    local.tm_year = *date / 10000 - 1900;
    local.tm_mon = *date / 100 % 100 - 1;
    local.tm_mday = *date % 100;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // whatever the zone's rule is on that day
    std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<int64_t>(t);
}

std::string WallClock::countdown(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buf[32];
    // 3725 seconds give 1, 62 % 60 = 2 and 5, shown as "1:02:05".
    long long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0)
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", h, m, s);
    else
        std::snprintf(buf, sizeof buf, "%lld:%02lld", m, s);
    return buf;
}
