// The shipped manifest lists exactly the content folder, as the game reads it on a phone.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/manifest/ContentManifest.h"

namespace {

namespace fs = std::filesystem;

// Returns the listed files and passes the overall hash out through the parameter. Without a
// manifest the list is empty and hash keeps its old value, so the test reports every file as not
// listed. A missing key throws instead.
manifest::Files readShipped(std::string& hash) {
    std::ifstream in(fs::path(TS_CONTENT_DIR) / manifest::kFileName);
    manifest::Files files;
    if (!in) return files;
    auto j = nlohmann::json::parse(in);
    hash = j.at("hash").get<std::string>();
    // Digests are stored as hexadecimal text, hence base 16: "ff" would read as 255.
    for (const auto& [path, e] : j.at("files").items())
        files[path] = {e.at("size").get<uint64_t>(),
                       std::stoull(e.at("fnv1a64").get<std::string>(), nullptr, 16)};
    return files;
}

// Compares in both directions and gathers every mismatch into one text, so a single run names all
// the stale entries.
TEST(ContentManifestTest, TheShippedManifestListsEveryContentFileAsItIs) {
    std::string hash;
    manifest::Files shipped = readShipped(hash);
    manifest::Files actual = manifest::scan(TS_CONTENT_DIR);
    std::ostringstream diff;
    for (const auto& [path, e] : actual) {
        auto it = shipped.find(path);
        if (it == shipped.end())
            diff << "  not listed: " << path << "\n";
        else if (!(it->second == e))
            diff << "  changed: " << path << "\n";
    }
    // The loop above walks only the files on disk, so entries for deleted files need this second
    // pass.
    for (const auto& [path, e] : shipped)
        if (!actual.contains(path)) diff << "  listed but absent: " << path << "\n";
    EXPECT_EQ(diff.str(), "")
        << "content/manifest.json is out of date; run: cmake --build build/dev --target "
           "content_manifest";
    // Recomputed from the folder itself, so a correct list with a stale hash still fails.
    EXPECT_EQ(hash, manifest::hashOf(actual));
    // Catches a scan of an empty or wrong folder, which an equally empty manifest would otherwise
    // match.
    EXPECT_GT(actual.size(), 100u);
}

TEST(ContentManifestTest, DigestsAndTheHashFollowEveryByteAndName) {
    // FNV-1a's published 64-bit values; the game's reader uses the same function.
    EXPECT_EQ(manifest::digest(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(manifest::digest("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(manifest::digest("foobar"), 0x85944171f73967e8ull);
    // All three sets have one file of size 3, so the hashes can differ only through the name or
    // the digest.
    manifest::Files a{{"LevelInfo", {3, manifest::digest("abc")}}};
    manifest::Files renamed{{"LevelInfo2", {3, manifest::digest("abc")}}};
    manifest::Files edited{{"LevelInfo", {3, manifest::digest("abd")}}};
    EXPECT_NE(manifest::hashOf(a), manifest::hashOf(renamed));
    EXPECT_NE(manifest::hashOf(a), manifest::hashOf(edited));
    // 64 bits written as hexadecimal digits, with leading zeros kept.
    EXPECT_EQ(manifest::hashOf(a).size(), 16u);
    auto j = nlohmann::json::parse(manifest::write(a));
    EXPECT_EQ(j["files"]["LevelInfo"]["size"], 3);
    EXPECT_EQ(j["hash"], manifest::hashOf(a));
}

}  // namespace
