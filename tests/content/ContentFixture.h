// Shared set-up of the content checks: the real content folder in a headless engine with every
// game controller registered, and the scene files read as plain JSON for cross-checking.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/resources/BackgroundLoader.h"
#include "platform/resources/Resources.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "state/SceneTable.h"

namespace content_test {

inline const std::filesystem::path kContent = TS_CONTENT_DIR;

// The game's scene files, by SceneTable index.
inline const std::vector<std::string> kScenes = SceneTable::files();

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using Json = nlohmann::ordered_json;

inline Json readJson(const std::filesystem::path& file) {
    return nlohmann::ordered_json::parse(readText(file));
}

// Level lines of LevelInfo: the non-empty pieces between line feeds.
inline int levelLineCount() {
    std::string text = readText(kContent / "LevelInfo");
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) ++n;
    return n;
}

// Log lines that mean the content did not fit the code: load errors, failed calls, missing
// resources, unknown methods.
inline std::vector<std::string> problemLines(const ts::log::LogCapture& cap) {
    static const char* kBad[] = {"failed",    "cannot", "missing",     "bad ",     "refused",
                                 "no method", "has no", "no receiver", "no scene", "error"};
    std::vector<std::string> out;
    for (const auto& line : cap.lines())
        for (const char* b : kBad)
            if (line.find(b) != std::string::npos) {
                out.push_back(line);
                break;
            }
    return out;
}

class ContentTest : public ::testing::Test {
  protected:
    void SetUp() override { registerGameControllers(); }

    std::unique_ptr<ts::Harness> makeHarness() {
        return std::make_unique<ts::Harness>(ts::HarnessOptions{kContent, data_.path(), kScenes});
    }

    ts::TempDir data_;
};

}  // namespace content_test
