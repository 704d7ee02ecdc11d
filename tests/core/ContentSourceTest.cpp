// Content read through the content source: the manifest decides what exists, nothing else is
// opened, and loose folders (no manifest) still work by opening files.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/log/Log.h"
#include "platform/resources/ContentSource.h"
#include "platform/resources/Resources.h"
#include "platform/testing/Harness.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// Builds small content folders in temporary directories and reads them back through ContentSource
// and Resources. The files, and the manifest if there is one, are written before the source is
// made. With a usable manifest the source's second argument decides whether unlisted files on disk
// are found as well; without one, files are found by opening them. The remaining tests pin the
// size limits and the digest that manifest entries carry.
void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps the byte count equal to the string's size, which the manifest records. The
    // temporary stream closes at the end of the statement, so the file is complete for the next
    // reader.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Makes one manifest member with the true size and digest of the bytes, for example size 2 for
// "{}". The path is inserted without JSON escaping, so it must hold no quotes or backslashes.
std::string entry(const std::string& path, const std::string& bytes) {
    // Sixteen hex digits and the terminating zero; the format pads short digests with leading
    // zeros.
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx",
                  static_cast<unsigned long long>(ContentSource::digest(bytes)));
    return "\"" + path + "\": {\"size\": " + std::to_string(bytes.size()) + ", \"fnv1a64\": \"" +
           digest + "\"}";
}

TEST(ContentSourceTest, TheManifestDecidesWhatExists) {
    TempDir dir;
    writeFile(dir.path() / "LevelInfo", "{\"pos\":[]}");
    writeFile(dir.path() / "resources/CircleImg.json", "{}");
    writeFile(dir.path() / "resources/stray.json", "{}");  // on disk, not listed
    writeFile(dir.path() / "manifest.json",
              "{\"format\": 1, \"hash\": \"00000000000000aa\", \"files\": {" +
                  entry("LevelInfo", "{\"pos\":[]}") + ", " +
                  entry("resources/CircleImg.json", "{}") + ", " +
                  entry("resources/gone.json", "{}") + "}}");
    ContentSource c(dir.path(), true);
    ASSERT_TRUE(c.hasManifest());
    EXPECT_EQ(c.manifestHash(), "00000000000000aa");
    // On a desktop a file the manifest does not know is still found (a user's own level).
    ContentSource loose(dir.path(), false);
    // listed and text are what the strict source must answer, looseFinds what the loose one must.
    struct Case {
        const char* path;
        bool listed;
        std::optional<std::string> text;
        bool looseFinds;
    };
    const Case cases[] = {
        {"LevelInfo", true, "{\"pos\":[]}", true},
        {"resources/CircleImg.json", true, "{}", true},
        {"resources/stray.json", false, std::nullopt, true},
        {"resources/gone.json", true, std::nullopt, true},  // listed, deleted since
        {"resources", false, std::nullopt, false},
    };
    for (const Case& k : cases) {
        // For gone.json the strict source says it is contained and yet reads nothing: contains
        // answers from the manifest, and the missing file shows when it is read.
        EXPECT_EQ(c.contains(k.path), k.listed) << k.path;
        EXPECT_EQ(c.read(k.path), k.text) << k.path;
        EXPECT_EQ(loose.contains(k.path), k.looseFinds) << k.path;
    }
    EXPECT_EQ(loose.read("resources/stray.json"), "{}");
    Resources r;
    r.setContentRoot(dir.path(), true);
    EXPECT_EQ(r.find("CircleImg", {".json"}), "resources/CircleImg.json");
    EXPECT_EQ(r.find("stray", {".json"}), std::nullopt);
    // Setting the root again on the same object must replace the old rules: stray, not found a
    // moment ago, is found now.
    r.setContentRoot(dir.path(), false);
    EXPECT_EQ(r.find("stray", {".json"}), "resources/stray.json");
}

TEST(ContentSourceTest, WithoutAUsableManifestFilesAreFoundByOpeningThem) {
    // No manifest at all, valid JSON of the wrong shape, and text that is not JSON. The empty
    // string marks the first case, for which no manifest file is written.
    for (const char* manifest : {"", "{\"files\": 3}", "not json"}) {
        TempDir dir;
        writeFile(dir.path() / "resources/CircleImg.json", "{\"a\":1}");
        fs::create_directories(dir.path() / "resources/OriginalImg");
        if (*manifest != '\0') writeFile(dir.path() / "manifest.json", manifest);
        // Opened before the source is built, so that a warning given while the manifest is loaded
        // is caught too.
        log::LogCapture capture;
        ContentSource c(dir.path());
        EXPECT_FALSE(c.hasManifest()) << manifest;
        EXPECT_EQ(c.manifestHash(), "");
        EXPECT_TRUE(c.contains("resources/CircleImg.json")) << manifest;
        EXPECT_EQ(c.read("resources/CircleImg.json"), "{\"a\":1}");
        EXPECT_FALSE(c.contains("resources/missing.json"));
        EXPECT_FALSE(c.read("resources/OriginalImg").has_value()) << "a folder is no file";
        if (*manifest != '\0') {
            EXPECT_TRUE(capture.contains("is unusable")) << manifest;
        }
    }
}

// A file is refused from its size before it is read, so an outsized one costs no memory.
TEST(ContentSourceTest, EachKindOfFileIsReadUpToItsSizeLimit) {
    const std::pair<const char*, size_t> kinds[] = {
        {"manifest.json", ContentSource::kMaxManifestSize},
        {"scenes/1_home.json", ContentSource::kMaxJsonSize},
        {"LevelInfo", ContentSource::kMaxTextSize},
    };
    for (const auto& [path, limit] : kinds) {
        SCOPED_TRACE(path);
        // The limit is inclusive: exactly limit bytes are read, one more is refused.
        for (size_t size : {limit, limit + 1}) {
            TempDir dir;
            writeFile(dir.path() / path, "");
            // Growing an empty file gives zero bytes without holding them in memory here. For
            // manifest.json that content is no usable manifest, so the source falls back to
            // opening files and can still read it.
            fs::resize_file(dir.path() / path, size);
            log::LogCapture capture;
            const auto text = ContentSource(dir.path()).read(path);
            const bool refused = size > limit;
            EXPECT_EQ(text.has_value(), !refused) << size;
            if (text) {
                EXPECT_EQ(text->size(), size);
            }
            // Checked both ways: the message appears on refusal and must be absent at the limit.
            // The shift turns bytes into MB, so 4194304 would be printed as 4.
            EXPECT_EQ(capture.contains((dir.path() / path).string() + " is larger than the " +
                                       std::to_string(limit >> 20) + " MB"),
                      refused)
                << size;
        }
    }
}

TEST(ContentSourceTest, DigestIsFnv1a64) {
    // Empty input leaves the FNV-1a offset basis untouched; the other values also exercise the xor
    // and multiply steps. A changed result would no longer match digests already written in
    // manifests.
    EXPECT_EQ(ContentSource::digest(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(ContentSource::digest("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(ContentSource::digest("foobar"), 0x85944171f73967e8ull);
}

}  // namespace
}  // namespace ts
