// The committed sounds: well-formed mono files at their catalog rate (16-bit WAV effects, an
// Ogg Vorbis music loop), short effects that start and end in silence, peaks at their catalog
// level, music about 10 dB under the effects with headroom left when they meet, no constant
// offset, a music loop whose end runs into its start without a jump, and the generator's exact
// output.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/sfxgen/SoundCatalog.h"

namespace ts::sfxgen {
// Test names and failure messages show the entry's name rather than its bytes.
void PrintTo(const SoundEntry& entry, std::ostream* os) {
    *os << entry.name;
}
}  // namespace ts::sfxgen

namespace {

namespace fs = std::filesystem;
using ts::sfxgen::SoundEntry;

const fs::path kSoundDir = fs::path(TS_ART_CONTENT_DIR) / "sounds";

std::vector<unsigned char> readSoundFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

uint32_t le(const std::vector<unsigned char>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return v;
}

// Walks the RIFF chunks the way a strict player would; any inconsistency is an error.
std::optional<Wav> parseWav(const std::vector<unsigned char>& b, std::string& error) {
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    if (le(b, 4, 4) + 8 != b.size()) {
        error = "RIFF size does not match the file size";
        return std::nullopt;
    }
    Wav wav;
    bool haveFmt = false, haveData = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const size_t size = le(b, at + 4, 4);
        if (at + 8 + size > b.size()) {
            error = "chunk " + id + " runs past the end";
            return std::nullopt;
        }
        if (id == "fmt " && size >= 16) {
            wav.format = static_cast<int>(le(b, at + 8, 2));
            wav.channels = static_cast<int>(le(b, at + 10, 2));
            wav.rate = static_cast<int>(le(b, at + 12, 4));
            wav.bits = static_cast<int>(le(b, at + 22, 2));
            if (le(b, at + 16, 4) !=
                static_cast<uint32_t>(wav.rate * wav.channels * wav.bits / 8)) {
                error = "byte rate inconsistent";
                return std::nullopt;
            }
            haveFmt = true;
        } else if (id == "data") {
            if (size % 2 != 0) {
                error = "odd data size";
                return std::nullopt;
            }
            for (size_t i = 0; i < size; i += 2) {
                wav.samples.push_back(static_cast<int16_t>(le(b, at + 8 + i, 2)));
            }
            haveData = true;
        }
        at += 8 + size + (size & 1);
    }
    if (!haveFmt || !haveData) {
        error = "missing fmt or data chunk";
        return std::nullopt;
    }
    return wav;
}

// Decodes an Ogg Vorbis file from memory the way the mixer does, to 16-bit samples.
std::optional<Wav> decodeVorbis(const std::vector<unsigned char>& b, std::string& error) {
    struct Reader {
        const std::vector<unsigned char>* bytes;
        size_t at = 0;
    } reader{&b};
    ov_callbacks io{};
    io.read_func = [](void* out, size_t size, size_t count, void* source) -> size_t {
        auto* r = static_cast<Reader*>(source);
        const size_t n = std::min(size * count, r->bytes->size() - r->at);
        std::memcpy(out, r->bytes->data() + r->at, n);
        r->at += n;
        return size == 0 ? 0 : n / size;
    };
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, io) != 0) {
        error = "not an Ogg Vorbis stream";
        return std::nullopt;
    }
    const vorbis_info* info = ov_info(&file, -1);
    Wav wav;
    wav.channels = info->channels;
    wav.rate = static_cast<int>(info->rate);
    wav.bits = 16;
    std::vector<char> buffer(8192);
    for (int section = 0;;) {
        const long got =
            ov_read(&file, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section);
        if (got < 0) {
            error = "damaged Vorbis data";
            ov_clear(&file);
            return std::nullopt;
        }
        if (got == 0) break;
        for (long i = 0; i + 1 < got; i += 2) {
            int16_t v;
            std::memcpy(&v, buffer.data() + i, 2);
            wav.samples.push_back(v);
        }
    }
    ov_clear(&file);
    return wav;
}

std::optional<Wav> readSound(const SoundEntry& entry, std::string& error) {
    const auto bytes = readSoundFile(kSoundDir / entry.fileName());
    return entry.vorbis ? decodeVorbis(bytes, error) : parseWav(bytes, error);
}

double dbfs(int peak) {
    return 20.0 * std::log10(peak / 32768.0);
}

class SoundFiles : public ::testing::TestWithParam<SoundEntry> {
  protected:
    void SetUp() override {
        std::string error;
        const auto parsed = readSound(GetParam(), error);
        ASSERT_TRUE(parsed.has_value()) << GetParam().name << ": " << error;
        wav = *parsed;
        ASSERT_FALSE(wav.samples.empty());
    }
    double seconds() const { return static_cast<double>(wav.samples.size()) / wav.rate; }
    Wav wav;
};

TEST_P(SoundFiles, IsMonoAtItsRateInItsFormat) {
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, GetParam().rate);
    if (!GetParam().vorbis) {
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.bits, 16);
    }
}

TEST_P(SoundFiles, PeaksAtItsCatalogLevelWithoutClipping) {
    int peak = 0;
    for (int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32767);
    EXPECT_NEAR(dbfs(peak), GetParam().peakDbfs, 0.5);
}

TEST_P(SoundFiles, HasNoDcOffset) {
    double sum = 0;
    for (int16_t s : wav.samples) sum += s;
    EXPECT_LT(std::abs(sum / wav.samples.size() / 32768.0), 0.002);
}

TEST_P(SoundFiles, LengthSuitsItsUse) {
    if (GetParam().looping) {
        EXPECT_GE(seconds(), 30.0);
        EXPECT_LE(seconds(), 40.0);
    } else {
        EXPECT_GE(seconds(), 0.03);
        EXPECT_LE(seconds(), 2.0);
    }
}

std::vector<SoundEntry> soundsThat(bool loop) {
    std::vector<SoundEntry> out;
    for (const SoundEntry& s : ts::sfxgen::soundCatalog()) {
        if (s.looping == loop) out.push_back(s);
    }
    return out;
}

class EffectFiles : public SoundFiles {};
class LoopFiles : public SoundFiles {};

// An effect that starts or stops on a non-zero sample clicks on every play.
TEST_P(EffectFiles, StartsAndEndsInSilence) {
    EXPECT_LE(std::abs(wav.samples.front()), 1);
    EXPECT_LE(std::abs(wav.samples.back()), 1);
    // And gets there smoothly: the last 2 ms stay far below the peak.
    const size_t tail = static_cast<size_t>(0.002 * wav.rate);
    for (size_t i = wav.samples.size() - tail; i < wav.samples.size(); ++i) {
        ASSERT_LT(std::abs(wav.samples[i]), 2000) << "abrupt end at sample " << i;
    }
}

// Played as a loop, the sample after the last is the first: the step across the seam must
// look like any other step of the track, in value and in slope.
TEST_P(LoopFiles, EndJoinsItsStartWithoutAJump) {
    const auto& s = wav.samples;
    const size_t n = s.size();
    auto at = [&](size_t i) { return static_cast<double>(s[i % n]); };
    std::vector<double> steps, bends;
    for (size_t i = 0; i + 2 < n; ++i) {
        steps.push_back(std::abs(at(i + 1) - at(i)));
        bends.push_back(std::abs(at(i + 2) - 2 * at(i + 1) + at(i)));
    }
    auto p99 = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() * 99 / 100, v.end());
        return v[v.size() * 99 / 100];
    };
    EXPECT_LE(std::abs(at(0) - at(n - 1)), p99(steps));
    EXPECT_LE(std::abs(at(0) - 2 * at(n - 1) + at(n - 2)), p99(bends));
    EXPECT_LE(std::abs(at(1) - 2 * at(0) + at(n - 1)), p99(bends));
}

TEST_P(SoundFiles, CommittedFileMatchesTheGenerator) {
    EXPECT_TRUE(ts::sfxgen::renderSound(GetParam()) ==
                readSoundFile(kSoundDir / GetParam().fileName()))
        << GetParam().fileName() << " is stale: rebuild the game_sounds target";
}

auto entryName = [](const auto& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Catalog, SoundFiles, ::testing::ValuesIn(ts::sfxgen::soundCatalog()),
                         entryName);
INSTANTIATE_TEST_SUITE_P(Catalog, EffectFiles, ::testing::ValuesIn(soundsThat(false)), entryName);
INSTANTIATE_TEST_SUITE_P(Catalog, LoopFiles, ::testing::ValuesIn(soundsThat(true)), entryName);

Wav committed(const char* name) {
    const SoundEntry* entry = ts::sfxgen::findSound(name);
    EXPECT_NE(entry, nullptr) << name;
    std::string error;
    auto sound = entry != nullptr ? readSound(*entry, error) : std::nullopt;
    EXPECT_TRUE(sound.has_value()) << name << ": " << error;
    return sound.value_or(Wav{});
}

double rmsDbfs(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t s : samples) sum += double(s) * s;
    return 10.0 * std::log10(sum / std::max<size_t>(1, samples.size()) / (32768.0 * 32768.0));
}

int peakOf(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// The sounds of play ring out over the music: by loudness (RMS) the music sits about 10 dB
// under each of them.
TEST(SoundMix, MusicSitsAboutTenDecibelsUnderTheSoundsOfPlay) {
    const double music = rmsDbfs(committed("music").samples);
    for (const char* name : {"find", "wrong", "award"}) {
        const double effect = rmsDbfs(committed(name).samples);
        EXPECT_GE(effect - music, 8.0) << name << " " << effect << " dBFS over " << music;
        EXPECT_LE(effect - music, 12.0) << name << " " << effect << " dBFS over " << music;
    }
}

// Every effect plays on one channel while the music plays on another; even where both peak
// at the same instant the mix stays under the limit, so nothing clips.
TEST(SoundMix, AnyEffectOverTheMusicLeavesHeadroom) {
    const int music = peakOf(committed("music").samples);
    const double limit = 32768.0 * std::pow(10.0, ts::sfxgen::kMixPeakLimitDbfs / 20.0);
    for (const SoundEntry& s : soundsThat(false)) {
        const int effect = peakOf(committed(s.name.c_str()).samples);
        EXPECT_LT(effect + music, limit) << s.name;
    }
}

TEST(SoundCatalog, HoldsEveryClipTheGamePlays) {
    for (const char* name : {"click", "find", "wrong", "win", "lose", "award", "splash", "music"}) {
        EXPECT_NE(ts::sfxgen::findSound(name), nullptr) << name;
    }
}

TEST(SoundCatalog, FolderHoldsExactlyTheCatalogAndReadme) {
    std::set<std::string> expected = {"README.md"};
    for (const SoundEntry& s : ts::sfxgen::soundCatalog()) {
        EXPECT_TRUE(expected.insert(s.fileName()).second) << "duplicate " << s.name;
    }
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(kSoundDir)) {
        found.insert(entry.path().filename().string());
    }
    EXPECT_EQ(found, expected);
    const auto readme = readSoundFile(kSoundDir / "README.md");
    EXPECT_EQ(std::string(readme.begin(), readme.end()), ts::sfxgen::soundReadme());
}

TEST(SoundCatalog, SynthesisingTwiceGivesTheSameBytes) {
    for (const char* name : {"award", "splash"}) {
        const SoundEntry* entry = ts::sfxgen::findSound(name);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(ts::sfxgen::renderSound(*entry) == ts::sfxgen::renderSound(*entry)) << name;
    }
}

}  // namespace
