// The game's languages and translated terms, and which language is current. The game keeps
// the choice in its own store and sets it at start; labels refresh when revision() moves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

class Localization {
  public:
    // The table: {"languages":["English","Chinese (Simplified)"],
    //             "terms":{"Level":{"English":"Level","Chinese (Simplified)":"关卡"}}}.
    // Bad content returns false with a log line and leaves the loaded table as it was.
    bool loadFile(const std::filesystem::path& path);
    bool loadText(std::string_view json);

    bool hasLanguage(std::string_view name) const;   // exact name, else ignoring ASCII case
    bool setCurrentLanguage(std::string_view name);  // false, and nothing changes, if not offered
    const std::string& currentLanguage() const;      // the first language until one is chosen
    std::vector<std::string> languages() const { return languages_; }

    // In the current language; a missing or empty translation falls back to the first
    // language's, then to the term itself.
    std::string translate(std::string_view term) const;
    uint64_t revision() const { return revision_; }

  private:
    // Index of the offered language of that name, or -1.
    int findLanguage(std::string_view name) const;
    bool loadTable(std::string_view json, const std::string& source);

    std::vector<std::string> languages_;
    // Per term, its text in each language by index; empty where there is none.
    std::map<std::string, std::vector<std::string>, std::less<>> terms_;
    int current_ = -1;
    uint64_t revision_ = 0;
};

}  // namespace ts
