/*
 * Puts the value in place of the translated phrase's first {0}, or after a space at its end.
 */
#include "state/Phrase.h"

#include "platform/engine/Api.h"
#include "platform/l10n/Localization.h"

std::string phraseWith(std::string_view term, const std::string& value) {
    std::string phrase = ts::localization().translate(term);
    const size_t at = phrase.find("{0}");
    if (at == std::string::npos) return phrase + " " + value;
    return phrase.replace(at, 3, value);
}
