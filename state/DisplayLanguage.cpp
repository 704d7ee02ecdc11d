/*
 * Resolves the language from the run's override or the stored key and hands its name to the
 * localization service. choose() must clear the override before apply(), because value() would
 * otherwise still return the override.
 */
#include "state/DisplayLanguage.h"

#include "platform/engine/Api.h"
#include "platform/l10n/Localization.h"
#include "state/StoredKeys.h"

int32_t DisplayLanguage::value() {
    if (runOverride >= 0) return runOverride;
    return ts::Prefs::getInt(StoredKeys::kSelectlang);
}

void DisplayLanguage::choose(int32_t language) {
    runOverride = -1;
    ts::Prefs::setInt(StoredKeys::kSelectlang, language);
    apply();
}

void DisplayLanguage::apply() {
    const int32_t language = value();
    const char* name = language == kEnglish   ? "English"
                       : language == kChinese ? "Chinese (Simplified)"
                                              : nullptr;
    ts::Localization& l10n = ts::localization();
    // When the service lacks the language, the current one stays in place.
    if (name != nullptr && l10n.hasLanguage(name)) l10n.setCurrentLanguage(name);
}
