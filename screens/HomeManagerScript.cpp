#include "screens/HomeManagerScript.h"

#include "state/Glob.h"
#include "state/StoredKeys.h"

namespace {

void selectLanguage(const char* name) {
    ts::Localization& l10n = ts::localization();
    if (l10n.hasLanguage(name)) l10n.setCurrentLanguage(name);
}

}  // namespace

void HomeManagerScript::describe(ts::Describe<HomeManagerScript>& d) {
    d.field("totalLevel", &HomeManagerScript::totalLevel)
        .field("Language", &HomeManagerScript::Language)
        .method("SetDefultPrefs", &HomeManagerScript::SetDefultPrefs);
}

void HomeManagerScript::load() {
    Glob::TotalLevel = totalLevel;
    SetDefultPrefs();
}

void HomeManagerScript::SetDefultPrefs() {
    if (!ts::Prefs::hasKey(StoredKeys::kSelectlang)) {
        ts::Prefs::setInt(StoredKeys::kSelectlang, Language);
        // Only 0 and 1 name a language; other values keep the Chinese layouts but switch
        // nothing.
        int32_t lang = ts::Prefs::getInt(StoredKeys::kSelectlang);
        if (lang == 0)
            selectLanguage("English");
        else if (lang == 1)
            selectLanguage("Chinese (Simplified)");
    }
    for (const auto& d : StoredKeys::kDefaults)
        if (!ts::Prefs::hasKey(d.key)) ts::Prefs::setInt(d.key, d.value);
}
