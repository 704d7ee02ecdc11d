/*
 * Converts between hit areas and their JSON line, and between the level file's text and its lines.
 * The text is built by hand, which fixes the key order and spacing.
 */
#include "tools/levelgen/LevelLine.h"

#include <nlohmann/json.hpp>

namespace ts::levelgen {

std::string LevelLine::format(const std::vector<HitArea>& areas) {
    std::string s = "{\"pos\":[";
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const HitArea& a = areas[i];
        if (i) s += ",";
        s += "{\"x\":" + std::to_string(a.x) + ",\"y\":" + std::to_string(a.y) +
             ",\"w\":" + std::to_string(a.w) + ",\"h\":" + std::to_string(a.h) + "}";
    }
    return s + "]}";
}

// The false argument makes bad JSON come back as a discarded value instead of an exception. An
// empty "pos" list is accepted and gives an empty result; the number of areas is not checked here.
std::optional<std::vector<HitArea>> LevelLine::parse(const std::string& line) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("pos") || !j["pos"].is_array()) {
        return std::nullopt;
    }
    std::vector<HitArea> areas;
    for (const auto& e : j["pos"]) {
        if (!e.is_object()) return std::nullopt;
        int v[4];
        const char* keys[4] = {"x", "y", "w", "h"};
        for (int k = 0; k < 4; ++k) {
            auto it = e.find(keys[k]);
            // A value such as 12.0 is refused, since it is not stored as an integer.
            if (it == e.end() || !it->is_number_integer()) return std::nullopt;
            v[k] = it->get<int>();
        }
        areas.push_back({v[0], v[1], v[2], v[3]});
    }
    return areas;
}

// Text ending in a line feed yields an empty last piece, and empty text yields one empty piece.
std::vector<std::string> LevelLine::splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
}

// Undoes splitLines: joining its pieces gives back the same text.
std::string LevelLine::join(const std::vector<std::string>& lines) {
    std::string s;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) s += '\n';
        s += lines[i];
    }
    return s;
}

}  // namespace ts::levelgen
