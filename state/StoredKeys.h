// Names of every stored key the game keeps between runs, and the defaults that the home screen
// creates on a fresh install (in the order it creates them).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/Store.h"

struct StoredKeys {
    static constexpr std::string_view kSelectlang = "Selectlang";  // 0 English, else Chinese
    // The three settings are inverted: 0 means on.
    static constexpr std::string_view kIsSound = "IsSound";
    static constexpr std::string_view kIsMusic = "IsMusic";
    static constexpr std::string_view kIsVibrate = "IsVibrate";
    static constexpr std::string_view kTipsCount = "TipsCount";
    static constexpr std::string_view kStarCount = "StarCount";
    static constexpr std::string_view kLvlCount = "LvlCount";
    static constexpr std::string_view kRateUs = "RateUs";
    static constexpr std::string_view kPlayGameLog = "PlayGameLog";
    static constexpr std::string_view kHelp = "Help";
    static constexpr std::string_view kBackUpData = "BackUpData";
    static constexpr std::string_view kLCoinPrefix = "LCoin";
    // The daily level: the last date it was won (YYYYMMDD) and the days in a row up to it.
    static constexpr std::string_view kDailyLast = "DailyLast";
    static constexpr std::string_view kDailyStreak = "DailyStreak";
    // A player's record, written as it happens.
    static constexpr std::string_view kStatWins = "StatWins";
    static constexpr std::string_view kStatMisses = "StatMisses";
    static constexpr std::string_view kStatHints = "StatHints";
    static constexpr std::string_view kStatBestStreak = "StatBestStreak";
    static constexpr std::string_view kStatPlaySeconds = "StatPlaySeconds";
    // Real-time waits, in seconds since 2020 (WallClock): when the wait for the next free hint
    // began (0: none runs), and when the desktop's local video was last watched.
    static constexpr std::string_view kFreeHintFrom = "FreeHintFrom";
    static constexpr std::string_view kLocalVideoAt = "LocalVideoAt";
    // The number of the level last started from the list (0: none yet): the list opens there.
    static constexpr std::string_view kLastPlayed = "LastPlayed";

    struct Default {
        std::string_view key;
        int32_t value;
    };
    // Everything but "Selectlang", whose default comes from the home scene.
    static constexpr std::array<Default, 10> kDefaults{{
        {kIsVibrate, 0},
        {kIsSound, 0},
        {kIsMusic, 0},
        {kTipsCount, 5},
        {kStarCount, 0},
        {kLvlCount, 19},
        {kHelp, 0},
        {kRateUs, 20},
        {kPlayGameLog, 0},
        {kBackUpData, 0},
    }};

    // The stars of one level: "LCoin" and the 0-based level index, "LCoin0" for level 1.
    static std::string levelStars(int32_t levelIndex);
    static bool isLevelStars(std::string_view key);  // "LCoin" and decimal digits
    // "StarCount" is derived: the sum of every level's stars. A stored sum that disagrees (a
    // store edited or partly lost) is logged and replaced by the sum.
    static void repairStarCount();
    // How two copies of the game sharing one store merge their writes: counters add, the
    // best-of keys keep the larger value, "StarCount" is summed again, the rest is replaced.
    static ts::Store::MergeRules mergeRules();
};
