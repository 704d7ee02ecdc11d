// Outputs written whole or not at all: beside the target, checked to the last byte (a full disk
// shows only when the buffers go out), then renamed over it. No folder is made for them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ts {

// False, with the reason in `error` and nothing left behind, unless every byte was written.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace ts
