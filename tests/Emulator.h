// The programs a test starts are this build's own, so on a cross build they run under the
// emulator that ctest runs the tests with (CMAKE_CROSSCOMPILING_EMULATOR, handed over as
// TS_TEST_EMULATOR, its words separated by '|'); natively the prefix is empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ts::testing {

inline std::vector<std::string> emulatorPrefix() {
    std::vector<std::string> words;
#ifdef TS_TEST_EMULATOR
    std::string_view all = TS_TEST_EMULATOR;
    while (!all.empty()) {
        const size_t bar = all.find('|');
        if (bar != 0) words.emplace_back(all.substr(0, bar));
        if (bar == std::string_view::npos) break;
        all.remove_prefix(bar + 1);
    }
#endif
    return words;
}

inline bool underEmulator() {
    return !emulatorPrefix().empty();
}

// How much longer a started program may take: an emulated CPU runs the player some ten to
// twenty times slower, and a time limit is only there to stop a hung run.
inline int emulatorSlowdown() {
    return underEmulator() ? 20 : 1;
}

// `argv` (a program of this build and its arguments) as it is to be started here.
inline std::vector<std::string> withEmulator(std::vector<std::string> argv) {
    std::vector<std::string> all = emulatorPrefix();
    all.insert(all.end(), argv.begin(), argv.end());
    return all;
}

}  // namespace ts::testing
