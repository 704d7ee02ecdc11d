/*
 * Loads a table of translated terms from JSON and looks terms up in the current language. loadFile
 * and loadText both feed loadTable, which checks and builds the new table in local variables
 * before it replaces the members, so a rejected table leaves the loaded one untouched. A term's
 * texts stand in the same order as languages_, and current_ indexes both; a negative current_
 * means no language is selected. revision_ rises with a successful load and with an actual change
 * of language.
 */
#include "platform/l10n/Localization.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/json/Json.h"
#include "platform/log/Log.h"

namespace ts {
namespace fs = std::filesystem;

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast matters because tolower is undefined for negative char values, which
               // UTF-8 bytes can be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trim(std::string_view s) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

const std::string& emptyString() {
    static const std::string empty;
    return empty;
}

}  // namespace

bool Localization::loadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::error("Localization: cannot read " + path.string());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return loadTable(text.str(), path.string());
}

bool Localization::loadText(std::string_view json) {
    return loadTable(json, "the table");
}

bool Localization::loadTable(std::string_view json, const std::string& source) {
    const auto reject = [&](const std::string& problem) {
        log::error("Localization: " + source + " " + problem + "; not loaded");
        return false;
    };
    std::string error;
    const auto root = JsonNode::parse(json, &error);
    if (!root) return reject("is not JSON (" + error + ")");
    const JsonNode languages = (*root)["languages"];
    // An empty list is refused because index 0 must exist: it is the default language here and the
    // fallback in translate().
    if (!languages.isArray() || languages.count() == 0) return reject("has no \"languages\" list");
    std::vector<std::string> names;
    for (size_t i = 0; i < languages.count(); ++i) {
        const JsonNode name = languages[i];
        if (!name.isString() || trim(name.asString()).empty())
            return reject("has a language that is not a name (entry " + std::to_string(i) + ")");
        // The comparison is exact, so names that differ only in case may both be listed.
        if (std::find(names.begin(), names.end(), name.asString()) != names.end())
            return reject("lists \"" + name.asString() + "\" twice");
        names.push_back(name.asString());
    }
    const JsonNode terms = (*root)["terms"];
    if (!terms.isNull() && !terms.isObject()) return reject("has \"terms\" that are not an object");

    std::map<std::string, std::vector<std::string>, std::less<>> table;
    size_t skipped = 0;
    for (const std::string& term : terms.keys()) {
        const JsonNode entry = terms[term];
        // Such an entry is counted once: its lookups below give null nodes, and the term is stored
        // with empty texts.
        if (!entry.isObject()) ++skipped;
        std::vector<std::string> texts(names.size());
        for (size_t l = 0; l < names.size(); ++l) {
            const JsonNode text = entry[names[l]];
            if (text.isString())
                texts[l] = text.asString();
            else if (!text.isNull())
                ++skipped;
        }
        table.insert_or_assign(term, std::move(texts));
    }
    if (skipped > 0)
        log::warning("Localization: " + source + ": " + std::to_string(skipped) +
                     " translations are not text and were left out");

    // The current language survives a reload when the new table still offers it.
    const std::string previous = current_ >= 0 ? languages_[current_] : std::string();
    languages_ = std::move(names);
    terms_ = std::move(table);
    // Searched by name because the index may differ in the new list. If the language moved from
    // entry 2 to entry 1, current_ becomes 1; if it is gone, -1 becomes 0.
    current_ = std::max(findLanguage(previous), 0);
    if (!previous.empty() && findLanguage(previous) < 0)
        log::info("Localization: \"" + previous + "\" is no longer offered; now \"" +
                  languages_[current_] + "\"");
    // Raised even if the language stayed the same, since its texts may have changed.
    ++revision_;
    return true;
}

// An exact match anywhere wins over a case-insensitive one: with "EN" and "en" listed, "en" finds
// the second.
int Localization::findLanguage(std::string_view name) const {
    for (size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i] == name) return static_cast<int>(i);
    for (size_t i = 0; i < languages_.size(); ++i)
        if (equalsIgnoringCase(languages_[i], name)) return static_cast<int>(i);
    return -1;
}

bool Localization::hasLanguage(std::string_view name) const {
    return findLanguage(name) >= 0;
}

bool Localization::setCurrentLanguage(std::string_view name) {
    const int index = findLanguage(name);
    if (index < 0) {
        log::warning("Localization: \"" + std::string(name) + "\" is not offered");
        return false;
    }
    // Selecting the current language again succeeds without raising revision_.
    if (index == current_) return true;
    current_ = index;
    ++revision_;
    return true;
}

const std::string& Localization::currentLanguage() const {
    return current_ >= 0 ? languages_[current_] : emptyString();
}

// Tries the current language, then the first one listed, then returns the term itself; an empty
// text counts as untranslated. Indexing by current_ is in range because loadTable gives a term as
// many texts as there are languages.
std::string Localization::translate(std::string_view term) const {
    const auto it = terms_.find(term);
    if (it == terms_.end() || current_ < 0) return std::string(term);
    const std::vector<std::string>& texts = it->second;
    if (!texts[current_].empty()) return texts[current_];
    if (!texts[0].empty()) return texts[0];
    return std::string(term);
}

}  // namespace ts
