/*
 * Stores and reloads the notes that go with the levels, as one JSON file. The write path runs from
 * format to the file, the read path from a size-limited read to parse, which accepts the whole
 * text or nothing. A missing optional field keeps its default, while a missing setting or list of
 * changes rejects the file.
 */
#include "tools/levelgen/LevelNotes.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/levelgen/BoundedFile.h"

namespace ts::levelgen {

std::string LevelNotes::path(const std::string& contentDir) {
    return contentDir + "/LevelNotes.json";
}

// Each byte is mixed in by XOR and then a multiplication that wraps at 64 bits. The unsigned char
// matters: a signed one would spread its sign bit over the high bits for bytes above 127.
std::string LevelNotes::fingerprint(const std::string& levelLine) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : levelLine) h = (h ^ c) * 0x100000001b3ULL;
    // Sixteen digits plus the closing zero; leading zeros are kept, so the length is fixed.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

// The outer brackets are written by hand and each level is dumped by the library without line
// breaks. A comma follows every level but the last, and an empty list still gives valid JSON.
std::string LevelNotes::format(const std::vector<LevelNote>& notes) {
    std::string out = "{\"levels\": [\n";
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const LevelNote& n = notes[i];
        nlohmann::json j = {
            {"setting", n.setting},
            {"objects", n.objects},
            {"changes", n.changes},
            {"subjects", n.subjects},
            {"placement",
             {{"floating", n.floating}, {"sunk", n.sunk}, {"overlapping", n.overlapping}}},
            {"line", n.line}};
        out += "  " + j.dump() + (i + 1 < notes.size() ? ",\n" : "\n");
    }
    return out + "]}\n";
}

// One malformed level makes the whole result empty, so callers do not see a shortened list whose
// positions no longer fit the level numbers.
std::optional<std::vector<LevelNote>> LevelNotes::parse(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("levels") || !j["levels"].is_array())
        return std::nullopt;
    std::vector<LevelNote> notes;
    for (const auto& level : j["levels"]) {
        if (!level.is_object() || !level.contains("setting") || !level["setting"].is_string() ||
            !level.contains("changes") || !level["changes"].is_array())
            return std::nullopt;
        LevelNote note;
        note.setting = level["setting"].get<std::string>();
        // A missing or non-text fingerprint is not an error; the field just stays empty.
        if (level.contains("line") && level["line"].is_string())
            note.line = level["line"].get<std::string>();
        // Three outcomes: an absent key succeeds and leaves the default, an integer is stored, and
        // any other type fails.
        auto count = [](const nlohmann::json& in, const char* key, int& out) {
            if (!in.contains(key)) return true;
            if (!in[key].is_number_integer()) return false;
            out = in[key].get<int>();
            return true;
        };
        if (!count(level, "objects", note.objects)) return std::nullopt;
        if (level.contains("placement")) {
            const auto& p = level["placement"];
            if (!p.is_object() || !count(p, "floating", note.floating) ||
                !count(p, "sunk", note.sunk) || !count(p, "overlapping", note.overlapping))
                return std::nullopt;
        }
        if (level.contains("subjects")) {
            if (!level["subjects"].is_array()) return std::nullopt;
            for (const auto& c : level["subjects"]) {
                if (!c.is_string()) return std::nullopt;
                note.subjects.push_back(c.get<std::string>());
            }
        }
        for (const auto& c : level["changes"]) {
            if (!c.is_string()) return std::nullopt;
            note.changes.push_back(c.get<std::string>());
        }
        notes.push_back(std::move(note));
    }
    return notes;
}

bool LevelNotes::write(const std::vector<LevelNote>& notes, const std::string& contentDir) {
    std::ofstream out(path(contentDir), std::ios::binary | std::ios::trunc);
    out << format(notes);
    return static_cast<bool>(out);
}

// An unreadable file and an unparsable one give the same empty result; the reason in error is
// dropped.
std::optional<std::vector<LevelNote>> LevelNotes::read(const std::string& contentDir) {
    std::string text;
    std::string error;
    if (readBoundedFile(path(contentDir), kMaxListFileBytes, text, error) != ReadOutcome::Read)
        return std::nullopt;
    return parse(text);
}

}  // namespace ts::levelgen
