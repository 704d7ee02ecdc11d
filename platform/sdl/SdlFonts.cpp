/*
 * Finds font files, opens them on demand and draws wrapped, aligned text with them. locate() or
 * shipped() supplies a chain of files, and font() opens and caches one of them per size and
 * weight. For a text, shape() gives each code point a font of the chain, breakLines() cuts the
 * result into lines, and render() draws each line as runs of one font. The glyph list ties the
 * steps together: lines are ranges of it, and its byte offsets lead back to the UTF-8 text.
 */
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

// A guess from the file name alone: "DroidSansFallbackFull.ttf" matches "fallback" once in lower
// case.
bool looksCjk(const fs::path& p) {
    std::string n = p.filename().string();
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* key : {"cjk", "fallback", "wqy", "hans", "chinese"})
        if (n.find(key) != std::string::npos) return true;
    return false;
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    // The error_code overload makes an unreadable path count as no file instead of throwing.
    return !p.empty() && fs::is_regular_file(p, ec);
}

// Chinese, Japanese and Korean text may break between any two characters.
bool breaksAnywhere(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// U+3000, the ideographic space, also lies in a range breaksAnywhere() accepts. Counting it as a
// space lets breakLines() trim it at a break and keeps it from starting a new line.
bool isSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// One code point from UTF-8; a malformed byte reads as U+FFFD and moves on by one.
uint32_t decode(std::string_view s, size_t i, uint32_t& len) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    // The lead byte's high bits give the length: 0xE4 >> 4 is 14, so three bytes. A stray
    // continuation byte matches no case and gives 0.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
        len = 1;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload, and each further byte adds six bits. For E4 B8 AD:
    // 0xE4 & 0x0F = 4, then 0x138, then 0x4E2D.
    uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        if ((b(i + static_cast<size_t>(k)) >> 6) != 2) {
            len = 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + static_cast<size_t>(k)) & 0x3F);
    }
    len = static_cast<uint32_t>(n);
    return cp;
}

}  // namespace

// Order matters: shape() takes the first font that has a character, so an earlier file wins
// wherever two overlap.
const std::vector<fs::path>& SdlFonts::knownFiles() {
    static const std::vector<fs::path> files = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/truetype/arphic/uming.ttc",
    };
    return files;
}

std::vector<fs::path> SdlFonts::locate(const fs::path& preferred) {
    std::vector<fs::path> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        folders.push_back(fs::path(home) / ".local/share/fonts");
    return locate(preferred, knownFiles(), folders);
}

// Does the search on the lists it is given, so a caller can run it on folders of its own.
std::vector<fs::path> SdlFonts::locate(const fs::path& preferred,
                                       const std::vector<fs::path>& known,
                                       const std::vector<fs::path>& folders) {
    std::vector<fs::path> chain;
    if (!preferred.empty()) {
        if (isFile(preferred))
            chain.push_back(preferred);
        else
            log::warning("font: " + preferred.string() + " not found; using the system fonts");
    }
    for (const fs::path& p : known)
        if (isFile(p) && std::find(chain.begin(), chain.end(), p) == chain.end())
            chain.push_back(p);
    if (chain.size() > (preferred.empty() ? 0u : 1u)) return chain;
    // No known file: whatever fonts the machine has, in a stable order, a few at most.
    std::vector<fs::path> found;
    for (const fs::path& dir : folders) {
        // With an error code nothing throws here: a folder that fails midway ends its own walk,
        // keeps what it gave so far, and the next folder is still searched.
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(
                 dir, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec) && isFontFile(it->path())) found.push_back(it->path());
    }
    // Directory order is unspecified, so sorting makes the choice repeatable. Chinese-looking
    // names go first because only a few files are taken: "b-cjk.ttf" comes before "a.ttf" and is
    // not crowded out by Latin fonts.
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        bool ca = looksCjk(a);
        bool cb = looksCjk(b);
        return ca != cb ? ca : a < b;
    });
    for (size_t i = 0; i < found.size() && chain.size() < 4; ++i) chain.push_back(found[i]);
    return chain;
}

std::vector<fs::path> SdlFonts::shipped() {
    return {"fonts/DejaVuSans.ttf", "fonts/DroidSansFallback.ttf"};
}

// reported_ takes its size from the member chain_, as the argument has been moved from by then;
// chain_ must therefore stay declared before reported_.
SdlFonts::SdlFonts(std::vector<fs::path> chain, std::shared_ptr<const ContentSource> content)
    : chain_(std::move(chain)), content_(std::move(content)), reported_(chain_.size(), false) {
    if (chain_.empty()) {
        log::warning("font: no font file found; labels will not be drawn");
        return;
    }
    std::string names;
    for (const auto& p : chain_) names += (names.empty() ? "" : ", ") + p.string();
    log::info("font: " + names);
}

// Looks up the cache by index, size and weight, and opens the file on a miss. The cache owns the
// font and drops none while this object lives, so callers may use the pointer but must not close
// it.
TTF_Font* SdlFonts::font(size_t index, int pixelSize, bool bold) {
    if (index >= chain_.size()) return nullptr;
    // Clamped before the key is built, so sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_tuple(index, pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    FontPtr f;
    if (chain_[index].is_relative() && content_ != nullptr) {
        // The argument 1 hands the stream over to SDL_ttf, which reads glyphs from it while the
        // font is open and closes it afterwards.
        if (SDL_RWops* rw = content_->open(chain_[index].generic_string()))
            f.reset(TTF_OpenFontRW(rw, 1, pixelSize));
    } else {
        f.reset(TTF_OpenFont(chain_[index].string().c_str(), pixelSize));
    }
    if (f == nullptr) {
        // The failure is logged once per file, while the null entry is stored per size and weight,
        // so a broken file is not opened again for every text.
        if (!reported_[index])
            log::error("font: cannot open " + chain_[index].string() + ": " + TTF_GetError());
        reported_[index] = true;
        fonts_.emplace(key, nullptr);
        return nullptr;
    }
    // Not every font has a bold face of its own; the synthetic one reads well enough.
    if (bold) TTF_SetFontStyle(f.get(), TTF_STYLE_BOLD);
    // Taken before the move, which leaves f empty.
    TTF_Font* raw = f.get();
    fonts_.emplace(key, std::move(f));
    return raw;
}

// Walks the text by code point, leaving no byte out, so any glyph range maps to one unbroken
// stretch of bytes. With a Latin font before a Chinese one, "A 中" gets fonts 0, 0, 1.
std::vector<SdlFonts::Glyph> SdlFonts::shape(std::string_view utf8, int px, bool bold) {
    std::vector<Glyph> out;
    uint8_t last = 0;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t len = 1;
        uint32_t cp = decode(utf8, i, len);
        // 255 means not chosen yet, so a chain index has to stay below it.
        uint8_t chosen = 255;
        // Spaces stay with the font before them, so a run is not split for nothing.
        if (isSpace(cp) && !out.empty()) chosen = last;
        for (size_t f = 0; chosen == 255 && f < chain_.size(); ++f) {
            TTF_Font* font = this->font(f, px, bold);
            if (font != nullptr && TTF_GlyphIsProvided32(font, cp) != 0)
                chosen = static_cast<uint8_t>(f);
        }
        if (chosen == 255) chosen = 0;  // no font has it: the first font's box
        out.push_back({cp, static_cast<uint32_t>(i), len, chosen});
        last = chosen;
        i += len;
    }
    return out;
}

// Measures glyphs [a, b) run by run, a run being neighbours with the same font. A run whose font
// cannot be opened or measured adds nothing.
int SdlFonts::width(std::string_view utf8, const std::vector<Glyph>& g, size_t a, size_t b, int px,
                    bool bold) {
    int total = 0;
    while (a < b) {
        size_t e = a;
        while (e < b && g[e].font == g[a].font) ++e;
        // From the first glyph's offset to the end of the last: glyphs at bytes 0, 1 and 2, the
        // last of 3 bytes, give 2 + 3 - 0 = 5 bytes.
        std::string run(utf8.substr(g[a].byte, g[e - 1].byte + g[e - 1].bytes - g[a].byte));
        int w = 0;
        if (TTF_Font* f = font(g[a].font, px, bold);
            f != nullptr && TTF_SizeUTF8(f, run.c_str(), &w, nullptr) == 0)
            total += w;
        a = e;
    }
    return total;
}

// Gives at least one line, even for no glyphs. A newline belongs to no line, and one at the end
// adds an empty line: "a\n" gives [0, 1) and [2, 2).
std::vector<SdlFonts::Line> SdlFonts::breakLines(std::string_view utf8, const std::vector<Glyph>& g,
                                                 int px, bool bold, int wrapWidth) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start <= g.size()) {
        size_t end = start;
        while (end < g.size() && g[end].code != '\n') ++end;
        // One paragraph [start, end): greedy filling, breaking before a word or a Chinese
        // character that would cross the width. A word wider than the line stays whole.
        size_t lineStart = start;
        size_t i = start;
        while (i < end) {
            // A unit is what must stay together: one space, one Chinese character, or a word up to
            // the next of these. "ab 中文" has the units "ab", " ", "中" and "文".
            size_t unitEnd = i + 1;
            if (!breaksAnywhere(g[i].code) && !isSpace(g[i].code))
                while (unitEnd < end && !breaksAnywhere(g[unitEnd].code) &&
                       !isSpace(g[unitEnd].code))
                    ++unitEnd;
            // The line is measured anew from its start with the unit included. At width 100, a
            // word of 40, a space of 10 and a word of 60 make 110, so the second word moves down.
            // i > lineStart keeps the first unit in place, so each break leaves something on the
            // line.
            if (wrapWidth > 0 && !isSpace(g[i].code) && i > lineStart &&
                width(utf8, g, lineStart, unitEnd, px, bold) > wrapWidth) {
                // Spaces before the break are dropped, or they would shift centred and
                // right-aligned lines.
                size_t trim = i;
                while (trim > lineStart && isSpace(g[trim - 1].code)) --trim;
                lines.push_back({lineStart, trim});
                lineStart = i;
            }
            i = unitEnd;
        }
        lines.push_back({lineStart, end});
        if (end >= g.size()) break;
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> SdlFonts::wrap(std::string_view utf8, int px, bool bold, int wrapWidth) {
    auto g = shape(utf8, px, bold);
    std::vector<std::string> out;
    // An empty line has no last glyph, so g[b - 1] is read only when a < b.
    for (auto [a, b] : breakLines(utf8, g, px, bold, wrapWidth))
        out.emplace_back(a < b ? utf8.substr(g[a].byte, g[b - 1].byte + g[b - 1].bytes - g[a].byte)
                               : std::string_view{});
    return out;
}

// Works in two passes: the first finds the common metrics and the widest line to size the surface,
// the second draws each run into it.
SurfacePtr SdlFonts::render(std::string_view utf8, int px, bool bold, SDL_Color color,
                            int wrapWidth, TextAlign align) {
    if (utf8.empty() || chain_.empty()) return nullptr;
    auto g = shape(utf8, px, bold);
    auto lines = breakLines(utf8, g, px, bold, wrapWidth);
    // Shared metrics over the fonts in use, so that mixed lines sit on one baseline.
    int ascent = 0;
    int descent = 0;
    int skip = 0;
    std::vector<bool> used(chain_.size(), false);
    for (const Glyph& x : g) used[x.font] = true;
    for (size_t f = 0; f < chain_.size(); ++f) {
        TTF_Font* font = used[f] ? this->font(f, px, bold) : nullptr;
        if (font == nullptr) continue;
        ascent = std::max(ascent, TTF_FontAscent(font));
        descent = std::min(descent, TTF_FontDescent(font));
        skip = std::max(skip, TTF_FontLineSkip(font));
    }
    int lineHeight = ascent - descent;
    if (lineHeight <= 0) return nullptr;
    std::vector<int> widths;
    // Starts at 1 because a text of newlines alone has only zero widths, and the surface still
    // needs a column.
    int maxWidth = 1;
    for (auto [a, b] : lines) {
        widths.push_back(width(utf8, g, a, b, px, bold));
        maxWidth = std::max(maxWidth, widths.back());
    }
    int height = lineHeight + skip * static_cast<int>(lines.size() - 1);
    SurfacePtr out(
        SDL_CreateRGBSurfaceWithFormat(0, maxWidth, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (out == nullptr) return nullptr;
    // Transparent, but in the text's colour, so smoothing at the edges does not mix in black.
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, color.r, color.g, color.b, 0));
    for (size_t l = 0; l < lines.size(); ++l) {
        auto [a, b] = lines[l];
        int x = align == TextAlign::Left    ? 0
                : align == TextAlign::Right ? maxWidth - widths[l]
                                            : (maxWidth - widths[l]) / 2;
        int y = static_cast<int>(l) * skip;
        // Splits runs exactly as width() does; otherwise the drawn pieces would not add up to the
        // width used for aligning.
        while (a < b) {
            size_t e = a;
            while (e < b && g[e].font == g[a].font) ++e;
            std::string run(utf8.substr(g[a].byte, g[e - 1].byte + g[e - 1].bytes - g[a].byte));
            TTF_Font* font = this->font(g[a].font, px, bold);
            SurfacePtr part(font != nullptr ? TTF_RenderUTF8_Blended(font, run.c_str(), color)
                                            : nullptr);
            if (part != nullptr) {
                // Runs never overlap: copy their pixels, alpha included, instead of blending.
                SDL_SetSurfaceBlendMode(part.get(), SDL_BLENDMODE_NONE);
                // Puts every font on the baseline at y + ascent: with a shared ascent of 15, a
                // font whose own is 12 starts 3 pixels lower.
                SDL_Rect dst{x, y + ascent - TTF_FontAscent(font), part->w, part->h};
                SDL_BlitSurface(part.get(), nullptr, out.get(), &dst);
                x += part->w;
            }
            a = e;
        }
    }
    return out;
}

}  // namespace ts
