#include "platform/sdl/SdlFonts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/log/Log.h"

namespace ts {

namespace fs = std::filesystem;

namespace {

bool isFontFile(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

bool looksCjk(const fs::path& p) {
    std::string n = p.filename().string();
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* key : {"cjk", "fallback", "wqy", "sc", "hans", "chinese"})
        if (n.find(key) != std::string::npos) return true;
    return false;
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

}  // namespace

const std::vector<fs::path>& SdlFonts::knownFiles() {
    static const std::vector<fs::path> files = {
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/truetype/arphic/uming.ttc",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    };
    return files;
}

std::optional<fs::path> SdlFonts::locate(const fs::path& preferred) {
    std::vector<fs::path> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        folders.push_back(fs::path(home) / ".local/share/fonts");
    return locate(preferred, knownFiles(), folders);
}

std::optional<fs::path> SdlFonts::locate(const fs::path& preferred,
                                         const std::vector<fs::path>& known,
                                         const std::vector<fs::path>& folders) {
    if (!preferred.empty()) {
        if (isFile(preferred)) return preferred;
        log::warning("font: " + preferred.string() + " not found; looking for a system font");
    }
    for (const fs::path& p : known)
        if (isFile(p)) return p;
    // No known file: any font below the usual folders, in a stable order, CJK-looking first.
    std::vector<fs::path> found;
    for (const fs::path& dir : folders) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(
                 dir, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec) && isFontFile(it->path())) found.push_back(it->path());
    }
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        bool ca = looksCjk(a);
        bool cb = looksCjk(b);
        return ca != cb ? ca : a < b;
    });
    if (found.empty()) return std::nullopt;
    return found.front();
}

SdlFonts::SdlFonts(std::optional<fs::path> file) : file_(std::move(file)) {
    if (file_)
        log::info("font: " + file_->string());
    else
        log::warning("font: no font file found; labels will not be drawn");
}

TTF_Font* SdlFonts::font(int pixelSize, bool bold) {
    if (!file_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    FontPtr f(TTF_OpenFont(file_->string().c_str(), pixelSize));
    if (f == nullptr) {
        if (!reported_) log::error("font: cannot open " + file_->string() + ": " + TTF_GetError());
        reported_ = true;
        return nullptr;
    }
    // The fallback font has no bold face of its own; the synthetic one reads well enough.
    if (bold) TTF_SetFontStyle(f.get(), TTF_STYLE_BOLD);
    TTF_Font* raw = f.get();
    fonts_.emplace(key, std::move(f));
    return raw;
}

}  // namespace ts
