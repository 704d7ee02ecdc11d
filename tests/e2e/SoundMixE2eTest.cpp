// What a player hears: the windowed player on an X server of its own, its mix recorded by SDL's
// disk audio driver while a difference is found over the music, then measured.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <regex>

#include "tests/e2e/PlayerProcess.h"
#include "tests/e2e/PlayerRun.h"

namespace {

using namespace player_e2e;

// The mix as the disk driver wrote it: interleaved signed 16-bit samples.
struct Recording {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double seconds() const { return rate > 0 ? double(frames()) / rate : 0; }
};

double dbfs(double linear) {
    return 20.0 * std::log10(std::max(linear, 1e-9) / 32768.0);
}

// RMS level of `length` seconds from `start` seconds, in dBFS.
double windowDbfs(const Recording& r, double start, double length) {
    const size_t from = size_t(start * r.rate) * size_t(r.channels);
    const size_t to = std::min(r.samples.size(), size_t((start + length) * r.rate) * r.channels);
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(r.samples[i]) * r.samples[i];
    return dbfs(std::sqrt(sum / std::max<size_t>(1, to - from)));
}

class SoundMixE2e : public PlayerE2e {};

TEST_F(SoundMixE2e, AFindOverTheMusicRingsOutWithoutClipping) {
    VirtualDisplay x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb";
    const fs::path raw = file("mix.raw");
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string v = *e;
        if (v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY=") ||
            v.starts_with("SDL_") || v.starts_with("ASAN_OPTIONS="))
            continue;
        env.push_back(v);
    }
    env.push_back("DISPLAY=" + x.display());
    withoutStartingASessionBus(env);
    env.push_back("SDL_AUDIODRIVER=disk");
    env.push_back("SDL_DISKAUDIOFILE=" + raw.string());
    // The system's GL driver keeps allocations past exit in modules already unloaded; leaks of
    // our own code are checked by the headless runs.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0");

    // Into level 1 (play is open from about 16 s on), a find at 17 s on the original picture,
    // and the end of the run two seconds later, while the find still rings.
    auto areas = e2e::levelAreas(kRealContent, 1);
    ASSERT_FALSE(areas.empty());
    constexpr int kOriginalY = 372;
    auto script = writeScript(
        "6 click HomeManagerScript.PlayBtnClick\n"
        "8 click LevelSelectionManager.StartBtnClick\n"
        "17 tap " +
        std::to_string(areas[0].x) + " " + std::to_string(kOriginalY + areas[0].y) +
        "\n"
        "17.3 dump " +
        file("found.json").string() +
        "\n"
        "19 quit\n");
    // Frames follow the wall clock, as the recording does.
    Outcome run = runPlayer({"--offline", "--content", kRealContent.string(), "--data-dir",
                             file("data").string(), "--script", script.string()},
                            file("output.txt"), &env);
    ASSERT_EQ(run.code, 0) << run.output;
    const Json dump = readJson(file("found.json"));
    bool found = false;
    for (const auto& p : dump["active"])
        found = found || p.get<std::string>().find("Explosion09") != std::string::npos;
    ASSERT_TRUE(found) << "the tap found no difference";

    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m,
                                  std::regex(R"(audio: disk, (\d+) Hz, (\d+) channels, 16-bit)")))
        << run.output;
    Recording r;
    r.rate = std::stoi(m[1]);
    r.channels = std::stoi(m[2]);
    {
        std::ifstream in(raw, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        r.samples.resize(bytes.size() / 2);
        std::memcpy(r.samples.data(), bytes.data(), r.samples.size() * 2);
    }
    ASSERT_GT(r.seconds(), 12.0) << "the recording is too short";

    // Never clips: the whole recording stays under -1 dBFS.
    int peak = 0;
    for (int16_t s : r.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_LT(dbfs(peak), -1.0);

    // The music's level: the typical 100 ms of sound (effects are short, the music runs on).
    std::vector<double> levels;
    for (double t = 0; t + 0.1 <= r.seconds(); t += 0.1)
        if (double l = windowDbfs(r, t, 0.1); l > -50) levels.push_back(l);
    ASSERT_GT(levels.size(), 60u) << "hardly any sound was recorded";
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    const double music = levels[levels.size() / 2];
    EXPECT_GE(music, -29.0);
    EXPECT_LE(music, -21.0);

    // The find, counted back from the end of the run: its loudest 300 ms ring out over the
    // music by a clear margin.
    double loudest = -100;
    for (double t = r.seconds() - 3.5; t + 0.3 <= r.seconds(); t += 0.01)
        loudest = std::max(loudest, windowDbfs(r, t, 0.3));
    EXPECT_GE(loudest - music, 8.0);
    std::printf("mix: peak %.2f dBFS, music %.1f dBFS RMS, find %.1f dBFS RMS (loudest 300 ms)\n",
                dbfs(peak), music, loudest);
}

}  // namespace
