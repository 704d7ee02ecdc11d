#include "state/DailyPuzzle.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/engine/Api.h"
#include "platform/l10n/Localization.h"
#include "platform/log/Log.h"
#include "state/Statistics.h"
#include "state/StoredKeys.h"

namespace {

namespace chr = std::chrono;

chr::year_month_day calendarOf(int32_t date) {
    return chr::year_month_day{chr::year{date / 10000},
                               chr::month{static_cast<unsigned>(date / 100 % 100)},
                               chr::day{static_cast<unsigned>(date % 100)}};
}

int32_t dateOf(chr::year_month_day ymd) {
    return static_cast<int32_t>(ymd.year()) * 10000 +
           static_cast<int32_t>(static_cast<unsigned>(ymd.month())) * 100 +
           static_cast<int32_t>(static_cast<unsigned>(ymd.day()));
}

int64_t dayNumber(int32_t date) {
    return chr::sys_days{calendarOf(date)}.time_since_epoch().count();
}

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The order of the levels in one run of days; the same run always gets the same order.
std::vector<int32_t> orderOfRun(int64_t run, int32_t levelCount) {
    std::vector<int32_t> order(static_cast<size_t>(levelCount));
    std::iota(order.begin(), order.end(), 0);
    uint64_t state = mix(static_cast<uint64_t>(run));
    for (size_t i = order.size() - 1; i > 0; --i) {
        state = mix(state);
        std::swap(order[i], order[state % (i + 1)]);
    }
    return order;
}

}  // namespace

bool DailyPuzzle::isValidDate(int32_t date) {
    if (date < 10000101 || date > 99991231) return false;
    return calendarOf(date).ok();
}

std::optional<int32_t> DailyPuzzle::parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int32_t date = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) continue;
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        date = date * 10 + (text[i] - '0');
    }
    if (!isValidDate(date)) return std::nullopt;
    return date;
}

int32_t DailyPuzzle::today() {
    if (fixedToday != 0) return fixedToday;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int32_t DailyPuzzle::dayBefore(int32_t date) {
    if (!isValidDate(date)) return 0;
    return dateOf(chr::year_month_day{chr::sys_days{calendarOf(date)} - chr::days{1}});
}

int32_t DailyPuzzle::levelOf(int32_t date, int32_t levelCount) {
    if (levelCount <= 1 || !isValidDate(date)) return 0;
    int64_t day = dayNumber(date);
    if (levelCount == 2) return static_cast<int32_t>(day - floorDiv(day, 2) * 2);
    int64_t run = floorDiv(day, levelCount);
    auto place = static_cast<size_t>(day - run * levelCount);
    std::vector<int32_t> order = orderOfRun(run, levelCount);
    // The first day of a run would repeat the last day of the one before: swap it with the
    // second day of the run, which differs from both of its neighbours.
    if (place < 2 && order.front() == orderOfRun(run - 1, levelCount).back())
        return order[1 - place];
    return order[place];
}

void DailyPuzzle::start(int32_t date, int32_t levelIndex) {
    playingDate = date;
    playingLevel_ = levelIndex;
}

int32_t DailyPuzzle::nextStreak(int32_t lastDate, int32_t streak, int32_t date) {
    if (lastDate == date) return streak < 1 ? 1 : streak;
    if (lastDate != 0 && lastDate == dayBefore(date))
        return streak < std::numeric_limits<int32_t>::max() ? (streak < 0 ? 1 : streak + 1)
                                                            : streak;
    return 1;
}

void DailyPuzzle::levelWon(int32_t levelIndex) {
    if (playingDate == 0 || levelIndex != playingLevel_) return;
    int32_t last = ts::Prefs::getInt(StoredKeys::kDailyLast);
    // A date after the day being played (a clock that was ahead, a store from elsewhere) would
    // otherwise hold every later win back until that day comes, perhaps never: it is taken as
    // unknown, and the days in a row start again.
    if (last > playingDate) {
        ts::log::warning("DailyPuzzle: the last daily win is stored as " + std::to_string(last) +
                         ", after the day played (" + std::to_string(playingDate) +
                         "); it is taken as unknown");
        last = 0;
    }
    int32_t streak = nextStreak(last, ts::Prefs::getInt(StoredKeys::kDailyStreak), playingDate);
    ts::Prefs::setInt(StoredKeys::kDailyLast, playingDate);
    ts::Prefs::setInt(StoredKeys::kDailyStreak, streak);
    Statistics::raise(StoredKeys::kStatBestStreak, streak);
}

bool DailyPuzzle::doneOn(int32_t date) {
    return ts::Prefs::getInt(StoredKeys::kDailyLast) == date;
}

int32_t DailyPuzzle::streakOn(int32_t date) {
    const int32_t last = ts::Prefs::getInt(StoredKeys::kDailyLast);
    const bool alive = last != 0 && (last == date || last == dayBefore(date));
    return alive ? ts::Prefs::getInt(StoredKeys::kDailyStreak) : 0;
}

namespace {

// A translated phrase with its {name} places filled in; a place the phrase lacks is skipped.
std::string phrase(std::string_view term,
                   std::initializer_list<std::pair<std::string_view, std::string>> values) {
    const std::string pattern = ts::localization().translate(term);
    std::string text;
    for (size_t at = 0; at < pattern.size();) {
        bool filled = false;
        for (const auto& [name, value] : values) {
            const bool here = pattern.size() - at >= name.size() + 2 && pattern[at] == '{' &&
                              pattern.compare(at + 1, name.size(), name) == 0 &&
                              pattern[at + 1 + name.size()] == '}';
            if (here) {
                text += value;
                at += name.size() + 2;
                filled = true;
                break;
            }
        }
        if (!filled) text += pattern[at++];
    }
    return text;
}

}  // namespace

// The day and month come from the language's own phrase ("{day} {monthName}" in English,
// "{month}月{day}日" in Chinese), the month's short name from its list of twelve.
std::string DailyPuzzle::headerText(int32_t date) {
    if (!isValidDate(date)) return ts::localization().translate("Daily");
    const int month = date / 100 % 100;
    std::string names = ts::localization().translate("MonthNames");
    std::string name = std::to_string(month);
    size_t start = 0;
    for (int i = 1; i <= 12; ++i) {
        const size_t end = std::min(names.find(' ', start), names.size());
        if (i == month && end > start) name = names.substr(start, end - start);
        if (end >= names.size()) break;
        start = end + 1;
    }
    const std::string day = phrase("DailyDate", {{"day", std::to_string(date % 100)},
                                                 {"month", std::to_string(month)},
                                                 {"monthName", name}});
    return phrase("DailyHeader", {{"date", day}});
}

std::string DailyPuzzle::streakText(int32_t streak) {
    return phrase(streak == 1 ? "DailyStreakOne" : "DailyStreakMany",
                  {{"count", std::to_string(streak)}});
}
