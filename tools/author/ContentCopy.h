// A user's own content folder, made from the installed content so that the shipped files are
// never changed: a fresh copy of everything, which the game and the author tool then use.
#pragma once

#include <filesystem>
#include <string>

namespace ts::author {

class ContentCopy {
  public:
    // Refuses a target that exists and is not empty, or a source without a level file.
    static bool make(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string& error);
};

}  // namespace ts::author
